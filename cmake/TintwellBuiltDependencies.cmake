# The dependencies scripts/build-deps.sh builds from Debian's source packages
# into its cache directory (scripts/deps-dir.sh), keyed by version, one
# directory per target:
#   linux-clang  native Linux: libyuv compiled with clang (its AVX-512 rows
#                are compiled in only by clang), OpenCV core and zlib;
#   mingw        Windows, cross-compiled with MinGW-w64: libyuv, OpenCV core;
#   aarch64      64-bit ARM Linux, cross-compiled with GCC: libyuv (its NEON
#                rows), OpenCV core and zlib.
# All static. libyuv::from_source is that libyuv: benchmarks and tests may
# link it by this name whatever the library uses. OpenCV core is built
# alone, with its own pthreads pool, and goes into the library with its
# symbols hidden.
# libyuv::libyuv and opencv::core, what the library links, are these unless
# TINTWELL_SYSTEM_LIBYUV or TINTWELL_SYSTEM_OPENCV is on (distribution
# packages: the system's shared libraries, found by TintwellDependencies).
# Elsewhere (MSVC with vcpkg, other cross targets) the platform's libraries
# are the default.
set(TINTWELL_DEPS_CONFIG "")
if(MINGW)
  set(TINTWELL_DEPS_CONFIG mingw)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
  set(TINTWELL_DEPS_CONFIG linux-clang)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux"
    AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(TINTWELL_DEPS_CONFIG aarch64)
endif()
set(system_default ON)
if(TINTWELL_DEPS_CONFIG)
  set(system_default OFF)
endif()
option(TINTWELL_SYSTEM_LIBYUV
  "Link the system's libyuv instead of the one built from source"
  ${system_default})
option(TINTWELL_SYSTEM_OPENCV
  "Link the system's OpenCV core instead of the one built from source"
  ${system_default})

# Upstream versions of the pins: no epoch, no Debian revision.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/dependency-versions.txt
  TINTWELL_PINNED REGEX "^[a-z]")
foreach(line ${TINTWELL_PINNED})
  string(REGEX REPLACE "^([a-z]+) ([0-9]+:)?([^-]+)-.*$" "\\1;\\3" pinned
    "${line}")
  list(GET pinned 0 name)
  list(GET pinned 1 upstream)
  set(TINTWELL_${name}_UPSTREAM ${upstream})
endforeach()

if(NOT TINTWELL_DEPS_CONFIG)
  set(TINTWELL_LIBYUV_BUILD "the system's")
  return()
endif()

# Asked of the script on every configure (it follows TINTWELL_DEPS_DIR in
# the environment), unless given on the command line.
if(NOT TINTWELL_DEPS_DIR)
  execute_process(COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/deps-dir.sh
    OUTPUT_VARIABLE TINTWELL_DEPS_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(TINTWELL_DEPS_PREFIX ${TINTWELL_DEPS_DIR}/${TINTWELL_DEPS_CONFIG})
string(REPLACE "linux-clang" "linux" TINTWELL_DEPS_SCRIPT_CONFIG
  ${TINTWELL_DEPS_CONFIG})

# Stops configuring when `dependency` was not built into `prefix`, naming
# the command that builds it and the option that does without it.
function(tintwell_require_built dependency prefix option)
  if(NOT EXISTS ${prefix}/.tintwell-built)
    message(FATAL_ERROR "${dependency} built from source not found in "
      "${prefix}: run scripts/build-deps.sh ${TINTWELL_DEPS_SCRIPT_CONFIG} "
      "(or configure with -D${option}=ON to link the system's)")
  endif()
endfunction()

set(TINTWELL_LIBYUV_FROM_SOURCE
  ${TINTWELL_DEPS_PREFIX}/libyuv-${TINTWELL_libyuv_UPSTREAM})
if(EXISTS ${TINTWELL_LIBYUV_FROM_SOURCE}/.tintwell-built)
  add_library(libyuv::from_source STATIC IMPORTED)
  set_target_properties(libyuv::from_source PROPERTIES
    IMPORTED_LOCATION ${TINTWELL_LIBYUV_FROM_SOURCE}/lib/libyuv.a
    INTERFACE_INCLUDE_DIRECTORIES ${TINTWELL_LIBYUV_FROM_SOURCE}/include)
endif()

if(NOT TINTWELL_SYSTEM_LIBYUV)
  tintwell_require_built(libyuv ${TINTWELL_LIBYUV_FROM_SOURCE}
    TINTWELL_SYSTEM_LIBYUV)
  add_library(libyuv::libyuv INTERFACE IMPORTED)
  target_link_libraries(libyuv::libyuv INTERFACE libyuv::from_source)
  set(TINTWELL_LIBYUV_BUILD "built from source (${TINTWELL_DEPS_CONFIG})")
else()
  set(TINTWELL_LIBYUV_BUILD "the system's")
endif()

# OpenCV core through the CMake package its install wrote.
# TINTWELL_OPENCV_FROM_SOURCE is its install prefix where the library links
# it, empty where it links the system's.
set(TINTWELL_OPENCV_FROM_SOURCE "")
if(NOT TINTWELL_SYSTEM_OPENCV)
  set(opencv_prefix ${TINTWELL_DEPS_PREFIX}/opencv-${TINTWELL_opencv_UPSTREAM})
  tintwell_require_built("OpenCV core" ${opencv_prefix} TINTWELL_SYSTEM_OPENCV)
  find_package(OpenCV CONFIG REQUIRED COMPONENTS core
    PATHS ${opencv_prefix}/lib/cmake/opencv4 NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH)
  add_library(opencv::core INTERFACE IMPORTED)
  target_link_libraries(opencv::core INTERFACE opencv_core)
  if(NOT WIN32)
    # A program that links this core and also a system OpenCV module (the
    # tests' image readers, the benchmarks' peers) holds two copies of it:
    # this one's symbols stay out of the program's dynamic symbol table, so
    # the system's modules keep to their own core.
    target_link_options(opencv::core INTERFACE
      LINKER:--exclude-libs,libopencv_core.a:libz.a)
  endif()
  set(TINTWELL_OPENCV_FROM_SOURCE ${opencv_prefix})
endif()
