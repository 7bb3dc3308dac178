// Pieces every x86 vector row kernel shares: forced inlining of the step
// functions and software prefetch of a row pair below the current one.
//
// Include from the *_sse41.cc, *_avx2.cc, *_avxvnni.cc and *_avx512.cc
// kernel files only: each is compiled for its own level.
#ifndef TINTWELL_PRIMITIVES_X86_STEP_H_
#define TINTWELL_PRIMITIVES_X86_STEP_H_

#include <xmmintrin.h>

#include <cstddef>
#include <cstdint>

// The step functions run once per vector step and once more for the tail;
// they must be inlined into the row loops whatever the optimization level,
// so the constants stay in registers.
#if defined(_MSC_VER)
#define TINTWELL_STEP_INLINE __forceinline
#else
#define TINTWELL_STEP_INLINE inline __attribute__((always_inline))
#endif

namespace tintwell {
namespace {

constexpr ptrdiff_t kCacheLineBytes = 64;

// Encoders with rows of at least this many 2 x 2 blocks (4096 bytes of
// luma per row pair, 4K frames) also ask for the luma lines they will store
// two row pairs ahead. Frames that wide outgrow the last-level cache, and
// each store would otherwise wait for its line to come from memory; on
// narrower frames, which tend to stay cached, the requests only crowd the
// second-level cache and cost more than they save.
constexpr ptrdiff_t kWideRowPairs = 1024;
constexpr int kLumaStorePairsAhead = 2;

// The plane drivers hand the kernels rows 2j and 2j + 1 of each plane; the
// pair `ahead` pairs below starts 2 * ahead - 1 and 2 * ahead strides below
// the second row. The addresses are formed as integers: they are only
// prefetched, and prefetching never faults, so a pair past the last row
// costs a wasted hint, nothing more.
class RowPairBelow {
 public:
  RowPairBelow(const void* row0, const void* row1, int ahead = 1)
      : row0_(reinterpret_cast<uintptr_t>(row0) +
              Stride(row0, row1) * 2 * static_cast<uintptr_t>(ahead)),
        row1_(row0_ + Stride(row0, row1)) {}

  // Asks for the `kLines` cache lines from `offset` of both rows of that
  // pair. Forced inline: GCC finds a function whose only effect is a
  // prefetch free of side effects and drops the calls it has not inlined.
  template <int kLines>
  TINTWELL_STEP_INLINE void Fetch(ptrdiff_t offset) const {
    FetchLines<kLines, _MM_HINT_T0>(offset);
  }
  // The same into the second-level cache only.
  template <int kLines>
  TINTWELL_STEP_INLINE void FetchToL2(ptrdiff_t offset) const {
    FetchLines<kLines, _MM_HINT_T1>(offset);
  }

 private:
  template <int kLines, decltype(_MM_HINT_T0) kHint>
  TINTWELL_STEP_INLINE void FetchLines(ptrdiff_t offset) const {
    for (int i = 0; i < kLines; ++i) {
      const uintptr_t at = static_cast<uintptr_t>(offset + kCacheLineBytes * i);
      _mm_prefetch(reinterpret_cast<const char*>(row0_ + at), kHint);
      _mm_prefetch(reinterpret_cast<const char*>(row1_ + at), kHint);
    }
  }

  // Modulo 2^64, as the sums above: a negative stride works too.
  static uintptr_t Stride(const void* row0, const void* row1) {
    return reinterpret_cast<uintptr_t>(row1) -
           reinterpret_cast<uintptr_t>(row0);
  }
  uintptr_t row0_, row1_;
};

}  // namespace
}  // namespace tintwell

#endif  // TINTWELL_PRIMITIVES_X86_STEP_H_
