# Fails unless the DLL's export table names exactly the expected functions,
# its import table names only the system DLLs every Windows process has
# (KERNEL32 and the C runtime msvcrt): no zlib1.dll, libstdc++ or
# winpthreads DLL to ship beside it, and it loads at a random address
# anywhere in the 64-bit space (ASLR, high-entropy ASLR) with its data not
# executable (DEP). Run with cmake -P, -DOBJDUMP=<objdump>
# -DLIBRARY=<path to the DLL> -DEXPORTS=<names separated by commas>.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" expected "${EXPORTS}")
list(SORT expected)
set(allowed_imports KERNEL32.dll msvcrt.dll)

execute_process(COMMAND ${OBJDUMP} -p "${LIBRARY}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} failed on ${LIBRARY}: ${err}")
endif()

# objdump lists the flags one a line below the DllCharacteristics value.
string(REGEX MATCH "DllCharacteristics[^\n]*\n([ \t]+[A-Z_]+\n)+" flags
  "${out}")
foreach(flag HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT)
  if(NOT flags MATCHES "[ \t]${flag}\n")
    message(FATAL_ERROR "${LIBRARY} lacks ${flag}:\n${flags}")
  endif()
endforeach()

string(REGEX MATCHALL "DLL Name: [^\n]+" import_lines "${out}")
set(imports "")
foreach(line ${import_lines})
  string(REPLACE "DLL Name: " "" name "${line}")
  list(APPEND imports ${name})
endforeach()
set(unexpected ${imports})
list(REMOVE_ITEM unexpected ${allowed_imports})
if(unexpected)
  message(FATAL_ERROR "the DLL imports more than ${allowed_imports}: "
    "${unexpected}")
endif()

# The name table follows "[Ordinal/Name Pointer] Table" up to a blank
# line: "[   n] Name", one export a line.
string(FIND "${out}" "[Ordinal/Name Pointer] Table" at REVERSE)
if(at EQUAL -1)
  message(FATAL_ERROR "no export name table in ${LIBRARY}")
endif()
string(SUBSTRING "${out}" ${at} -1 names)
string(FIND "${names}" "\n\n" end)
string(SUBSTRING "${names}" 0 ${end} names)
string(REGEX MATCHALL "\\[ *[0-9]+\\] [A-Za-z0-9_]+" name_lines "${names}")
set(exported "")
foreach(line ${name_lines})
  string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" name "${line}")
  list(APPEND exported ${name})
endforeach()
list(SORT exported)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "exports differ\n  want: ${expected}\n"
    "  have: ${exported}")
endif()
message(STATUS "exports ${exported}; imports ${imports}")
