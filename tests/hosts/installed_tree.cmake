# Installs the current build into a scratch prefix and uses the installed
# tree the way host projects do. Run with cmake -P and these variables:
#   STEP          install | cmake-package | pkg-config
#   BUILD_DIR     the build tree to install
#   PREFIX        scratch install prefix (emptied by the install step)
#   WORK_DIR      scratch directory for the consumer builds
#   CONSUMER_DIR  the consumer project's sources
#   GENERATOR, CXX_COMPILER, CXX_FLAGS, EXE_LINKER_FLAGS, BUILD_TYPE,
#   OBJDUMP, LIBDIR (relative install libdir), EXPECT_TOOL (ON when the
#   tools are built); in cross builds EMULATOR (the command line that runs
#   a dynamically linked program of the target) and TARGET_LIBRARY_PATH
#   (the target's own libraries, searched first)
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../../testing/support/run_or_fail.cmake)

function(expect_file path)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endfunction()

set(lib "${PREFIX}/${LIBDIR}")
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")

if(STEP STREQUAL "install")
  file(REMOVE_RECURSE "${PREFIX}")
  run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}")

  expect_file(include/tintwell.h)
  expect_file(${LIBDIR}/libtintwell.so)
  expect_file(${LIBDIR}/libtintwell.so.1)
  expect_file(${LIBDIR}/cmake/Tintwell/TintwellConfig.cmake)
  expect_file(${LIBDIR}/cmake/Tintwell/TintwellConfigVersion.cmake)
  expect_file(${LIBDIR}/cmake/Tintwell/TintwellTargets.cmake)
  expect_file(${LIBDIR}/pkgconfig/tintwell.pc)
  if(EXPECT_TOOL)
    expect_file(bin/tintwell-snap)
    # The installed tool finds the installed library on its own.
    run("${PREFIX}/bin/tintwell-snap" --help)
  endif()

  # Hosts load the library by its SONAME, which carries the major version.
  run(${OBJDUMP} -p "${lib}/libtintwell.so")
  if(NOT run_output MATCHES "SONAME +libtintwell\\.so\\.1\n")
    message(FATAL_ERROR "SONAME is not libtintwell.so.1:\n${run_output}")
  endif()

  # Only the public library: no static archive, no internal objects.
  file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
  foreach(f ${installed})
    if(f MATCHES "internal|objects|\\.a$")
      message(FATAL_ERROR "installed a build-only file: ${f}")
    endif()
  endforeach()

  file(READ "${lib}/pkgconfig/tintwell.pc" pc)
  if(NOT pc MATCHES "prefix=${PREFIX}\n")
    message(FATAL_ERROR "tintwell.pc does not name the install prefix:\n${pc}")
  endif()

elseif(STEP STREQUAL "cmake-package")
  set(build "${WORK_DIR}/cmake-package")
  file(REMOVE_RECURSE "${build}")
  set(common -G "${GENERATOR}" -DCMAKE_PREFIX_PATH=${PREFIX}
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${EXE_LINKER_FLAGS}")
  run(${CMAKE_COMMAND} -S "${CONSUMER_DIR}" -B "${build}" ${common})
  run(${CMAKE_COMMAND} --build "${build}")
  run(${emulator} "${build}/consumer")
  message(STATUS "${run_output}")

  # The version file refuses a request for another major version.
  set(build2 "${WORK_DIR}/cmake-package-v2")
  file(REMOVE_RECURSE "${build2}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${CONSUMER_DIR}" -B "${build2}"
      ${common} -DCONSUMER_TINTWELL_VERSION=2.0
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "version")
    message(FATAL_ERROR "find_package(Tintwell 2.0) did not fail on version:\n${err}")
  endif()

elseif(STEP STREQUAL "pkg-config")
  set(build "${WORK_DIR}/pkg-config")
  file(REMOVE_RECURSE "${build}")
  file(MAKE_DIRECTORY "${build}")
  set(pc_env ${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${lib}/pkgconfig")
  run(${pc_env} pkg-config --modversion tintwell)
  string(STRIP "${run_output}" version)
  if(NOT version VERSION_EQUAL "1.0.0")
    message(FATAL_ERROR "pkg-config reports version '${version}'")
  endif()
  run(${pc_env} pkg-config --cflags --libs tintwell)
  separate_arguments(pc_flags UNIX_COMMAND "${run_output}")
  separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS} ${EXE_LINKER_FLAGS}")
  # A plain compiler line, as a Makefile using pkg-config would write it.
  run(${CXX_COMPILER} -std=c++17 ${cxx_flags} "${CONSUMER_DIR}/consumer.cc"
    -o "${build}/consumer" ${pc_flags})
  if(emulator)
    # The emulator sets the program's library path itself.
    run(${emulator} -E "LD_LIBRARY_PATH=${lib}:${TARGET_LIBRARY_PATH}"
      "${build}/consumer")
  else()
    run(${CMAKE_COMMAND} -E env "LD_LIBRARY_PATH=${lib}" "${build}/consumer")
  endif()
  message(STATUS "${run_output}")

else()
  message(FATAL_ERROR "unknown STEP '${STEP}'")
endif()
