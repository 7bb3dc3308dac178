/*
 * Decodes one planar image call from the fuzzer's input, selects the processor path, and builds
 * the buffers and the text that describes the call. PlanarArgs::Read comes first, since the bytes
 * it leaves become pixel content. The block geometry then gives the row spans from which
 * PlanarBuffers sizes its memory. The null index is shared throughout: 0 means the packed image
 * and 1 to 3 the planes.
 */
#include "planar_call.h"

#include <libyuv/cpu_id.h>

#include <algorithm>
#include <cstdio>

#include "primitives/dispatch.h"
#include "primitives/primitive_init.h"

namespace tintwell_fuzz {

PlanarArgs PlanarArgs::Read(ArgReader& args, bool has_selector) {
  PlanarArgs a;
  a.width = args.Dimension(kLargeWidth);
  a.height = args.Dimension(kLargeHeight);
  LimitArea(a.width, &a.height);
  // Rounds up, so width 5 has 3 chroma samples; 64 bits keep the + 1 from overflowing at the
  // largest width.
  const int64_t chroma_width = a.width > 0 ? (int64_t{a.width} + 1) / 2 : 0;
  a.strides[0] = args.Stride(a.width);
  a.strides[1] = args.Stride(chroma_width);
  a.strides[2] = args.Stride(chroma_width);
  // Without a selector no byte is consumed, and the later fields sit one byte earlier in the
  // input.
  if (has_selector) a.selector = args.Selector();
  a.null_index = args.NullChoice(4);
  a.placement = args.Byte();
  a.path = args.Byte();
  return a;
}

bool PlanarArgs::PlanesAcceptable() const {
  // Lets through -1 and 0; a null packed image is left to PackedPresent().
  return null_index < 1 && strides[0] >= 0 && strides[1] >= 0 &&
         strides[2] >= 0;
}

void UsePrimitivePath(uint8_t choice) {
  using tintwell::ProcessorLevel;
  tintwell::EnsurePrimitivesInitialized();
  const auto level =
      static_cast<ProcessorLevel>(choice % tintwell::kProcessorLevelCount);
  // A false result means the level was not forced, so the baseline is requested instead.
  if (!tintwell::testing::ForceProcessorLevel(level)) {
    tintwell::testing::ForceProcessorLevel(ProcessorLevel::kBaseline);
  }
}

void UseLibyuvPath(uint8_t choice) {
  constexpr int kSsse3 =
      libyuv::kCpuHasX86 | libyuv::kCpuHasSSE2 | libyuv::kCpuHasSSSE3;
  // The initialized bit stays in each mask: libyuv takes flags of zero as not yet detected and
  // would detect them again. -1 keeps every detected feature.
  const int masks[] = {libyuv::kCpuInitialized,
                       libyuv::kCpuInitialized | kSsse3, -1};
  libyuv::MaskCpuFlags(masks[choice % 3]);
}

// A 7x5 frame at 3 bytes per pixel gives 6 columns, 4 rows, a pitch of 21 and a packed span of 18.
// Y then has 4 rows of 6 bytes, U and V 2 rows of 3.
BlockRows BlockRowsOf(const PlanarArgs& args, int bytes_per_pixel) {
  BlockRows b;
  b.cols = args.width > 0 ? args.width & ~1 : 0;
  b.rows = args.height > 0 ? args.height & ~1 : 0;
  b.pitch = args.width > 0 ? int64_t{args.width} * bytes_per_pixel : 0;
  b.packed = {b.rows, b.pitch, b.cols * bytes_per_pixel};
  for (int p = 0; p < 3; ++p) {
    // Negative strides, which PlanesAcceptable() rejects, count as 0 so that the extents stay
    // non-negative.
    const int64_t stride = std::max(args.strides[p], 0);
    b.planes[p] = p == 0 ? RowSpans{b.rows, stride, b.cols}
                         : RowSpans{b.rows / 2, stride, b.cols / 2};
  }
  return b;
}

bool PlanarBuffers::Allocate(const PlanarArgs& args, const RowSpans& packed,
                             const RowSpans planes[3], bool runs,
                             ByteSource& source) {
  null_index_ = args.null_index;
  const int64_t packed_bytes = BufferBytes(packed, runs);
  int64_t plane_bytes[3];
  for (int p = 0; p < 3; ++p) plane_bytes[p] = BufferBytes(planes[p], runs);
  // All four sizes are settled before anything is allocated, so a skipped input takes nothing from
  // the source.
  if (packed_bytes < 0 || plane_bytes[0] < 0 || plane_bytes[1] < 0 ||
      plane_bytes[2] < 0) {
    return false;
  }
  packed_ = std::make_unique<ExactBuffer>(packed_bytes,
                                          PlacementFrom(args.placement, 0));
  packed_->Fill(source);
  for (int p = 0; p < 3; ++p) {
    planes_[p] = std::make_unique<ExactBuffer>(
        plane_bytes[p], PlacementFrom(args.placement, 1 + p));
    planes_[p]->Fill(source);
  }
  return true;
}

// Needs a successful Allocate. The buffer exists even when null is passed, so it can still be
// checked afterwards.
uint8_t* PlanarBuffers::packed_arg() const {
  return null_index_ == 0 ? nullptr : packed_->data();
}

uint8_t* PlanarBuffers::plane_arg(int p) const {
  return null_index_ == 1 + p ? nullptr : planes_[p]->data();
}

std::string DescribePlanarCall(const char* name, const PlanarArgs& args,
                               bool encoder, bool has_selector) {
  auto pointer = [&args](const char* label, int index) {
    return std::string(label) + (args.null_index == index ? "=null" : "");
  };
  char planes[160];
  // The temporary strings live until the end of this full expression, so their c_str() pointers
  // stay valid throughout the call.
  std::snprintf(planes, sizeof(planes), "%s, %d, %s, %d, %s, %d",
                pointer("y", 1).c_str(), args.strides[0],
                pointer("u", 2).c_str(), args.strides[1],
                pointer("v", 3).c_str(), args.strides[2]);
  char frame[80];
  std::snprintf(frame, sizeof(frame), "%s, %d, %d",
                pointer(encoder ? "src" : "dst", 0).c_str(), args.width,
                args.height);
  std::string call = std::string(name) + "(" +
                     (encoder ? std::string(planes) + ", " + frame
                              : std::string(frame) + ", " + planes);
  if (has_selector) call += ", " + std::to_string(args.selector);
  // The remainder matches the index UseLibyuvPath picks from the same byte.
  return call + ") on processor path " + std::to_string(args.path % 3);
}

}  // namespace tintwell_fuzz
