// tintwell-snap's BMP reader on any bytes: the whole-file parse and the
// reader over a file must agree, read only what the header allows, and
// refuse with a message what they do not read.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "formats/bmp_reader.h"
#include "formats/frame_layout.h"
#include "snap_fuzz_input.h"

using namespace tintwell_tools;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  BmpImage image;
  std::string error;
  const bool parsed = ParseBmp(file, kMaxSide, &image, &error);
  if (!parsed && error.empty()) __builtin_trap();

  // The same bytes as a file read in pieces.
  tintwell_fuzz::MemoryInput input(file, /*split_seed=*/size);
  BmpHeader header;
  std::string read_error;
  std::vector<uint8_t> bgra;
  const bool read = ReadBmpHeader(input, kMaxSide, &header, &read_error) &&
                    ReadBmpPixels(input, header, &bgra, &read_error);
  if (read != parsed) __builtin_trap();
  if (!parsed) return 0;
  if (image.bgra.size() != size_t(image.width) * image.height * 4 ||
      bgra != image.bgra) {
    __builtin_trap();
  }
  // No more than the headers and the rows they announce were read.
  const uint64_t end =
      header.data_offset + uint64_t{header.row_bytes} * header.height;
  if (input.furthest() > std::max<uint64_t>(end, kBmpHeadBytes)) {
    __builtin_trap();
  }
  return 0;
}
