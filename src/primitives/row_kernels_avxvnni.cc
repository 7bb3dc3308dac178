// AVX-VNNI row kernels: the AVX2 kernels, built with each 16-bit
// multiply-add and the 32-bit sum after it fused into one vpdpwssd.
#define TINTWELL_AVX2_FUSED_MADD 1
#include "primitives/avx2_lanes.h"
#include "primitives/row_kernels.h"
#include "primitives/row_kernels_x86_inl.h"

namespace tintwell {

TINTWELL_DEFINE_VECTOR_ROW_KERNELS(AvxVnni, Avx2)

}  // namespace tintwell
