// The snapshot tool's BMP reader on files it must refuse without reading
// outside them, and on the header kinds image editors write.
#include "formats/bmp_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using tintwell_tools::BmpImage;
using tintwell_tools::ParseBmp;

struct BmpLayout {
  int32_t width = 2;
  int32_t height = 2;
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t info_bytes = 40;
  std::vector<uint32_t> masks;                 // written after a 40-byte header
  uint32_t masks_in_header[4] = {0, 0, 0, 0};  // R, G, B, A at 40..55
                                               // (A from 56-byte headers)
};

void Put32(std::vector<uint8_t>* f, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*f)[at + i] = static_cast<uint8_t>(v >> 8 * i);
}

// 32-bit pixels with bit-field masks R, G, B, A in a header of info_bytes
// (A is written from 56-byte headers on).
BmpLayout BitFields(uint32_t info_bytes, uint32_t r, uint32_t g, uint32_t b,
                    uint32_t a = 0) {
  BmpLayout layout;
  layout.bits = 32;
  layout.compression = 3;
  layout.info_bytes = info_bytes;
  layout.masks_in_header[0] = r;
  layout.masks_in_header[1] = g;
  layout.masks_in_header[2] = b;
  layout.masks_in_header[3] = a;
  return layout;
}

// A well-formed file of the given layout, pixel bytes numbered 0, 1, 2, ... in
// file order (rows padded to 4 bytes).
std::vector<uint8_t> MakeBmp(const BmpLayout& s) {
  const int64_t rows = s.height < 0 ? -int64_t{s.height} : s.height;
  const size_t row_bytes =
      (static_cast<size_t>(s.width) * s.bits / 8 + 3) / 4 * 4;
  const size_t offset = 14 + s.info_bytes + 4 * s.masks.size();
  std::vector<uint8_t> f(offset + row_bytes * static_cast<size_t>(rows));
  f[0] = 'B';
  f[1] = 'M';
  Put32(&f, 2, static_cast<uint32_t>(f.size()));
  Put32(&f, 10, static_cast<uint32_t>(offset));
  Put32(&f, 14, s.info_bytes);
  Put32(&f, 18, static_cast<uint32_t>(s.width));
  Put32(&f, 22, static_cast<uint32_t>(s.height));
  f[26] = 1;
  f[28] = static_cast<uint8_t>(s.bits);
  Put32(&f, 30, s.compression);
  const int header_masks = s.info_bytes >= 56 ? 4 : s.info_bytes >= 52 ? 3 : 0;
  for (int i = 0; i < header_masks; ++i) {
    Put32(&f, 54 + 4 * i, s.masks_in_header[i]);
  }
  for (size_t i = 0; i < s.masks.size(); ++i) {
    Put32(&f, 54 + 4 * i, s.masks[i]);
  }
  for (size_t i = offset; i < f.size(); ++i) {
    f[i] = static_cast<uint8_t>(i - offset);
  }
  return f;
}

TEST(BmpReader, RefusesMalformedAndUnsupportedFiles) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* message;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "not a BMP"});
  cases.push_back({"other signature", MakeBmp({}), "not a BMP"});
  cases.back().file[0] = 'P';
  cases.push_back({"core header", MakeBmp({}), "unsupported kind"});
  Put32(&cases.back().file, 14, 12);
  cases.push_back(
      {"header longer than the file", MakeBmp({}), "unsupported kind"});
  Put32(&cases.back().file, 14, 4000);
  BmpLayout bits16;
  bits16.bits = 16;
  cases.push_back({"16-bit", MakeBmp(bits16), "16 bits per pixel"});
  BmpLayout rle;
  rle.compression = 1;
  cases.push_back({"compressed", MakeBmp(rle), "compressed"});
  BmpLayout zero_width;
  zero_width.width = 0;
  cases.push_back({"width 0", MakeBmp(zero_width), "each side must be"});
  cases.push_back({"height INT32_MIN", MakeBmp({}), "each side must be"});
  Put32(&cases.back().file, 22, 0x80000000u);
  BmpLayout huge;
  huge.width = 100000;
  huge.height = 1;
  cases.push_back({"too wide", MakeBmp(huge), "each side must be"});
  cases.push_back({"rows past the end", MakeBmp({}), "truncated"});
  cases.back().file.resize(cases.back().file.size() - 1);
  cases.push_back({"pixel offset past the end", MakeBmp({}), "truncated"});
  Put32(&cases.back().file, 10, 0xFFFFFFF0u);
  BmpLayout odd_masks;
  odd_masks.bits = 32;
  odd_masks.compression = 3;
  odd_masks.masks = {0xF800, 0x07E0, 0x001F};
  cases.push_back({"masks of 5-6-5 bits", MakeBmp(odd_masks), "colour masks"});
  BmpLayout same_masks;
  same_masks.bits = 32;
  same_masks.compression = 3;
  same_masks.masks = {0xFF, 0xFF, 0xFF00};
  cases.push_back(
      {"two channels in one byte", MakeBmp(same_masks), "colour masks"});
  BmpLayout masks24;
  masks24.compression = 3;
  cases.push_back({"masks on 24-bit", MakeBmp(masks24), "24-bit"});
  // V3 header: R, G, B whole bytes, A one bit.
  const BmpLayout half_byte_alpha =
      BitFields(56, 0x00FF0000, 0x0000FF00, 0x000000FF, 0x80000000);
  cases.push_back(
      {"alpha mask of one bit", MakeBmp(half_byte_alpha), "colour masks"});
  // Pixel data that would start inside the headers: their bytes would be
  // read as pixels.
  for (uint32_t offset : {0u, 2u, 53u}) {
    cases.push_back({"pixel offset inside the headers", MakeBmp({}),
                     "points inside its headers"});
    Put32(&cases.back().file, 10, offset);
  }
  BmpLayout rgb_masks;
  rgb_masks.bits = 32;
  rgb_masks.compression = 3;
  rgb_masks.masks = {0xFF0000, 0xFF00, 0xFF};
  cases.push_back({"pixel offset inside the masks", MakeBmp(rgb_masks),
                   "points inside its headers"});
  Put32(&cases.back().file, 10, 14 + 40 + 8);
  cases.push_back({"masks cut off", MakeBmp(same_masks), "colour masks"});
  cases.back().file.resize(14 + 40 + 8);
  cases.back().message = "truncated in its colour masks";

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BmpImage image;
    std::string error;
    EXPECT_FALSE(ParseBmp(c.file, 16384, &image, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(BmpReader, ReadsRowsInOrderWhateverTheHeader) {
  struct Case {
    const char* what;
    BmpLayout layout;
    // B, G, R, A of the top row's first pixel, then of the bottom row's.
    std::vector<uint8_t> top_left, bottom_left;
  };
  BmpLayout bottom_up24;  // rows of 6 bytes padded to 8: file rows at 0 and 8
  BmpLayout top_down32;
  top_down32.bits = 32;
  top_down32.height = -2;
  // 124-byte header, masks R, G, B, A in bytes 0..3.
  const BmpLayout v5_rgba =
      BitFields(124, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
  // 52-byte header, masks R, G, B in bytes 2, 1, 0.
  const BmpLayout v2_rgb = BitFields(52, 0x00FF0000, 0x0000FF00, 0x000000FF);
  const Case cases[] = {
      {"24-bit bottom-up", bottom_up24, {8, 9, 10, 255}, {0, 1, 2, 255}},
      {"32-bit top-down, no alpha",
       top_down32,
       {0, 1, 2, 255},
       {8, 9, 10, 255}},
      {"32-bit bottom-up V5 with masks", v5_rgba, {10, 9, 8, 11}, {2, 1, 0, 3}},
      {"32-bit bottom-up V2 with masks",
       v2_rgb,
       {8, 9, 10, 255},
       {0, 1, 2, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BmpImage image;
    std::string error;
    ASSERT_TRUE(ParseBmp(MakeBmp(c.layout), 16384, &image, &error)) << error;
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    ASSERT_EQ(image.bgra.size(), 16u);
    const size_t row = 2 * 4;
    EXPECT_EQ(std::vector<uint8_t>(image.bgra.begin(), image.bgra.begin() + 4),
              c.top_left);
    EXPECT_EQ(std::vector<uint8_t>(image.bgra.begin() + row,
                                   image.bgra.begin() + row + 4),
              c.bottom_left);
  }
}

}  // namespace
