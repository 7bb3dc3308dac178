// Reads uncompressed 24- and 32-bit BMP files, the kind snapshot writers and
// image editors produce, as top-down BGRA frames, from regular files and
// streams alike. The headers are read and checked first; the pixel rows are
// then read once, as many as the header announces and no more.
#ifndef TINTWELL_TOOLS_SNAP_FORMATS_BMP_READER_H_
#define TINTWELL_TOOLS_SNAP_FORMATS_BMP_READER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "io/input_file.h"

namespace tintwell_tools {

// The file header, the part of the info header read (up to its colour
// masks) and the masks after a 40-byte one: what ParseBmpHeader needs.
constexpr size_t kBmpHeadBytes = 14 + 40 + 16;

struct BmpHeader {
  int width = 0;
  int height = 0;
  bool top_down = false;
  int bytes_per_pixel = 0;        // 3 or 4 as stored
  int byte_of[4] = {0, 1, 2, 3};  // where B, G, R, A sit in a stored pixel
  bool has_alpha = false;
  uint64_t data_offset = 0;
  size_t row_bytes = 0;  // stored, padded to 4 bytes
  // The bytes read with the headers: a stream's pixels may start among
  // them.
  uint8_t head[kBmpHeadBytes] = {};
  size_t head_read = 0;
};

// Parses the headers from the first bytes of a file of `file_bytes` bytes
// (`head` holds min(file_bytes, kBmpHeadBytes) of them) and checks that the
// file holds the rows they announce. On failure returns false with a
// reason fit for an error message. Sides above max_side are refused.
bool ParseBmpHeader(const uint8_t* head, size_t head_bytes, uint64_t file_bytes,
                    int max_side, BmpHeader* header, std::string* error);

// Reads the headers, then the pixels into `bgra` (width x height x 4, top
// row first, alpha 255 where the file has none). A regular file's headers
// are held to its size; a stream's frame grows as its rows arrive.
bool ReadBmpHeader(ByteInput& input, int max_side, BmpHeader* header,
                   std::string* error);
bool ReadBmpPixels(ByteInput& input, const BmpHeader& header,
                   std::vector<uint8_t>* bgra, std::string* error);

// A whole BMP file held in memory, as above.
struct BmpImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgra;
};
bool ParseBmp(const std::vector<uint8_t>& file, int max_side, BmpImage* image,
              std::string* error);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_FORMATS_BMP_READER_H_
