// The one place that holds the processor path: the levels the vector
// kernels are written for (x86 or AArch64 by target, the baseline alone
// elsewhere), the best one this build, processor and operating system run
// (detected once, cached), and the level every kernel family runs at,
// chosen once per process on first use.
//
// Each kernel family (4:2:0 primitives, repacking) keeps a table per level
// it has and runs its best table at or below the chosen level, so a level
// one family lacks falls back instead of leaving it without kernels.
//
// The levels are not all nested: a processor with AVX-512 need not have
// AVX-VNNI (its 256-bit, VEX-encoded dot products), so a level runs here
// only if its own features are present, whatever runs above it.
#ifndef TINTWELL_CPU_PROCESSOR_LEVEL_H_
#define TINTWELL_CPU_PROCESSOR_LEVEL_H_

#include <array>
#include <cstddef>

namespace tintwell {

// Every level, lowest first, as (Level, name): the enumerator is k##Level,
// and the kernels of a level are named <kernel>_##Level. The enum, the
// count and the names are made from this list, so they cannot disagree, and
// every kernel family's table is built or checked against it when it
// compiles (OneTablePerLevel below). Each architecture has its own list:
// AArch64 builds know no x86 level, x86 builds no NEON one, and other targets
// the baseline alone.
#if defined(TINTWELL_ARM64_SIMD)
#define TINTWELL_PROCESSOR_LEVELS(X) \
  X(Baseline, "baseline")            \
  X(Neon, "neon")
#elif defined(TINTWELL_X86_SIMD)
#define TINTWELL_PROCESSOR_LEVELS(X) \
  X(Baseline, "baseline")            \
  X(Sse41, "sse4.1")                 \
  X(Avx2, "avx2")                    \
  X(AvxVnni, "avxvnni")              \
  X(Avx512, "avx512")
#else
#define TINTWELL_PROCESSOR_LEVELS(X) X(Baseline, "baseline")
#endif

#define TINTWELL_LEVEL_ENUMERATOR(Level, name) k##Level,
enum class ProcessorLevel : int {
  TINTWELL_PROCESSOR_LEVELS(TINTWELL_LEVEL_ENUMERATOR)
};
#undef TINTWELL_LEVEL_ENUMERATOR

#define TINTWELL_LEVEL_ONE(Level, name) +1
constexpr int kProcessorLevelCount =
    0 TINTWELL_PROCESSOR_LEVELS(TINTWELL_LEVEL_ONE);
#undef TINTWELL_LEVEL_ONE

const char* ProcessorLevelName(ProcessorLevel level);

struct CpuFeatures;

// Whether `level`'s kernels, in this build, run on a processor with
// `features`: the rule detection applies, open to tests on made-up sets.
bool LevelRunsWith(ProcessorLevel level, const CpuFeatures& features);

// The best level that runs with `features`; the baseline always does.
ProcessorLevel BestLevelFor(const CpuFeatures& features);

// The best level this build, the processor and the operating system run;
// detected on the first call and cached for the process.
ProcessorLevel DetectedLevel();

// Whether `level` is a level and this build, processor and OS run it.
bool LevelRunsHere(ProcessorLevel level);

// The level the kernels run at. The first call of the process (from any
// conversion, or from InitPrimitives) chooses DetectedLevel(), lowered to
// the cap TINTWELL_CPU names (cpu/level_cap.h), unless a level was forced
// before; concurrent first calls all get the same level.
ProcessorLevel ChosenLevel();

// A kernel family's tables by level: its own table of each level, nullptr
// where it has none and runs the best table below instead (never at the
// baseline).
template <class Table>
using TablesByLevel = std::array<const Table*, kProcessorLevelCount>;

// Whether the `count` tables from `tables`, each naming its `level`, hold
// one table per level, lowest first, except at the levels where `borrows`
// holds: those have none. Families check their tables with it at compile
// time, so a level added to the list without a table, a table out of place
// or a table twice does not build.
template <class Table>
constexpr bool OneTablePerLevel(const Table* tables, size_t count,
                                bool (*borrows)(ProcessorLevel) = nullptr) {
  size_t next = 0;
  for (int l = 0; l < kProcessorLevelCount; ++l) {
    const ProcessorLevel level = static_cast<ProcessorLevel>(l);
    if (borrows != nullptr && borrows(level)) {
      if (l == 0) return false;  // nothing below the baseline to borrow
      continue;
    }
    if (next == count || tables[next].level != level) return false;
    ++next;
  }
  return next == count;
}
template <class Table, size_t kCount>
constexpr bool OneTablePerLevel(const Table (&tables)[kCount],
                                bool (*borrows)(ProcessorLevel) = nullptr) {
  return OneTablePerLevel(tables, kCount, borrows);
}

// `tables` put at their levels; the levels without one stay nullptr.
template <class Table, size_t kCount>
constexpr TablesByLevel<Table> ByLevel(const Table (&tables)[kCount]) {
  TablesByLevel<Table> by_level{};
  for (const Table& table : tables) {
    by_level[static_cast<size_t>(table.level)] = &table;
  }
  return by_level;
}

// The best table at or below `level` that runs here.
template <class Table>
const Table* TableAtOrBelow(const TablesByLevel<Table>& by_level,
                            ProcessorLevel level) {
  for (int at = static_cast<int>(level); at > 0; --at) {
    if (at < kProcessorLevelCount && by_level[at] != nullptr &&
        LevelRunsHere(static_cast<ProcessorLevel>(at))) {
      return by_level[at];
    }
  }
  return by_level[0];
}

// The table of exactly `level`, or nullptr when the family has no kernels
// of that level or this processor cannot run them.
template <class Table>
const Table* TableOfLevel(const TablesByLevel<Table>& by_level,
                          ProcessorLevel level) {
  return LevelRunsHere(level) ? by_level[static_cast<int>(level)] : nullptr;
}

// Tells the test observer, if one is set, that a 4:2:0 conversion runs at
// `level` on this thread.
void NoteLevelRun(ProcessorLevel level);

namespace testing {
// Makes `level` the chosen level for every family; false (and no change)
// when this processor cannot run it. A later first use or InitPrimitives
// never undoes it. Test-only: the library never calls it.
bool ForceProcessorLevel(ProcessorLevel level);

// Whether any call has chosen (or a test forced) the level yet; chooses
// nothing itself.
bool LevelChosen();

// Called with the level of each 4:2:0 conversion as it starts, on the
// thread that runs it; nullptr stops it. Test-only.
using LevelObserver = void (*)(ProcessorLevel level);
void ObserveLevels(LevelObserver observer);
}  // namespace testing

}  // namespace tintwell

#endif  // TINTWELL_CPU_PROCESSOR_LEVEL_H_
