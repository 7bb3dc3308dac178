// The walk every vector repacking kernel makes over one row.
#ifndef TINTWELL_PACKED_REPACK_STEPS_H_
#define TINTWELL_PACKED_REPACK_STEPS_H_

#include <cstddef>

namespace tintwell {
// Internal linkage: each kernel file is compiled for a different processor
// level, so their copies of this template must never be merged.
namespace {

// Calls step(x) for x = 0, kStep, 2 kStep, ... while a whole step fits; a
// width that is not a multiple of kStep ends with step(width - kStep), which
// rewrites a few pixels with the bytes they already received. A row
// narrower than one step goes to narrow() instead. No step starts before
// pixel 0 or ends past pixel width.
template <ptrdiff_t kStep, typename Step, typename Narrow>
inline void WalkRowInSteps(ptrdiff_t width, Step step, Narrow narrow) {
  if (width < kStep) {
    narrow();
    return;
  }
  ptrdiff_t x = 0;
  for (; x + kStep <= width; x += kStep) step(x);
  if (x < width) step(width - kStep);
}

}  // namespace
}  // namespace tintwell

#endif  // TINTWELL_PACKED_REPACK_STEPS_H_
