// AVX2 row kernels: the shared vector kernels on 256-bit registers (two
// 128-bit lanes), 32 pixels per step.
#include "primitives/avx2_lanes.h"
#include "primitives/row_kernels.h"
#include "primitives/row_kernels_x86_inl.h"

namespace tintwell {

TINTWELL_DEFINE_VECTOR_ROW_KERNELS(Avx2, Avx2)

}  // namespace tintwell
