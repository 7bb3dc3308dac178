#include <cstddef>

#include "image/pixel_layout.h"
#include "primitives/row_kernels.h"
#include "primitives/scalar_formulas.h"

namespace tintwell {
namespace {

template <typename BlockEncoder>
void EncodeRow(const uint8_t* bgra0, const uint8_t* bgra1, uint8_t* y0,
               uint8_t* y1, uint8_t* u, uint8_t* v, int pairs,
               BlockEncoder encode) {
  for (ptrdiff_t i = 0; i < pairs; ++i) {
    const ptrdiff_t x = 2 * i;
    const formulas::Block block{
        {bgra0 + x * kBgraPixelBytes, bgra0 + (x + 1) * kBgraPixelBytes,
         bgra1 + x * kBgraPixelBytes, bgra1 + (x + 1) * kBgraPixelBytes}};
    const formulas::BlockResult r = encode(block);
    y0[x] = r.y[0];
    y0[x + 1] = r.y[1];
    y1[x] = r.y[2];
    y1[x + 1] = r.y[3];
    u[i] = r.u;
    v[i] = r.v;
  }
}

void DecodeRow(const uint8_t* y, const uint8_t* u, const uint8_t* v,
               uint8_t* bgr, int pairs) {
  // Widening before doubling keeps the pixel count from overflowing int.
  for (ptrdiff_t x = 0; x < 2 * static_cast<ptrdiff_t>(pairs); ++x) {
    // Chroma is repeated, not interpolated: pixels 4 and 5 both use sample 2.
    const formulas::Bgr px = formulas::DecodeBT601(y[x], u[x / 2], v[x / 2]);
    bgr[x * kBgrPixelBytes + 0] = px.b;
    bgr[x * kBgrPixelBytes + 1] = px.g;
    bgr[x * kBgrPixelBytes + 2] = px.r;
  }
}

}  // namespace

void DecodeRowBT601ToBGR_Baseline(const uint8_t* y0, const uint8_t* y1,
                                  const uint8_t* u, const uint8_t* v,
                                  uint8_t* bgr0, uint8_t* bgr1, int pairs) {
  // Both rows read the same chroma samples, so each one colours a 2x2 block.
  DecodeRow(y0, u, v, bgr0, pairs);
  DecodeRow(y1, u, v, bgr1, pairs);
}

void EncodeRowBT709_Baseline(const uint8_t* bgra0, const uint8_t* bgra1,
                             uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v,
                             int pairs) {
  EncodeRow(bgra0, bgra1, y0, y1, u, v, pairs, [](const formulas::Block& b) {
    return formulas::EncodeStudio(coeff::kEncBT709, b);
  });
}

void EncodeRowBT601_Baseline(const uint8_t* bgra0, const uint8_t* bgra1,
                             uint8_t* y0, uint8_t* y1, uint8_t* u, uint8_t* v,
                             int pairs) {
  EncodeRow(bgra0, bgra1, y0, y1, u, v, pairs, [](const formulas::Block& b) {
    return formulas::EncodeStudio(coeff::kEncBT601, b);
  });
}

void EncodeRowBT709Full_Baseline(const uint8_t* bgra0, const uint8_t* bgra1,
                                 uint8_t* y0, uint8_t* y1, uint8_t* u,
                                 uint8_t* v, int pairs) {
  EncodeRow(bgra0, bgra1, y0, y1, u, v, pairs, formulas::EncodeF709);
}

void EncodeRowBT601Full_Baseline(const uint8_t* bgra0, const uint8_t* bgra1,
                                 uint8_t* y0, uint8_t* y1, uint8_t* u,
                                 uint8_t* v, int pairs) {
  EncodeRow(bgra0, bgra1, y0, y1, u, v, pairs, formulas::EncodeF601);
}

}  // namespace tintwell
