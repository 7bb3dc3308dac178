#include "snapshot/bmp_writer.h"

#include <cstddef>
#include <limits>

#include "image/pixel_layout.h"
#include "snapshot/output_file.h"

namespace tintwell {
namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr int kHeaderBytes = kFileHeaderBytes + kInfoHeaderBytes;
constexpr uint16_t kSignature = 0x4D42;  // "BM" read as a little-endian word
constexpr uint16_t kPlanes = 1;
constexpr uint16_t kBitsPerPixel = 32;
constexpr uint32_t kUncompressed = 0;
// The most pixels whose file size, headers included, fits an int32.
constexpr int64_t kMaxPixels =
    (std::numeric_limits<int32_t>::max() - kHeaderBytes) / kBgraPixelBytes;

void Put16(uint8_t* out, uint32_t value) {
  out[0] = static_cast<uint8_t>(value);
  out[1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t* out, uint32_t value) {
  Put16(out, value);
  Put16(out + 2, value >> 16);
}

// The file header and the info header of a positive-height (bottom-up)
// 32-bit bitmap with no palette; fields not set here are zero.
void EncodeHeaders(int32_t width, int32_t height, uint32_t pixel_bytes,
                   uint8_t* out) {
  for (int i = 0; i < kHeaderBytes; ++i) out[i] = 0;
  Put16(out + 0, kSignature);
  Put32(out + 2, kHeaderBytes + pixel_bytes);
  Put32(out + 10, kHeaderBytes);
  Put32(out + 14, kInfoHeaderBytes);
  Put32(out + 18, static_cast<uint32_t>(width));
  Put32(out + 22, static_cast<uint32_t>(height));
  Put16(out + 26, kPlanes);
  Put16(out + 28, kBitsPerPixel);
  Put32(out + 30, kUncompressed);
  Put32(out + 34, pixel_bytes);
}

// Hands the headers and then the frame's rows, last row first, to the file
// in batches of blocks. Row addresses are pointer-sized, and only the
// address of a row that is written is ever formed.
bool WriteHeadersAndRows(OutputFile& file, const uint8_t* headers,
                         const uint8_t* bgra, int32_t width, int32_t stride,
                         int32_t height) {
  ByteBlock blocks[kMaxBlocksPerWrite];
  blocks[0] = {headers, kFileHeaderBytes};
  blocks[1] = {headers + kFileHeaderBytes, kInfoHeaderBytes};
  int count = 2;
  const size_t row_bytes = static_cast<size_t>(width) * kBgraPixelBytes;
  if (row_bytes > 0) {
    for (int32_t row = height - 1; row >= 0; --row) {
      blocks[count++] = {bgra + ptrdiff_t{row} * stride, row_bytes};
      if (count == kMaxBlocksPerWrite) {
        if (!file.Write(blocks, count)) return false;
        count = 0;
      }
    }
  }
  return count == 0 || file.Write(blocks, count);
}

}  // namespace

int32_t WriteBGRAToBMP(const wchar_t* path, const uint8_t* bgra, int32_t width,
                       int32_t stride, int32_t height) {
  // A negative size would give a header with no matching rows, and a frame
  // whose file size passes the header's 32-bit fields cannot be described.
  if (path == nullptr || width < 0 || height < 0) return 0;
  // Two non-negative int32 values multiply without overflow in 64 bits.
  const int64_t pixels = int64_t{width} * height;
  if (pixels > kMaxPixels) return 0;
  if (pixels > 0 && bgra == nullptr) return 0;
  const int64_t pixel_bytes = pixels * kBgraPixelBytes;

  uint8_t headers[kHeaderBytes];
  EncodeHeaders(width, height, static_cast<uint32_t>(pixel_bytes), headers);
  OutputFile file;
  if (!file.Open(path)) return 0;
  const bool written =
      WriteHeadersAndRows(file, headers, bgra, width, stride, height);
  // Closed in every case; a failed write or close leaves an incomplete file
  // in place (the path need not be a regular file) and reports 0.
  const bool closed = file.Close();
  return written && closed ? 1 : 0;
}

}  // namespace tintwell
