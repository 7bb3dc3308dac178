# Checks the Windows package, one step a run. Run with cmake -P and
#   STEP      unpack | contents | dll | msvc-host | mingw-consumers
#   PACKAGE   the zip the package target wrote
#   WORK_DIR  scratch directory (emptied by the unpack step)
#   BUILD_DIR the build tree; BUILT_DLL, the DLL built there
#   EXPORTS   the library's exports, separated by commas
#   OBJDUMP, ADDR2LINE, PYTHON, TOOLCHAIN, GENERATOR, CXX_COMPILER,
#   CONSUMER_DIR, and the variables of msvc_host/link_and_run.cmake but its
#   paths.
# Prints "no package to check" (and the test skips) when there is no zip.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../../testing/support/run_or_fail.cmake)

get_filename_component(name "${PACKAGE}" NAME_WLE)
set(root "${WORK_DIR}/${name}")
if(NOT EXISTS "${PACKAGE}")
  message("no package to check: cmake --build ${BUILD_DIR} --target package "
    "writes ${PACKAGE}")
  return()
endif()
if(NOT STEP STREQUAL "unpack" AND NOT EXISTS "${root}")
  message(FATAL_ERROR "${PACKAGE} was not unpacked into ${WORK_DIR}")
endif()

# The names in the package's tintwell.def, in its order.
function(def_exports out)
  file(STRINGS "${root}/lib/tintwell.def" lines)
  list(FIND lines "EXPORTS" at)
  math(EXPR first "${at} + 1")
  list(SUBLIST lines ${first} -1 names)
  list(TRANSFORM names STRIP)
  set(${out} ${names} PARENT_SCOPE)
endfunction()

if(STEP STREQUAL "unpack")
  if("${BUILT_DLL}" IS_NEWER_THAN "${PACKAGE}")
    message(FATAL_ERROR "${PACKAGE} is older than the build: build the "
      "package target again")
  endif()
  file(REMOVE_RECURSE "${WORK_DIR}")
  file(MAKE_DIRECTORY "${WORK_DIR}")
  run(unzip -q "${PACKAGE}" -d "${WORK_DIR}")
  file(GLOB top RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
  if(NOT top STREQUAL name)
    message(FATAL_ERROR "the zip holds ${top}, not one folder ${name}")
  endif()
  run(unzip -l "${PACKAGE}")
  message(STATUS "${run_output}")

elseif(STEP STREQUAL "contents")
  foreach(file
      README.md CONTRIBUTING.md docs/platforms.md examples/c_host.c
      include/tintwell.h
      bin/tintwell.dll bin/tintwell.dll.debug
      bin/tintwell-snap.exe bin/tintwell-snap.exe.debug
      lib/tintwell.lib lib/tintwell.def lib/libtintwell.dll.a
      lib/cmake/Tintwell/TintwellConfig.cmake
      lib/cmake/Tintwell/TintwellConfigVersion.cmake
      lib/cmake/Tintwell/TintwellTargets.cmake lib/pkgconfig/tintwell.pc
      licenses/libyuv/LICENSE licenses/libyuv/PATENTS
      licenses/opencv/LICENSE licenses/zlib/copyright
      licenses/mingw-w64/copyright)
    if(NOT EXISTS "${root}/${file}")
      message(FATAL_ERROR "the package lacks ${file}")
    endif()
    file(SIZE "${root}/${file}" size)
    if(size EQUAL 0)
      message(FATAL_ERROR "the package's ${file} is empty")
    endif()
  endforeach()

  # Unpacked anywhere, it names no place of the machine that built it.
  file(GLOB_RECURSE texts "${root}/*.cmake" "${root}/*.pc" "${root}/*.def"
    "${root}/*.h")
  foreach(file ${texts})
    file(READ "${file}" text)
    foreach(place "${BUILD_DIR}" "_CPack_Packages")
      string(FIND "${text}" "${place}" at)
      if(NOT at EQUAL -1)
        message(FATAL_ERROR "${file} names ${place}")
      endif()
    endforeach()
  endforeach()
  # The pages it holds link only to what it holds.
  file(GLOB pages "${root}/*.md" "${root}/docs/*.md")
  run(${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/../../scripts/check-links.py
    ${pages})
  message(STATUS "${run_output}")

  file(STRINGS "${root}/lib/pkgconfig/tintwell.pc" prefix REGEX "^prefix=")
  if(NOT prefix STREQUAL "prefix=\${pcfiledir}/../..")
    message(FATAL_ERROR "tintwell.pc does not find its prefix from its own "
      "place: ${prefix}")
  endif()

elseif(STEP STREQUAL "dll")
  # The def lists the library's exports, and the DLL exports exactly those,
  # imports only the system DLLs, and has ASLR and DEP on.
  def_exports(listed)
  string(REPLACE "," ";" expected "${EXPORTS}")
  if(NOT listed STREQUAL expected)
    message(FATAL_ERROR "tintwell.def lists ${listed}, not ${expected}")
  endif()
  run(${CMAKE_COMMAND} -DOBJDUMP=${OBJDUMP} -DLIBRARY=${root}/bin/tintwell.dll
    -DEXPORTS=${EXPORTS} -P ${CMAKE_CURRENT_LIST_DIR}/check_dll_tables.cmake)

  # Stripped, naming its debug file, which symbolizes the DLL's addresses:
  # each export's address gives back its name.
  foreach(binary tintwell.dll tintwell-snap.exe)
    run(${OBJDUMP} -h "${root}/bin/${binary}")
    if(run_output MATCHES "\\.debug_" OR
        NOT run_output MATCHES "\\.gnu_debuglink")
      message(FATAL_ERROR "${binary} is not stripped with a debug link:\n"
        "${run_output}")
    endif()
  endforeach()
  run(${OBJDUMP} -p "${root}/bin/tintwell.dll")
  set(tables "${run_output}")
  string(REGEX MATCH "ImageBase[ \t]+([0-9a-f]+)" _ "${tables}")
  set(base "0x${CMAKE_MATCH_1}")
  string(REGEX MATCHALL "\\[ *[0-9]+\\] \\+base\\[ *[0-9]+\\] +[0-9a-f]+"
    rvas "${tables}")
  string(FIND "${tables}" "[Ordinal/Name Pointer] Table" at REVERSE)
  string(SUBSTRING "${tables}" ${at} -1 names)
  string(FIND "${names}" "\n\n" end)
  string(SUBSTRING "${names}" 0 ${end} names)
  string(REGEX MATCHALL "\\[ *[0-9]+\\] [A-Za-z0-9_]+" names "${names}")
  set(addresses "")
  set(expected "")
  foreach(entry ${names})
    string(REGEX MATCH "^\\[ *([0-9]+)\\] (.+)$" _ "${entry}")
    list(APPEND expected ${CMAKE_MATCH_2})
    list(GET rvas ${CMAKE_MATCH_1} rva)
    string(REGEX REPLACE ".* " "" rva "${rva}")
    math(EXPR address "${base} + 0x${rva}" OUTPUT_FORMAT HEXADECIMAL)
    list(APPEND addresses ${address})
  endforeach()
  run(${ADDR2LINE} -f -e "${root}/bin/tintwell.dll.debug" ${addresses})
  string(REGEX MATCHALL "[^\n]+" lines "${run_output}")
  set(symbolized "")
  foreach(line ${lines})
    if(NOT line MATCHES ":")
      list(APPEND symbolized ${line})
    endif()
  endforeach()
  if(NOT symbolized STREQUAL expected)
    message(FATAL_ERROR "tintwell.dll.debug gives ${symbolized} for the "
      "addresses of ${expected}:\n${run_output}")
  endif()
  message(STATUS "tintwell.dll.debug symbolizes the exports:\n${run_output}")

elseif(STEP STREQUAL "msvc-host")
  run(${CMAKE_COMMAND} -DCLANG=${CLANG} -DLLD_LINK=${LLD_LINK}
    -DDLLTOOL=${DLLTOOL} -DWINE=${WINE} -DINCLUDE_DIR=${root}/include
    -DIMPORT_LIBRARY=${root}/lib/tintwell.lib -DDLL=${root}/bin/tintwell.dll
    -DWORK_DIR=${WORK_DIR}/msvc-host
    -P ${CMAKE_CURRENT_LIST_DIR}/msvc_host/link_and_run.cmake)
  message(STATUS "${run_output}")

elseif(STEP STREQUAL "mingw-consumers")
  # With the CMake package: find_package(Tintwell) and its imported target.
  set(build "${WORK_DIR}/cmake-package")
  file(REMOVE_RECURSE "${build}")
  run(${CMAKE_COMMAND} -S "${CONSUMER_DIR}" -B "${build}" -G "${GENERATOR}"
    -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
    -DTintwell_DIR=${root}/lib/cmake/Tintwell)
  run(${CMAKE_COMMAND} --build "${build}")
  # With the compiler alone: the header and libtintwell.dll.a.
  run(${CXX_COMPILER} -std=c++17 -O2 -static -I "${root}/include"
    "${CONSUMER_DIR}/consumer.cc" -L "${root}/lib" -ltintwell
    -o "${build}/plain.exe")
  file(COPY_FILE "${root}/bin/tintwell.dll" "${build}/tintwell.dll")
  set(run_directory "${build}")
  foreach(consumer consumer.exe plain.exe)
    run(${WINE} ${consumer})
    message(STATUS "${consumer}: ${run_output}")
  endforeach()

else()
  message(FATAL_ERROR "unknown STEP '${STEP}'")
endif()
