# Fails unless the shared library's dynamic symbol table defines exactly the
# expected functions. Run with cmake -P, -DNM=<nm> -DLIBRARY=<path to the
# library> -DEXPORTS=<names separated by commas>.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" expected "${EXPORTS}")
list(SORT expected)

execute_process(COMMAND ${NM} -D --defined-only --format=posix "${LIBRARY}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}: ${err}")
endif()

# POSIX format: "name type value size", one symbol a line.
set(defined "")
set(not_functions "")
string(REPLACE "\n" ";" lines "${out}")
foreach(line ${lines})
  if(line MATCHES "^([^ ]+) ([A-Za-z])")
    set(type ${CMAKE_MATCH_2})
    string(REGEX REPLACE "@.*" "" name "${CMAKE_MATCH_1}")
    list(APPEND defined ${name})
    if(NOT type STREQUAL "T")
      list(APPEND not_functions "${name} (${type})")
    endif()
  endif()
endforeach()
list(SORT defined)
list(REMOVE_DUPLICATES defined)

if(NOT defined STREQUAL expected)
  set(extra ${defined})
  list(REMOVE_ITEM extra ${expected})
  set(missing ${expected})
  list(REMOVE_ITEM missing ${defined})
  message(FATAL_ERROR "exported symbols differ from the exports\n"
    "  missing: ${missing}\n  extra:   ${extra}")
endif()
if(not_functions)
  message(FATAL_ERROR "exports that are not functions: ${not_functions}")
endif()
message(STATUS "exactly the exports: ${defined}")
