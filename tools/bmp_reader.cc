/*
 * Turns the bytes of an uncompressed 24- or 32-bit BMP into tightly packed rows, top row first,
 * with channels in B, G, R order and a fourth alpha byte for 32-bit files. The little-endian
 * readers pull the header fields out of the buffer, and each field is checked before a later step
 * relies on it. Bit-field masks are reduced to a byte position per channel, which the final copy
 * loop uses to reorder pixels. A refused file gets a message in the error string and leaves the
 * image untouched.
 */
#include "bmp_reader.h"

#include <cstddef>

namespace tintwell_tools {
namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;  // BITMAPINFOHEADER
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;
constexpr uint32_t kCompressionAlphaBitFields = 6;

uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
         uint32_t{p[3]} << 24;
}
uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
int32_t LeSigned32(const uint8_t* p) {
  const uint32_t u = Le32(p);
  // Negative values are rebuilt arithmetically, since casting an out-of-range unsigned value is
  // implementation-defined before C++20. For 0xFFFFFFFE, ~u is 1 and the result is -1 - 1 = -2.
  return u <= INT32_MAX ? static_cast<int32_t>(u)
                        : -static_cast<int32_t>(~u) - 1;
}

// Byte position (0..3) of an 8-bit channel mask, or -1 if the mask is not
// one whole byte.
int MaskByte(uint32_t mask) {
  // 0x00FF0000 gives 2; a zero mask, or one such as 0x7C00 that is not a whole byte, gives -1.
  for (int b = 0; b < 4; ++b) {
    if (mask == uint32_t{0xFF} << (8 * b)) return b;
  }
  return -1;
}

}  // namespace

bool ParseBmp(const std::vector<uint8_t>& file, int max_side, BmpImage* image,
              std::string* error) {
  const uint8_t* f = file.data();
  // The size test comes first: it keeps the fixed-offset reads below inside the buffer and the
  // subtraction of the file header size from wrapping.
  if (file.size() < kFileHeaderBytes + kInfoHeaderBytes || f[0] != 'B' ||
      f[1] != 'M') {
    *error = "not a BMP file";
    return false;
  }
  const uint32_t data_offset = Le32(f + 10);
  const uint32_t info_bytes = Le32(f + 14);
  if (info_bytes < kInfoHeaderBytes ||
      info_bytes > file.size() - kFileHeaderBytes) {
    *error = "BMP header of an unsupported kind (only Windows BMP headers of "
             "40 bytes or more)";
    return false;
  }
  const uint8_t* info = f + kFileHeaderBytes;
  const int32_t width = LeSigned32(info + 4);
  const int32_t signed_height = LeSigned32(info + 8);
  const uint16_t planes = Le16(info + 12);
  const uint16_t bits = Le16(info + 14);
  const uint32_t compression = Le32(info + 16);

  if (bits != 24 && bits != 32) {
    *error = "BMP with " + std::to_string(bits) +
             " bits per pixel; only 24 and 32 are supported";
    return false;
  }
  if (planes != 1) {
    *error = "BMP with " + std::to_string(planes) + " planes";
    return false;
  }
  // A negative height stores rows top-down.
  const bool top_down = signed_height < 0;
  // Widened before negation, because -INT32_MIN does not fit 32 bits; as 2147483648 it exceeds any
  // max_side and is refused below.
  const int64_t height = top_down ? -int64_t{signed_height} : signed_height;
  if (width < 1 || height < 1 || width > max_side || height > max_side) {
    *error = "BMP of " + std::to_string(width) + "x" +
             std::to_string(height) + " pixels; each side must be 1.." +
             std::to_string(max_side);
    return false;
  }

  // Where each channel sits in a stored pixel: B, G, R, A.
  int byte_of[4] = {0, 1, 2, 3};
  bool has_alpha = false;
  if (compression == kCompressionBitFields ||
      compression == kCompressionAlphaBitFields) {
    if (bits != 32) {
      *error = "BMP with bit-field masks on 24-bit pixels";
      return false;
    }
    // The masks follow a 40-byte header, or sit inside a longer one.
    const size_t masks_at = kFileHeaderBytes + kInfoHeaderBytes;
    // A header of 56 bytes or more has room for the fourth mask at offset 40; a 52-byte one holds
    // only three.
    const bool with_alpha = compression == kCompressionAlphaBitFields ||
                            info_bytes >= kInfoHeaderBytes + 16;
    const size_t mask_count = with_alpha ? 4 : 3;
    if (file.size() < masks_at + 4 * mask_count) {
      *error = "BMP truncated in its colour masks";
      return false;
    }
    const uint32_t red = Le32(f + masks_at);
    const uint32_t green = Le32(f + masks_at + 4);
    const uint32_t blue = Le32(f + masks_at + 8);
    const uint32_t alpha = with_alpha ? Le32(f + masks_at + 12) : 0;
    byte_of[0] = MaskByte(blue);
    byte_of[1] = MaskByte(green);
    byte_of[2] = MaskByte(red);
    // -2 means no alpha mask, which is accepted, while -1 means an unusable one.
    byte_of[3] = alpha != 0 ? MaskByte(alpha) : -2;
    has_alpha = alpha != 0;
    bool distinct = true;
    for (int a = 0; a < 4; ++a) {
      for (int b = a + 1; b < 4; ++b) {
        distinct = distinct && byte_of[a] != byte_of[b];
      }
    }
    if (byte_of[0] < 0 || byte_of[1] < 0 || byte_of[2] < 0 ||
        byte_of[3] == -1 || !distinct) {
      *error = "BMP with colour masks other than one byte per channel";
      return false;
    }
  } else if (compression != kCompressionNone) {
    *error = "compressed BMP (compression " + std::to_string(compression) +
             "); only uncompressed files are supported";
    return false;
  }

  // Stored rows are padded to a multiple of 4 bytes.
  const size_t in_pixel = bits / 8;
  // Five 24-bit pixels take 15 bytes, stored as 16. Width is at least 1, so the division below
  // never has a zero divisor.
  const size_t row_bytes = (static_cast<size_t>(width) * in_pixel + 3) / 4 * 4;
  const size_t rows = static_cast<size_t>(height);
  // Dividing the remaining bytes avoids a product that could overflow. The last row needs its
  // padding too: with 16-byte rows, 31 bytes count as one row.
  if (data_offset > file.size() ||
      (file.size() - data_offset) / row_bytes < rows) {
    *error = "BMP truncated: " + std::to_string(file.size()) +
             " bytes hold fewer than the " + std::to_string(height) +
             " rows its header announces";
    return false;
  }

  const int channels = bits == 24 ? 3 : 4;
  image->width = width;
  image->height = static_cast<int>(height);
  image->channels = channels;
  image->pixels.resize(static_cast<size_t>(width) * rows * channels);
  for (size_t r = 0; r < rows; ++r) {
    // Bottom-up files store the last row first, so with 3 rows output row 0 comes from stored row
    // 2.
    const size_t stored = top_down ? r : rows - 1 - r;
    const uint8_t* src = f + data_offset + stored * row_bytes;
    uint8_t* dst = image->pixels.data() + r * static_cast<size_t>(width) *
                                              channels;
    for (size_t c = 0; c < static_cast<size_t>(width); ++c) {
      const uint8_t* s = src + c * in_pixel;
      uint8_t* d = dst + c * channels;
      for (int k = 0; k < 3; ++k) d[k] = s[byte_of[k]];
      // Without an alpha mask the stored fourth byte is ignored and the pixel made opaque, so a
      // byte_of[3] of -2 is never used as an index.
      if (channels == 4) d[3] = has_alpha ? s[byte_of[3]] : 255;
    }
  }
  return true;
}

}  // namespace tintwell_tools
