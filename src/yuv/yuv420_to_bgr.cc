/*
 * Runs one fixed BT.601 decoder, so no matrix selector is taken.
 */
#include "yuv/yuv420_to_bgr.h"

#include "primitives/primitive_init.h"
#include "primitives/primitives.h"

namespace tintwell {

int32_t ConvertYUV420ToBGR(PackedImage<uint8_t> dst,
                           PlanarImage<const uint8_t> src) {
  EnsurePrimitivesInitialized();
  // The size comes from `dst`; `src` supplies only planes and strides.
  const PrimitiveStatus status = DecodeBT601ToBGR(
      src.plane, src.stride, dst.data, dst.stride, {dst.width, dst.height});
  return status >= 0 ? 1 : 0;
}

}  // namespace tintwell
