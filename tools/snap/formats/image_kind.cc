#include "formats/image_kind.h"

#include <cstring>

namespace tintwell_tools {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P',  'N',  'G',
                                      '\r', '\n', 0x1A, '\n'};
// Where a BMP's info header states its own size, and the sizes it has in
// the Windows and OS/2 kinds.
constexpr size_t kBmpInfoSizeAt = 14;
constexpr uint32_t kBmpInfoSizes[] = {12, 16, 40, 52, 56, 64, 108, 124};

}  // namespace

ImageKind RecogniseImage(const uint8_t* head, size_t bytes) {
  if (bytes >= sizeof kPngSignature &&
      std::memcmp(head, kPngSignature, sizeof kPngSignature) == 0) {
    return ImageKind::kPng;
  }
  if (bytes >= kBmpInfoSizeAt + 4 && head[0] == 'B' && head[1] == 'M') {
    const uint8_t* p = head + kBmpInfoSizeAt;
    const uint32_t info = uint32_t{p[0]} | uint32_t{p[1]} << 8 |
                          uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    for (uint32_t size : kBmpInfoSizes) {
      if (info == size) return ImageKind::kBmp;
    }
  }
  return ImageKind::kNone;
}

}  // namespace tintwell_tools
