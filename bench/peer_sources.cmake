# Peers built from their upstream sources, for the benchmarks only: never
# linked into the library, never needed by a test. TINTWELL_PEER_SOURCES
# names a folder holding libyuv-1962.tar.xz and simd-c6ef3bd.tar.xz, or the
# trees they unpack to (libyuv-1962/ and simd/); archives are unpacked into
# this build folder, never into the source tree.
#
#   libyuv 1962  built as its authors build it: clang, -O2, no -march (its
#                rows are chosen at run time), as a shared library that the
#                benchmarks load with dlopen, since it defines the same names
#                as the libyuv the library links.
#   Simd         the files of the conversions the benchmarks time, each
#                instruction set's file with the flags Simd's own CMake
#                project gives it (-O3), as a static library of their entry
#                points per instruction set (simd_peer.cc).
#
# Sets TINTWELL_PEER_LIBYUV_PATH and the target tintwell_simd_peer.

set(peer_root ${CMAKE_CURRENT_BINARY_DIR}/peer-sources)

# The tree `name` of the folder, unpacked from `archive` when only that is
# there; sets `out` to its path.
function(tintwell_peer_tree out name archive)
  if(IS_DIRECTORY ${TINTWELL_PEER_SOURCES}/${name})
    set(${out} ${TINTWELL_PEER_SOURCES}/${name} PARENT_SCOPE)
    return()
  endif()
  set(tarball ${TINTWELL_PEER_SOURCES}/${archive})
  if(NOT EXISTS ${tarball})
    message(FATAL_ERROR
      "TINTWELL_PEER_SOURCES: neither ${name}/ nor ${archive} in "
      "${TINTWELL_PEER_SOURCES}")
  endif()
  set(stamp ${peer_root}/${archive}.unpacked)
  if(NOT EXISTS ${stamp} OR ${tarball} IS_NEWER_THAN ${stamp})
    file(REMOVE_RECURSE ${peer_root}/${name})
    file(ARCHIVE_EXTRACT INPUT ${tarball} DESTINATION ${peer_root})
    file(TOUCH ${stamp})
  endif()
  set(${out} ${peer_root}/${name} PARENT_SCOPE)
endfunction()

tintwell_peer_tree(libyuv_1962_dir libyuv-1962 libyuv-1962.tar.xz)
tintwell_peer_tree(simd_dir simd simd-c6ef3bd.tar.xz)

# libyuv 1962.
find_program(TINTWELL_PEER_CLANG clang REQUIRED)
find_program(TINTWELL_PEER_CLANGXX clang++ REQUIRED)
include(ExternalProject)
set(libyuv_1962_build ${peer_root}/libyuv-1962-build)
set(TINTWELL_PEER_LIBYUV_PATH ${libyuv_1962_build}/libyuv.so)
ExternalProject_Add(tintwell_libyuv_1962
  SOURCE_DIR ${libyuv_1962_dir}
  BINARY_DIR ${libyuv_1962_build}
  CMAKE_ARGS
    -DCMAKE_C_COMPILER=${TINTWELL_PEER_CLANG}
    -DCMAKE_CXX_COMPILER=${TINTWELL_PEER_CLANGXX}
    -DCMAKE_BUILD_TYPE=
    "-DCMAKE_C_FLAGS=-O2 -DNDEBUG"
    "-DCMAKE_CXX_FLAGS=-O2 -DNDEBUG"
    -DCMAKE_DISABLE_FIND_PACKAGE_JPEG=ON
    -Wno-dev
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target yuv_shared
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${TINTWELL_PEER_LIBYUV_PATH}
  EXCLUDE_FROM_ALL ON)

# Simd: the base code and the SSE4.1, AVX2 and AVX-512BW files of the
# BGRA-to-4:2:0 encoders and the 4:2:0-to-BGR decoder.
set(simd_src ${simd_dir}/src/Simd)
set(simd_flags_Base "")
set(simd_flags_Sse41 -msse -msse2 -msse3 -mssse3 -msse4.1 -msse4.2)
set(simd_flags_Avx2 -mavx -mavx2 -mfma -mf16c -mbmi -mbmi2 -mlzcnt)
set(simd_flags_Avx512bw -mavx512f -mavx512cd -mavx512bw -mavx512vl
  -mavx512dq -mbmi -mbmi2 -mlzcnt -mfma -mf16c)
set(simd_sources)
foreach(isa Base Sse41 Avx2 Avx512bw)
  if(isa STREQUAL "Base")
    set(files ${simd_src}/SimdBaseBgraToYuv.cpp ${simd_src}/SimdBaseYuvToBgr.cpp)
  else()
    set(files ${simd_src}/Simd${isa}BgraToYuvV2.cpp
      ${simd_src}/Simd${isa}YuvToBgrV2.cpp)
  endif()
  set_source_files_properties(${files} PROPERTIES COMPILE_OPTIONS
    "${simd_flags_${isa}}")
  list(APPEND simd_sources ${files})
endforeach()
add_library(tintwell_simd_peer STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/simd_peer.cc ${simd_sources})
target_include_directories(tintwell_simd_peer PRIVATE ${simd_dir}/src)
target_include_directories(tintwell_simd_peer INTERFACE
  ${CMAKE_CURRENT_SOURCE_DIR})
# Its own standard and optimization; its warnings are not this project's.
set_target_properties(tintwell_simd_peer PROPERTIES CXX_STANDARD 11)
target_compile_options(tintwell_simd_peer PRIVATE -O3 -w)
