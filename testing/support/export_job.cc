/*
 * Makes seeded input for one export call, sizes its output and runs it. The constructor fills
 * either the planes or the packed pixels, depending on the export. OutputSize gives the size `out`
 * must have before Run, which changes nothing in the job and so can be repeated. For the encoder
 * the planes hold no input, but they set the strides and sizes of the three output planes.
 */
#include "support/export_job.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>

#include "tintwell.h"

namespace tintwell {
namespace testing {

// The height keeps its sign for the export, while the buffers use its magnitude. A 5 x -4 decoder
// job gets a luma stride of 8 and a chroma stride of 3 + 5 = 8, so its planes take 32, 16 and 16
// bytes.
ExportJob::ExportJob(Export what, ExportSize s, int selector, uint32_t seed)
    : what(what),
      width(s.width),
      height(s.height),
      selector(selector),
      planes(s.width, std::abs(s.height), s.width + 3, (s.width + 1) / 2 + 5) {
  std::mt19937 rng(seed);
  const size_t pixels = static_cast<size_t>(width) * std::abs(height);
  switch (what) {
    case Export::kYUV420ToBGR:
    case Export::kYUV420ToBGRA:
      planes.FillRandom(seed);
      return;
    case Export::kBGRToBGRA:
      packed.resize(pixels * 3);
      break;
    case Export::kBGRAToYUV420:
    case Export::kBGRAToBGR:
      packed.resize(pixels * 4);
      break;
  }
  for (uint8_t& b : packed) b = static_cast<uint8_t>(rng() >> 24);
}

size_t ExportJob::OutputSize() const {
  const size_t pixels = static_cast<size_t>(width) * std::abs(height);
  switch (what) {
    case Export::kYUV420ToBGR:
      return pixels * 3;
    case Export::kYUV420ToBGRA:
      return pixels * 4;
    case Export::kBGRToBGRA:
      // Both repacking sizes use the height with its sign, so these exports need a positive one.
      return static_cast<size_t>(width + kWidenExtraColumns) *
             (height + kWidenExtraRows) * 4;
    case Export::kBGRAToBGR:
      return static_cast<size_t>(width - 1) * height * 3;
    case Export::kBGRAToYUV420:
      break;
  }
  return planes.y.size() + planes.u.size() + planes.v.size();
}

int32_t ExportJob::Run(std::vector<uint8_t>& out) const {
  std::fill(out.begin(), out.end(), kUnwritten);
  const PlanarFrame& p = planes;
  switch (what) {
    case Export::kYUV420ToBGR:
      return YUV420ToBGR(out.data(), width, height, p.y.data(), p.y_stride,
                         p.u.data(), p.uv_stride, p.v.data(), p.uv_stride);
    case Export::kYUV420ToBGRA:
      return YUV420ToBGRA(out.data(), width, height, p.y.data(), p.y_stride,
                          p.u.data(), p.uv_stride, p.v.data(), p.uv_stride,
                          selector);
    case Export::kBGRToBGRA:
      return BGRToBGRA(out.data(), width + kWidenExtraColumns,
                       height + kWidenExtraRows, packed.data(), width, height);
    case Export::kBGRAToBGR:
      return BGRAToBGR(out.data(), width - 1, height, packed.data(), width,
                       height);
    case Export::kBGRAToYUV420:
      break;
  }
  // Y, U and V lie back to back in `out`, so one comparison covers all three planes and their row
  // padding.
  uint8_t* y = out.data();
  uint8_t* u = y + p.y.size();
  uint8_t* v = u + p.u.size();
  return BGRAToYUV420(y, p.y_stride, u, p.uv_stride, v, p.uv_stride,
                      packed.data(), width, height, selector);
}

std::string ExportJob::Name() const {
  // Indexed by the enum's value, so the order must match Export.
  static const char* const kNames[] = {
      "YUV420ToBGR", "YUV420ToBGRA", "BGRAToYUV420", "BGRToBGRA", "BGRAToBGR"};
  std::ostringstream name;
  name << kNames[static_cast<int>(what)] << " " << width << "x" << height
       << " selector " << selector;
  return name.str();
}

}  // namespace testing
}  // namespace tintwell
