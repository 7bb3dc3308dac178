// BGRToBGRA and BGRAToBGR: the top-left overlap of two images of any sizes,
// bytes outside it untouched, opaque alpha, null buffers refused; and every
// processor level of the row kernels against the scalar one, against an
// inaccessible page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "packed/repack_rows.h"
#include "support/cpu_reference.h"
#include "support/guarded_buffer.h"
#include "support/sweep.h"
#include "tintwell.h"

namespace {

struct Sizes {
  int32_t dst_width, dst_height, src_width, src_height;
};

// Smaller, larger, equal, zero and negative sizes on either side, with
// widths around the vector steps.
const Sizes kOverlapCases[] = {
    {2, 3, 4, 2},    {37, 5, 19, 3}, {9, 2, 40, 6},    {33, 4, 33, 4},
    {16, 3, 17, 3},  {17, 2, 16, 2}, {8, 2, 7, 3},     {31, 1, 32, 2},
    {100, 3, 64, 4}, {1, 1, 1, 1},   {0, 3, 4, 4},     {4, 0, 4, 4},
    {4, 4, 0, 4},    {4, 4, 4, 0},   {-3, 4, 4, 4},    {4, -1, 4, 4},
    {4, 4, -5, 4},   {4, 4, 4, -2},  {-4, -4, -4, -4},
};

size_t ImageBytes(int32_t width, int32_t height, int bytes_per_pixel) {
  if (width <= 0 || height <= 0) return 0;
  return size_t(width) * size_t(height) * bytes_per_pixel;
}

std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
  return bytes;
}

// Checks every destination byte: copied inside the overlap (with alpha 255
// when widening), the sentinel outside it.
void ExpectOverlapCopy(const Sizes& s, const std::vector<uint8_t>& dst,
                       const std::vector<uint8_t>& before,
                       const std::vector<uint8_t>& src, int dst_bpp,
                       int src_bpp) {
  const int32_t rows = std::min(s.dst_height, s.src_height);
  const int32_t columns = std::min(s.dst_width, s.src_width);
  for (int32_t r = 0; r < std::max(s.dst_height, 0); ++r) {
    for (int32_t c = 0; c < std::max(s.dst_width, 0); ++c) {
      const size_t d = (size_t(r) * s.dst_width + c) * dst_bpp;
      const bool inside = r < rows && c < columns;
      for (int k = 0; k < dst_bpp; ++k) {
        uint8_t expected = before[d + k];
        if (inside) {
          expected = k < 3 ? src[(size_t(r) * s.src_width + c) * src_bpp + k]
                           : uint8_t{255};
        }
        ASSERT_EQ(dst[d + k], expected)
            << "row " << r << " column " << c << " byte " << k;
      }
    }
  }
}

struct Direction {
  const char* name;
  int32_t (*repack)(uint8_t*, int32_t, int32_t, const uint8_t*, int32_t,
                    int32_t);
  int dst_bpp, src_bpp;
};
const Direction kDirections[] = {{"BGRToBGRA", BGRToBGRA, 4, 3},
                                 {"BGRAToBGR", BGRAToBGR, 3, 4}};

TEST(Repack, CopiesTheTopLeftOverlapOnly) {
  uint32_t seed = 1;
  for (const Direction& d : kDirections) {
    for (const Sizes& s : kOverlapCases) {
      SCOPED_TRACE(testing::Message()
                   << d.name << " " << s.dst_width << "x" << s.dst_height
                   << " <- " << s.src_width << "x" << s.src_height);
      // One byte more than each image, to see nothing lands after it.
      const std::vector<uint8_t> src = RandomBytes(
          ImageBytes(s.src_width, s.src_height, d.src_bpp) + 1, seed++);
      std::vector<uint8_t> dst = RandomBytes(
          ImageBytes(s.dst_width, s.dst_height, d.dst_bpp) + 1, seed++);
      // A BGRA destination's own alpha bytes are anything but 255.
      if (d.dst_bpp == 4) {
        for (size_t i = 3; i < dst.size(); i += 4) dst[i] &= 0x7F;
      }
      const std::vector<uint8_t> before = dst;
      EXPECT_EQ(d.repack(dst.data(), s.dst_width, s.dst_height, src.data(),
                         s.src_width, s.src_height),
                1);
      ExpectOverlapCopy(s, dst, before, src, d.dst_bpp, d.src_bpp);
      EXPECT_EQ(dst.back(), before.back());
    }
  }
}

TEST(Repack, SourceAlphaNeverReachesTheOutput) {
  // Two sources differing only in alpha give the same BGR bytes.
  std::vector<uint8_t> opaque = RandomBytes(4 * 37 * 3, 5);
  std::vector<uint8_t> clear = opaque;
  for (size_t i = 3; i < opaque.size(); i += 4) {
    opaque[i] = 255;
    clear[i] = 0;
  }
  std::vector<uint8_t> from_opaque(3 * 37 * 3), from_clear(3 * 37 * 3);
  ASSERT_EQ(BGRAToBGR(from_opaque.data(), 37, 3, opaque.data(), 37, 3), 1);
  ASSERT_EQ(BGRAToBGR(from_clear.data(), 37, 3, clear.data(), 37, 3), 1);
  EXPECT_EQ(from_opaque, from_clear);
}

TEST(Repack, NullBufferIsRefusedOnlyWhenThereIsAnOverlap) {
  std::vector<uint8_t> bgr(4 * 4 * 3, 0x11), bgra(4 * 4 * 4, 0x22);
  const std::vector<uint8_t> bgr_before = bgr, bgra_before = bgra;
  EXPECT_EQ(BGRToBGRA(nullptr, 4, 4, bgr.data(), 4, 4), 0);
  EXPECT_EQ(BGRToBGRA(bgra.data(), 4, 4, nullptr, 4, 4), 0);
  EXPECT_EQ(BGRAToBGR(nullptr, 4, 4, bgra.data(), 4, 4), 0);
  EXPECT_EQ(BGRAToBGR(bgr.data(), 4, 4, nullptr, 4, 4), 0);
  EXPECT_EQ(bgr, bgr_before);
  EXPECT_EQ(bgra, bgra_before);
  // An empty overlap touches no buffer, so null ones are fine.
  EXPECT_EQ(BGRToBGRA(nullptr, 0, 4, nullptr, 4, 4), 1);
  EXPECT_EQ(BGRToBGRA(nullptr, 4, 4, bgr.data(), 4, -1), 1);
  EXPECT_EQ(BGRAToBGR(nullptr, 4, 4, nullptr, 4, 0), 1);
  EXPECT_EQ(BGRAToBGR(bgr.data(), -2, 4, nullptr, 4, 4), 1);
}

std::vector<ptrdiff_t> KernelWidths() {
  std::vector<ptrdiff_t> widths;
  // Every tail of the 16-, 32- and 64-pixel steps after zero and one step.
  for (ptrdiff_t w = 0; w <= 130; ++w) widths.push_back(w);
  for (ptrdiff_t w : {191, 192, 193, 1000, 1366, 1920, 4097}) {
    widths.push_back(w);
  }
  return widths;
}

// Runs `kernel` and the scalar kernel on the same row and compares; the
// source and the destination each end at an inaccessible page.
template <typename RowFn>
void ExpectKernelMatchesScalar(RowFn kernel, RowFn scalar, int src_bpp,
                               int dst_bpp) {
  for (ptrdiff_t width : KernelWidths()) {
    SCOPED_TRACE(testing::Message() << "width " << width);
    const size_t src_bytes = size_t(width) * src_bpp;
    const size_t dst_bytes = size_t(width) * dst_bpp;
    tintwell::testing::GuardedBuffer src(src_bytes), dst(dst_bytes);
    const std::vector<uint8_t> pixels =
        RandomBytes(src_bytes, static_cast<uint32_t>(width));
    std::copy(pixels.begin(), pixels.end(), src.data());
    std::fill(dst.data(), dst.data() + dst_bytes, uint8_t{0x5A});
    std::vector<uint8_t> expected(dst_bytes, 0x5A);
    scalar(pixels.data(), expected.data(), width);
    kernel(src.data(), dst.data(), width);
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), dst.data()));
  }
}

// Each level, by name, against the baseline kernels; skipped with a message
// where the processor cannot run it or the level has no rows of its own.
class RepackLevel : public ::testing::TestWithParam<tintwell::ProcessorLevel> {
};

TEST_P(RepackLevel, MatchesBaselineWithinTheRow) {
  const tintwell::RepackRows* rows = tintwell::RepackRowsForLevel(GetParam());
  const char* name = tintwell::ProcessorLevelName(GetParam());
  if (rows == nullptr && tintwell::LevelRunsHere(GetParam())) {
    GTEST_SKIP() << name << " has no repacking rows of its own: the best"
                 << " level below it repacks";
  }
  if (rows == nullptr) {
    ASSERT_FALSE(tintwell::testing::CompilerSaysLevelRuns(GetParam()))
        << name << " runs here by the compiler's feature query, but the"
        << " library did not detect it";
    GTEST_SKIP() << name << " not supported here";
  }
  const tintwell::RepackRows& baseline =
      *tintwell::RepackRowsForLevel(tintwell::ProcessorLevel::kBaseline);
  ExpectKernelMatchesScalar(rows->bgr_to_bgra, baseline.bgr_to_bgra, 3, 4);
  ExpectKernelMatchesScalar(rows->bgra_to_bgr, baseline.bgra_to_bgr, 4, 3);
}

std::vector<tintwell::ProcessorLevel> AllLevels() {
  std::vector<tintwell::ProcessorLevel> levels;
  for (int l = 0; l < tintwell::kProcessorLevelCount; ++l) {
    levels.push_back(static_cast<tintwell::ProcessorLevel>(l));
  }
  return levels;
}

// Unforced, the exports repack with the processor's best level.
TEST(RepackRows, ActiveLevelIsTheBestRunnable) {
  int highest = 0;
  for (int level = 0; level < tintwell::kProcessorLevelCount; ++level) {
    if (tintwell::RepackRowsForLevel(
            static_cast<tintwell::ProcessorLevel>(level)) != nullptr) {
      highest = level;
    }
  }
  EXPECT_EQ(static_cast<int>(tintwell::ActiveRepackRows().level), highest);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, RepackLevel, ::testing::ValuesIn(AllLevels()),
    [](const ::testing::TestParamInfo<tintwell::ProcessorLevel>& info) {
      return tintwell::testing::LevelTestName(info.param);
    });

}  // namespace
