# The dependencies scripts/build-deps.sh builds from Debian's source packages
# into its cache directory (scripts/deps-dir.sh), keyed by version:
#   libyuv::from_source  libyuv, static: compiled with clang on Linux (its
#                        AVX-512 rows are compiled in only by clang), with
#                        MinGW-w64 for Windows. Benchmarks and tests may link
#                        it by this name whatever the library uses.
#   OpenCV core          static, for MinGW-w64 (found through OpenCV_DIR).
# libyuv::libyuv, the libyuv the library links, is libyuv::from_source unless
# TINTWELL_SYSTEM_LIBYUV is on (distribution packages: the system's shared
# libyuv, found by TintwellDependencies).
# The build script covers native Linux builds and MinGW-w64; elsewhere
# (MSVC with vcpkg, other cross targets) the platform's libyuv is the
# default.
set(system_libyuv_default ON)
if(MINGW OR (CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING))
  set(system_libyuv_default OFF)
endif()
option(TINTWELL_SYSTEM_LIBYUV
  "Link the system's libyuv instead of the one built from source"
  ${system_libyuv_default})

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/dependency-versions.txt
  TINTWELL_PINNED REGEX "^[a-z]")
foreach(line ${TINTWELL_PINNED})
  string(REGEX REPLACE "^([a-z]+) ([^-]+)-.*$" "\\1;\\2" pinned "${line}")
  list(GET pinned 0 name)
  list(GET pinned 1 upstream)
  set(TINTWELL_${name}_UPSTREAM ${upstream})
endforeach()

# Asked of the script on every configure (it follows TINTWELL_DEPS_DIR in
# the environment), unless given on the command line.
if(NOT TINTWELL_DEPS_DIR)
  execute_process(COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/deps-dir.sh
    OUTPUT_VARIABLE TINTWELL_DEPS_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(MINGW)
  set(TINTWELL_DEPS_CONFIG mingw)
else()
  set(TINTWELL_DEPS_CONFIG linux-clang)
endif()
set(TINTWELL_DEPS_PREFIX ${TINTWELL_DEPS_DIR}/${TINTWELL_DEPS_CONFIG})
set(TINTWELL_DEPS_SCRIPT_CONFIG ${TINTWELL_DEPS_CONFIG})
string(REPLACE "linux-clang" "linux" TINTWELL_DEPS_SCRIPT_CONFIG
  ${TINTWELL_DEPS_SCRIPT_CONFIG})

set(TINTWELL_LIBYUV_FROM_SOURCE
  ${TINTWELL_DEPS_PREFIX}/libyuv-${TINTWELL_libyuv_UPSTREAM})
if(EXISTS ${TINTWELL_LIBYUV_FROM_SOURCE}/.tintwell-built)
  add_library(libyuv::from_source STATIC IMPORTED)
  set_target_properties(libyuv::from_source PROPERTIES
    IMPORTED_LOCATION ${TINTWELL_LIBYUV_FROM_SOURCE}/lib/libyuv.a
    INTERFACE_INCLUDE_DIRECTORIES ${TINTWELL_LIBYUV_FROM_SOURCE}/include)
endif()

if(NOT TINTWELL_SYSTEM_LIBYUV)
  if(NOT TARGET libyuv::from_source)
    message(FATAL_ERROR "libyuv built from source not found in "
      "${TINTWELL_LIBYUV_FROM_SOURCE}: run scripts/build-deps.sh "
      "${TINTWELL_DEPS_SCRIPT_CONFIG} (or configure with "
      "-DTINTWELL_SYSTEM_LIBYUV=ON to link the system's libyuv)")
  endif()
  add_library(libyuv::libyuv INTERFACE IMPORTED)
  target_link_libraries(libyuv::libyuv INTERFACE libyuv::from_source)
  set(TINTWELL_LIBYUV_BUILD "built from source (${TINTWELL_DEPS_CONFIG})")
else()
  set(TINTWELL_LIBYUV_BUILD "the system's")
endif()

set(TINTWELL_OPENCV_FROM_SOURCE
  ${TINTWELL_DEPS_PREFIX}/opencv-${TINTWELL_opencv_UPSTREAM})
if(MINGW AND NOT DEFINED OpenCV_DIR
    AND EXISTS ${TINTWELL_OPENCV_FROM_SOURCE}/.tintwell-built)
  set(OpenCV_DIR ${TINTWELL_OPENCV_FROM_SOURCE}/lib/cmake/opencv4)
endif()
