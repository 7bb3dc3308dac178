// The cap a user puts on the processor level: TINTWELL_CPU names a level
// (any name of the level list, in any letter case), and the level the
// kernels run at is then the best one at or below it that this processor
// runs. Lets a user rule out a kernel when reporting a problem, or compare
// levels on their own machine. An unset variable, or one naming no level,
// leaves the detected level.
#ifndef TINTWELL_CPU_LEVEL_CAP_H_
#define TINTWELL_CPU_LEVEL_CAP_H_

#include "cpu/processor_level.h"

namespace tintwell {

constexpr const char kLevelCapVariable[] = "TINTWELL_CPU";

// The level called `name`; false when none is.
bool LevelNamed(const char* name, ProcessorLevel* level);

// `detected` lowered to the cap TINTWELL_CPU sets, if it sets one. Reads
// the environment without allocating; called once, when the level is first
// chosen.
ProcessorLevel CappedByEnvironment(ProcessorLevel detected);

}  // namespace tintwell

#endif  // TINTWELL_CPU_LEVEL_CAP_H_
