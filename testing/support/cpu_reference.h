// What this processor runs, according to a source other than the library's
// own detection: the compiler's run-time feature query
// (__builtin_cpu_supports, which also asks the operating system which
// register state it saves). Level tests fail, rather than skip, when this
// source says a level runs here and the library did not run it.
#ifndef TINTWELL_TESTING_SUPPORT_CPU_REFERENCE_H_
#define TINTWELL_TESTING_SUPPORT_CPU_REFERENCE_H_

#include "cpu/cpu_features.h"
#include "cpu/processor_level.h"

namespace tintwell {
namespace testing {

// Sets *features from the compiler's query; false in builds without one
// (no x86 vector levels, or a compiler without the query).
bool CompilerCpuFeatures(CpuFeatures* features);

// Whether the compiler's query says this build's `level` runs here; false
// when there is no such query.
bool CompilerSaysLevelRuns(ProcessorLevel level);

}  // namespace testing
}  // namespace tintwell

#endif  // TINTWELL_TESTING_SUPPORT_CPU_REFERENCE_H_
