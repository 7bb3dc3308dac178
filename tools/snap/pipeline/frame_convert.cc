/*
 * Converts single frames between packed BGRA and raw 4:2:0, whose three planes sit one after
 * another in one buffer. Each direction fixes its layout in the constructor and derives the plane
 * pointers from it on each call. Decoding is one library call; encoding sends what it can straight
 * from the input frame and passes the rest through padded scratch bands, which are cropped into
 * the output planes.
 */
#include "pipeline/frame_convert.h"

#include <algorithm>

#include "tintwell.h"

namespace tintwell_tools {
namespace {

// Bytes of BGRA copied per band of an odd-sized frame.
constexpr size_t kBandBytes = size_t{4} << 20;

}  // namespace

PlanarToBgra::PlanarToBgra(FrameSize size, int32_t selector)
    : size_(size), layout_(PlanarLayoutFor(size)), selector_(selector) {}

// `in` must hold a whole frame of layout_: the plane pointers are computed without looking at its
// size.
bool PlanarToBgra::Convert(const std::vector<uint8_t>& in,
                           std::vector<uint8_t>* out) {
  out->resize(BgraFrameBytes(size_));
  const uint8_t* y = in.data();
  const uint8_t* u = y + layout_.y_bytes;
  const uint8_t* v = u + layout_.chroma_bytes;
  return YUV420ToBGRA(out->data(), size_.width, size_.height, y, size_.width, u,
                      layout_.chroma_width, v, layout_.chroma_width,
                      selector_) == 1;
}

BgraToPlanar::BgraToPlanar(FrameSize size, int32_t selector)
    : size_(size),
      layout_(PlanarLayoutFor(size)),
      selector_(selector),
      even_width_((size.width + 1) & ~1) {
  const size_t row = static_cast<size_t>(even_width_) * 4;
  // The band height is kept even, so each band starts on an even row. A 1279-pixel row pads to
  // 1280, or 5120 bytes; 4 MiB / 5120 gives 819, rounded down to 818. The lower bound of 2 keeps
  // the loop in Convert advancing on very wide frames.
  band_rows_ = static_cast<int>(
      std::clamp<size_t>(kBandBytes / row, 2, size_t(kMaxSide)) & ~size_t{1});
}

bool BgraToPlanar::Convert(const std::vector<uint8_t>& in,
                           std::vector<uint8_t>* out) {
  out->resize(layout_.frame_bytes);
  uint8_t* y = out->data();
  uint8_t* u = y + layout_.y_bytes;
  uint8_t* v = u + layout_.chroma_bytes;
  // With an even width the even rows go straight from the frame.
  const int direct = size_.width % 2 == 0 ? size_.height & ~1 : 0;
  if (direct > 0 && BGRAToYUV420(y, size_.width, u, layout_.chroma_width, v,
                                 layout_.chroma_width, in.data(), size_.width,
                                 direct, selector_) != 1) {
    return false;
  }
  // Picks up what the direct call left: row 4 alone for 640x5, every row for an odd width, nothing
  // when both sides are even.
  for (int r = direct; r < size_.height; r += band_rows_) {
    if (!EncodeBand(in.data(), r, std::min(band_rows_, size_.height - r),
                    out->data())) {
      return false;
    }
  }
  return true;
}

// Encodes `rows` rows from first_row (even), padded to an even width and
// row count, into the planes of `out`.
bool BgraToPlanar::EncodeBand(const uint8_t* bgra, int first_row, int rows,
                              uint8_t* out) {
  const int even_rows = (rows + 1) & ~1;
  const size_t src_row = static_cast<size_t>(size_.width) * 4;
  const size_t dst_row = static_cast<size_t>(even_width_) * 4;
  const int cw = even_width_ / 2;
  band_bgra_.resize(dst_row * even_rows);
  band_planes_.resize(static_cast<size_t>(even_width_) * even_rows +
                      2 * static_cast<size_t>(cw) * (even_rows / 2));
  for (int r = 0; r < even_rows; ++r) {
    // Past the last real row the index stays put, so with rows = 1 both rows of the pair copy the
    // same source row.
    const int from = first_row + std::min(r, rows - 1);
    uint8_t* d = band_bgra_.data() + r * dst_row;
    std::copy_n(bgra + from * src_row, src_row, d);
    if (even_width_ != size_.width)
      std::copy_n(d + src_row - 4, 4, d + src_row);
  }
  uint8_t* by = band_planes_.data();
  uint8_t* bu = by + static_cast<size_t>(even_width_) * even_rows;
  uint8_t* bv = bu + static_cast<size_t>(cw) * (even_rows / 2);
  if (BGRAToYUV420(by, even_width_, bu, cw, bv, cw, band_bgra_.data(),
                   even_width_, even_rows, selector_) != 1) {
    return false;
  }
  uint8_t* y = out;
  uint8_t* u = y + layout_.y_bytes;
  uint8_t* v = u + layout_.chroma_bytes;
  for (int r = 0; r < rows; ++r) {
    std::copy_n(by + static_cast<size_t>(r) * even_width_, size_.width,
                y + static_cast<size_t>(first_row + r) * size_.width);
  }
  const size_t chroma_row = static_cast<size_t>(layout_.chroma_width);
  for (int r = 0; r < even_rows / 2; ++r) {
    // Relies on first_row being even: a band starting at row 818 writes its chroma from row 409.
    const size_t at = static_cast<size_t>(first_row / 2 + r) * chroma_row;
    std::copy_n(bu + static_cast<size_t>(r) * cw, chroma_row, u + at);
    std::copy_n(bv + static_cast<size_t>(r) * cw, chroma_row, v + at);
  }
  return true;
}

}  // namespace tintwell_tools
