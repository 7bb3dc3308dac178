/*
 * Derives the CPU features from the compiler's own detection builtins, so that
 * CompilerSaysLevelRuns can judge a processor level through LevelRunsWith; builds without those
 * builtins answer false for every level.
 */
#include "support/cpu_reference.h"

namespace tintwell {
namespace testing {

#if defined(TINTWELL_X86_SIMD) && (defined(__GNUC__) || defined(__clang__))
bool CompilerCpuFeatures(CpuFeatures* features) {
  __builtin_cpu_init();
  CpuFeatures f;
  f.sse41 = __builtin_cpu_supports("sse2") &&
            __builtin_cpu_supports("ssse3") &&
            __builtin_cpu_supports("sse4.1");
  // Each flag requires the one before it: a CPU reporting AVX2 but not SSSE3 gets sse41 false,
  // hence avx2 and avx512 false too.
  f.avx2 = f.sse41 && __builtin_cpu_supports("avx") &&
           __builtin_cpu_supports("avx2");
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
