// Reads uncompressed 24- and 32-bit BMP files, the kind snapshot writers and
// image editors produce, into packed top-down pixels.
#ifndef TINTWELL_TOOLS_BMP_READER_H_
#define TINTWELL_TOOLS_BMP_READER_H_

#include <cstdint>
#include <string>
#include <vector>

namespace tintwell_tools {

struct BmpImage {
  int width = 0;
  int height = 0;
  // 3 (B, G, R) or 4 (B, G, R, A); rows contiguous, top row first.
  int channels = 0;
  std::vector<uint8_t> pixels;
};

// Parses a whole BMP file held in memory. On failure returns false with a
// reason fit for an error message. Sides above max_side are refused.
bool ParseBmp(const std::vector<uint8_t>& file, int max_side, BmpImage* image,
              std::string* error);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_BMP_READER_H_
