// Images told apart by their first bytes, whatever their names.
#ifndef TINTWELL_TOOLS_SNAP_FORMATS_IMAGE_KIND_H_
#define TINTWELL_TOOLS_SNAP_FORMATS_IMAGE_KIND_H_

#include <cstddef>
#include <cstdint>

namespace tintwell_tools {

enum class ImageKind { kNone, kBmp, kPng };

// Enough first bytes to tell the kinds apart.
constexpr size_t kImageMagicBytes = 18;

// kBmp for "BM" followed by an info header of one of the sizes BMP headers
// come in, kPng for the PNG signature, kNone for anything else (raw
// frames, or fewer bytes than it takes to tell).
ImageKind RecogniseImage(const uint8_t* head, size_t bytes);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_FORMATS_IMAGE_KIND_H_
