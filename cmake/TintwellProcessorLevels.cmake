# Processor levels of the vector kernels. The levels are read from the level
# list the code is made from (src/cpu/processor_level.h), so the build and
# the code cannot disagree; this file adds what only the build knows, each
# level's compiler flags. A level's sources are the files under src/ named
# <name>_<level>.cc (row_kernels_avx2.cc), compiled with that level's flags
# where the target is that level's architecture; nothing else is.
#
# Whether the build targets x86-64 (or AArch64) is asked of the compiler itself (its
# predefined macros), so cross builds and ARM64EC, which also defines _M_X64,
# are judged by what the compiler emits, not by the host's processor name.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#if !(defined(__x86_64__) || defined(_M_X64)) || defined(_M_ARM64EC)
#error not an x86-64 target
#endif
int main() { return 0; }" TINTWELL_TARGET_X86_64)
set(TINTWELL_X86_SIMD ${TINTWELL_TARGET_X86_64})
# AArch64 (ARM64EC is x86 code to the kernels, above).
check_cxx_source_compiles("
#if !(defined(__aarch64__) || defined(_M_ARM64)) || defined(_M_ARM64EC)
#error not an AArch64 target
#endif
int main() { return 0; }" TINTWELL_TARGET_ARM64)
set(TINTWELL_ARM64_SIMD ${TINTWELL_TARGET_ARM64})

# The vector levels of each architecture's list, upper case (AVX2): the
# entries X(Level, "name") after "#if defined(TINTWELL_ARM64_SIMD)" or
# "#elif defined(TINTWELL_X86_SIMD)", the baseline left out (it is the
# portable code, compiled with no flags).
set(TINTWELL_LEVEL_LIST_HEADER ${PROJECT_SOURCE_DIR}/src/cpu/processor_level.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${TINTWELL_LEVEL_LIST_HEADER})
# Read as lines, without the backslashes and semicolons CMake lists would
# take for their own.
file(READ ${TINTWELL_LEVEL_LIST_HEADER} level_text)
string(REGEX REPLACE "[\\;]" "" level_text "${level_text}")
string(REPLACE "\n" ";" level_lines "${level_text}")
set(architecture "")
set(TINTWELL_ALL_LEVELS "")
foreach(line ${level_lines})
  if(line MATCHES "^#(el)?if defined\\(TINTWELL_([A-Z0-9]+)_SIMD\\)")
    set(architecture ${CMAKE_MATCH_2})
    set(TINTWELL_${architecture}_LEVELS "")
  elseif(line MATCHES "^#(else|endif)")
    set(architecture "")
  elseif(architecture AND line MATCHES "X\\(([A-Za-z0-9]+), \"")
    string(TOUPPER ${CMAKE_MATCH_1} level)
    if(NOT level STREQUAL "BASELINE")
      list(APPEND TINTWELL_${architecture}_LEVELS ${level})
      list(APPEND TINTWELL_ALL_LEVELS ${level})
    endif()
  endif()
endforeach()
if(NOT TINTWELL_X86_LEVELS OR NOT TINTWELL_ARM64_LEVELS)
  message(FATAL_ERROR "no x86 or AArch64 level list read from "
    "${TINTWELL_LEVEL_LIST_HEADER}")
endif()
set(TINTWELL_TARGET_LEVELS "")
if(TINTWELL_X86_SIMD)
  set(TINTWELL_TARGET_LEVELS ${TINTWELL_X86_LEVELS})
elseif(TINTWELL_ARM64_SIMD)
  set(TINTWELL_TARGET_LEVELS ${TINTWELL_ARM64_LEVELS})
endif()

# Flags per level. GCC and Clang (clang-cl included, which takes the same -m
# options) enable exactly the extensions a level's kernels use; MSVC lets
# every intrinsic through and only needs /arch for the wider registers.
# NEON (Advanced SIMD) is part of the AArch64 base architecture and needs
# no flags.
if(CMAKE_CXX_COMPILER_ID STREQUAL "MSVC")
  set(TINTWELL_LEVEL_FLAGS_SSE41 "")
  set(TINTWELL_LEVEL_FLAGS_AVX2 "/arch:AVX2")
  set(TINTWELL_LEVEL_FLAGS_AVXVNNI "/arch:AVX2")
  set(TINTWELL_LEVEL_FLAGS_AVX512 "/arch:AVX512")
else()
  set(TINTWELL_LEVEL_FLAGS_SSE41 "-msse4.1")
  set(TINTWELL_LEVEL_FLAGS_AVX2 "-mavx2")
  set(TINTWELL_LEVEL_FLAGS_AVXVNNI "-mavx2;-mavxvnni")
  set(TINTWELL_LEVEL_FLAGS_AVX512
    "-mavx512f;-mavx512bw;-mavx512vl;-mavx512vnni;-mavx512vbmi")
endif()
set(TINTWELL_LEVEL_FLAGS_NEON "")
foreach(level ${TINTWELL_ALL_LEVELS})
  if(NOT DEFINED TINTWELL_LEVEL_FLAGS_${level})
    message(FATAL_ERROR "level ${level} of ${TINTWELL_LEVEL_LIST_HEADER} has "
      "no TINTWELL_LEVEL_FLAGS_${level} in ${CMAKE_CURRENT_LIST_FILE}")
  endif()
endforeach()

# Appends the level sources under `dir` of this target's levels to
# `out_var`, each with its level's flags. Fails when a file looks like level
# code (a processor-level name at the end) but no level of any architecture
# has that name, so it could never be compiled with no flags or left out
# unnoticed.
function(tintwell_level_sources out_var dir)
  set(sources ${${out_var}})
  set(level_files "")
  foreach(level ${TINTWELL_ALL_LEVELS})
    string(TOLOWER ${level} suffix)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*_${suffix}.cc)
    list(APPEND level_files ${files})
    if(level IN_LIST TINTWELL_TARGET_LEVELS)
      set_source_files_properties(${files} PROPERTIES
        COMPILE_OPTIONS "${TINTWELL_LEVEL_FLAGS_${level}}")
      list(APPEND sources ${files})
    endif()
  endforeach()
  file(GLOB_RECURSE candidates ${dir}/*.cc)
  foreach(file ${candidates})
    if(file MATCHES "_(sse|ssse|avx|amx|neon|sve)[0-9a-z_]*\\.cc$"
        AND NOT file IN_LIST level_files)
      message(FATAL_ERROR "${file} is named like a processor-level file "
        "but no level of ${TINTWELL_LEVEL_LIST_HEADER} has its name")
    endif()
  endforeach()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
