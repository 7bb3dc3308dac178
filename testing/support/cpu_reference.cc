/*
 * Builds a CpuFeatures from the compiler's run-time query and tests a processor level against it
 * with LevelRunsWith. Each wider set starts from a narrower one, so a flag is true only when the
 * sets it builds on are true as well. Where no query is compiled in, the answer is false for every
 * level.
 */
#include "support/cpu_reference.h"

#if defined(__clang__) && defined(TINTWELL_X86_SIMD)
#include <cpuid.h>
#endif

namespace tintwell {
namespace testing {

#if defined(TINTWELL_X86_SIMD) && (defined(__GNUC__) || defined(__clang__))
// Clang before 16 has no "avxvnni" query; there the compiler's CPUID
// helper reads the bit (leaf 7, sub-leaf 1, EAX bit 4) instead.
bool CompilerSaysAvxVnni() {
#if defined(__clang__) && __clang_major__ < 16
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid_count(7, 1, &eax, &ebx, &ecx, &edx) != 0 &&
         (eax & (1u << 4)) != 0;
#else
  return __builtin_cpu_supports("avxvnni");
#endif
}

bool CompilerCpuFeatures(CpuFeatures* features) {
  __builtin_cpu_init();
  CpuFeatures f;
  f.sse41 = __builtin_cpu_supports("sse2") && __builtin_cpu_supports("ssse3") &&
            __builtin_cpu_supports("sse4.1");
  f.avx2 = f.sse41 && __builtin_cpu_supports("avx") &&
           __builtin_cpu_supports("avx2");
  // The avxvnni and avx512 flags both build on avx2 but not on each other, so either can be set
  // alone.
  f.avxvnni = f.avx2 && CompilerSaysAvxVnni();
  f.avx512 = f.avx2 && __builtin_cpu_supports("avx512f") &&
             __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512vl") &&
             __builtin_cpu_supports("avx512vbmi") &&
             __builtin_cpu_supports("avx512vnni");
  *features = f;
  return true;
}
#else
bool CompilerCpuFeatures(CpuFeatures*) { return false; }
#endif

bool CompilerSaysLevelRuns(ProcessorLevel level) {
  CpuFeatures features;
  return CompilerCpuFeatures(&features) && LevelRunsWith(level, features);
}

}  // namespace testing
}  // namespace tintwell
