# Processor levels of the vector kernels, x86-64's and AArch64's. Each
# level's source files are compiled with that level's instruction-set flags
# and nothing else is;
# the dispatcher runs a level's kernels only where the processor has it.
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

# Flags per level. GCC and Clang (clang-cl included, which takes the same -m
# options) enable exactly the extensions a level's kernels use; MSVC lets
# every intrinsic through and only needs /arch for the wider registers.
set(TINTWELL_LEVELS SSE41 AVX2 AVX512)
if(CMAKE_CXX_COMPILER_ID STREQUAL "MSVC")
  set(TINTWELL_LEVEL_FLAGS_SSE41 "")
  set(TINTWELL_LEVEL_FLAGS_AVX2 "/arch:AVX2")
  set(TINTWELL_LEVEL_FLAGS_AVX512 "/arch:AVX512")
else()
  set(TINTWELL_LEVEL_FLAGS_SSE41 "-msse4.1")
  set(TINTWELL_LEVEL_FLAGS_AVX2 "-mavx2")
  set(TINTWELL_LEVEL_FLAGS_AVX512
    "-mavx512f;-mavx512bw;-mavx512vl;-mavx512vnni;-mavx512vbmi")
endif()
# NEON (Advanced SIMD) is part of the AArch64 base architecture: its level
# needs no flags and runs on every AArch64 processor. It is built for
# AArch64 targets only, every other level for x86-64 only.
list(APPEND TINTWELL_LEVELS NEON)
set(TINTWELL_ARM64_LEVELS NEON)
set(TINTWELL_LEVEL_FLAGS_NEON "")
set(TINTWELL_LEVEL_SUFFIX_NEON "_neon.cc")
# File name suffix of each level's sources, e.g. row_kernels_avx2.cc.
set(TINTWELL_LEVEL_SUFFIX_SSE41 "_sse41.cc")
set(TINTWELL_LEVEL_SUFFIX_AVX2 "_avx2.cc")
set(TINTWELL_LEVEL_SUFFIX_AVX512 "_avx512.cc")

# Appends the level sources named in TINTWELL_<LEVEL>_SOURCES (relative to
# the calling directory) to `out_var`, each with its level's flags, when
# the target is that level's architecture. A name without its level's
# suffix is an error.
function(tintwell_level_sources out_var)
  set(sources ${${out_var}})
  foreach(level ${TINTWELL_LEVELS})
    if(level IN_LIST TINTWELL_ARM64_LEVELS)
      set(level_built ${TINTWELL_ARM64_SIMD})
    else()
      set(level_built ${TINTWELL_X86_SIMD})
    endif()
    if(level_built)
      foreach(file ${TINTWELL_${level}_SOURCES})
        if(NOT file MATCHES "${TINTWELL_LEVEL_SUFFIX_${level}}$")
          message(FATAL_ERROR "${file} is listed for ${level} but does not "
            "end in ${TINTWELL_LEVEL_SUFFIX_${level}}")
        endif()
        set_source_files_properties(${file} PROPERTIES
          COMPILE_OPTIONS "${TINTWELL_LEVEL_FLAGS_${level}}")
        list(APPEND sources ${file})
      endforeach()
    endif()
  endforeach()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# Fails when a file in `dir` looks like level code (a processor-level name
# at the end) but is not listed for a level, so it could never be compiled
# with no flags or left out unnoticed.
function(tintwell_check_level_files dir)
  set(listed "")
  foreach(level ${TINTWELL_LEVELS})
    foreach(file ${TINTWELL_${level}_SOURCES})
      list(APPEND listed ${dir}/${file})
    endforeach()
  endforeach()
  file(GLOB_RECURSE candidates ${dir}/*.cc)
  foreach(file ${candidates})
    if(file MATCHES "_(sse|ssse|avx|amx|neon|sve)[0-9a-z_]*\\.cc$")
      list(FIND listed ${file} at)
      if(at EQUAL -1)
        message(FATAL_ERROR "${file} is named like a processor-level file "
          "but no level in src/CMakeLists.txt lists it")
      endif()
    endif()
  endforeach()
endfunction()
