// YUV420ToBGRA on the single-call path: every (Y, U, V) triple of every
// colour matrix on every libyuv processor path against the formula, odd
// sizes, strides, negative heights, selectors and refusals. (The first-use
// initialization is in first_call/.)
#include <gtest/gtest.h>
#include <libyuv/cpu_id.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "support/planar_frame.h"
#include "support/reference.h"
#include "tintwell.h"

namespace {

using tintwell::testing::PlanarFrame;

// Expected BGRA bytes of a whole frame, pixel by pixel from the formula.
std::vector<uint8_t> ExpectedBGRA(const PlanarFrame& f, int matrix) {
  std::vector<uint8_t> out(static_cast<size_t>(f.width) * f.height * 4);
  for (int r = 0; r < f.height; ++r) {
    for (int x = 0; x < f.width; ++x) {
      const auto px = tintwell::reference::DecodeBGRA(matrix, f.Y(x, r),
                                                      f.U(x, r), f.V(x, r));
      std::memcpy(&out[(static_cast<size_t>(r) * f.width + x) * 4], px.data(),
                  4);
    }
  }
  return out;
}

int32_t Decode(const PlanarFrame& f, uint8_t* dst, int height, int matrix) {
  return YUV420ToBGRA(dst, f.width, height, f.y.data(), f.y_stride, f.u.data(),
                      f.uv_stride, f.v.data(), f.uv_stride, matrix);
}

// libyuv processor paths, each as the feature mask that leaves it the best
// one (kCpuInitialized alone leaves the portable C rows), and the feature
// the processor needs for the path to exist.
struct CpuPath {
  const char* name;
  int mask;
  int needs;
};

#if defined(__aarch64__) || defined(_M_ARM64)
const CpuPath kCpuPaths[] = {
    {"C", libyuv::kCpuInitialized, 0},
    {"NEON", libyuv::kCpuInitialized | libyuv::kCpuHasARM | libyuv::kCpuHasNEON,
     libyuv::kCpuHasNEON},
    {"all", -1, 0},
};
#else
constexpr int kSse =
    libyuv::kCpuHasX86 | libyuv::kCpuHasSSE2 | libyuv::kCpuHasSSSE3;
constexpr int kAvx2 = kSse | libyuv::kCpuHasSSE41 | libyuv::kCpuHasSSE42 |
                      libyuv::kCpuHasAVX | libyuv::kCpuHasAVX2 |
                      libyuv::kCpuHasERMS | libyuv::kCpuHasFMA3 |
                      libyuv::kCpuHasF16C;
// libyuv compiles its AVX-512 rows only when built with clang; a build
// without them runs its AVX2 rows here.
constexpr int kAvx512 = libyuv::kCpuHasAVX512BW | libyuv::kCpuHasAVX512VL;
const CpuPath kCpuPaths[] = {
    {"C", libyuv::kCpuInitialized, 0},
    {"SSSE3", libyuv::kCpuInitialized | kSse, libyuv::kCpuHasSSSE3},
    {"AVX2", libyuv::kCpuInitialized | kAvx2, libyuv::kCpuHasAVX2},
    {"AVX512", libyuv::kCpuInitialized | kAvx2 | kAvx512, kAvx512},
    {"all", -1, 0},
};
#endif

// Gives libyuv back its own choice of path whatever a test did.
struct CpuMaskGuard {
  ~CpuMaskGuard() {
    libyuv::MaskCpuFlags(-1);
    libyuv::MaskCpuFlags(0);
  }
};

// Every triple, in 256 frames of 512 x 128 (one per U value): chroma column
// i carries V = i, and the four pixels of block row j carry Y = 4j .. 4j+3.
// 512 columns let every vector width run full steps.
TEST(YUV420ToBGRA, EveryTripleOfEverySetOnEveryPathMatchesFormula) {
  constexpr int kWidth = 512, kHeight = 128;
  PlanarFrame f(kWidth, kHeight);
  for (int r = 0; r < kHeight; ++r) {
    for (int x = 0; x < kWidth; ++x) {
      f.y[static_cast<size_t>(r) * kWidth + x] =
          static_cast<uint8_t>(4 * (r / 2) + 2 * (r % 2) + x % 2);
    }
  }
  for (int j = 0; j < f.chroma_height; ++j) {
    for (int i = 0; i < f.chroma_width; ++i) f.v[j * f.uv_stride + i] = i;
  }
#if defined(__SANITIZE_THREAD__)
  constexpr int kUStep = 15;  // a sample of U values: TSan is slow
#else
  constexpr int kUStep = 1;
#endif

  CpuMaskGuard guard;
  const int available = libyuv::MaskCpuFlags(-1);
  std::vector<uint8_t> got(static_cast<size_t>(kWidth) * kHeight * 4);
  for (int matrix = 0; matrix < 4; ++matrix) {
    long long mismatches[std::size(kCpuPaths)] = {};
    std::vector<int> u_values;
    for (int uval = 0; uval < 255; uval += kUStep) u_values.push_back(uval);
    u_values.push_back(255);
    for (const int uval : u_values) {
      std::fill(f.u.begin(), f.u.end(), static_cast<uint8_t>(uval));
      const std::vector<uint8_t> want = ExpectedBGRA(f, matrix);
      for (size_t p = 0; p < std::size(kCpuPaths); ++p) {
        if ((available & kCpuPaths[p].needs) != kCpuPaths[p].needs) continue;
        libyuv::MaskCpuFlags(kCpuPaths[p].mask);
        std::fill(got.begin(), got.end(), 0);
        ASSERT_EQ(Decode(f, got.data(), kHeight, matrix), 1);
        for (size_t px = 0; px < got.size(); px += 4) {
          if (std::memcmp(&got[px], &want[px], 4) != 0) ++mismatches[p];
        }
      }
    }
    for (size_t p = 0; p < std::size(kCpuPaths); ++p) {
      const bool ran = (available & kCpuPaths[p].needs) == kCpuPaths[p].needs;
      std::printf("selector %d, path %-5s: %s%lld mismatches\n", matrix,
                  kCpuPaths[p].name, ran ? "" : "(not on this CPU) ",
                  mismatches[p]);
      EXPECT_EQ(mismatches[p], 0)
          << "selector " << matrix << " path " << kCpuPaths[p].name;
    }
  }
}

TEST(YUV420ToBGRA, UniformFramesGiveTheEdgeValues) {
  struct Case {
    int matrix;
    uint8_t y, u, v;
    std::array<uint8_t, 4> bgra;
  };
  const Case cases[] = {
      {0, 16, 128, 128, {0, 0, 0, 255}},
      {2, 16, 128, 128, {0, 0, 0, 255}},
      {1, 0, 128, 128, {0, 0, 0, 255}},
      {3, 0, 128, 128, {0, 0, 0, 255}},
      {0, 235, 128, 128, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    PlanarFrame f(4, 2);
    std::fill(f.y.begin(), f.y.end(), c.y);
    std::fill(f.u.begin(), f.u.end(), c.u);
    std::fill(f.v.begin(), f.v.end(), c.v);
    std::vector<uint8_t> got(4 * 2 * 4, 7);
    ASSERT_EQ(Decode(f, got.data(), 2, c.matrix), 1);
    for (size_t px = 0; px < got.size(); px += 4) {
      EXPECT_EQ(std::memcmp(&got[px], c.bgra.data(), 4), 0)
          << "selector " << c.matrix << " Y " << int(c.y);
    }
  }
}

// Odd sizes are converted to the last column and row, taking chroma sample
// (width - 1) / 2 and chroma row (height - 1) / 2; padded plane rows are
// read only up to the frame's width; nothing past the destination is
// written.
TEST(YUV420ToBGRA, OddSizesAndPaddedStridesConvertEveryPixel) {
  struct Case {
    int width, height, y_stride, uv_stride;
  };
  const Case cases[] = {
      {1, 1, 0, 0},   {3, 1, 0, 0},    {1, 3, 0, 0},     {5, 3, 0, 0},
      {17, 5, 0, 0},  {33, 7, 0, 0},   {63, 9, 0, 0},    {65, 2, 0, 0},
      {130, 4, 0, 0}, {31, 5, 40, 24}, {64, 6, 100, 50}, {129, 3, 256, 128},
  };
  uint32_t seed = 1;
  for (const Case& c : cases) {
    PlanarFrame f(c.width, c.height, c.y_stride, c.uv_stride);
    f.FillRandom(seed++);
    for (int matrix = 0; matrix < 4; ++matrix) {
      const size_t size = static_cast<size_t>(c.width) * c.height * 4;
      std::vector<uint8_t> got(size + 64, 0xAB);
      ASSERT_EQ(Decode(f, got.data(), c.height, matrix), 1);
      const std::vector<uint8_t> want = ExpectedBGRA(f, matrix);
      EXPECT_TRUE(std::equal(want.begin(), want.end(), got.begin()))
          << c.width << "x" << c.height << " selector " << matrix;
      for (size_t i = size; i < got.size(); ++i) {
        ASSERT_EQ(got[i], 0xAB) << c.width << "x" << c.height;
      }
    }
  }
}

TEST(YUV420ToBGRA, NegativeHeightWritesTheRowsBottomUp) {
  for (const int height : {1, 2, 5, 6}) {
    PlanarFrame f(37, height);
    f.FillRandom(100 + height);
    const size_t pitch = 37 * 4;
    std::vector<uint8_t> top_down(pitch * height), bottom_up(pitch * height);
    ASSERT_EQ(Decode(f, top_down.data(), height, 0), 1);
    ASSERT_EQ(Decode(f, bottom_up.data(), -height, 0), 1);
    for (int r = 0; r < height; ++r) {
      EXPECT_EQ(std::memcmp(&bottom_up[r * pitch],
                            &top_down[(height - 1 - r) * pitch], pitch),
                0)
          << "height " << height << " row " << r;
    }
  }
}

TEST(YUV420ToBGRA, SelectorsOutsideTheFourDecodeAsBT601) {
  PlanarFrame f(66, 6);
  f.FillRandom(7);
  std::vector<uint8_t> bt601(66 * 6 * 4);
  ASSERT_EQ(Decode(f, bt601.data(), 6, 2), 1);
  for (const int matrix : {-1, 9, 4, INT_MIN, INT_MAX}) {
    std::vector<uint8_t> got(bt601.size());
    ASSERT_EQ(Decode(f, got.data(), 6, matrix), 1);
    EXPECT_EQ(got, bt601) << "selector " << matrix;
  }
}

// Calls that cannot convert return 0 and leave the destination alone.
TEST(YUV420ToBGRA, RefusedCallsReturnZeroAndWriteNothing) {
  PlanarFrame f(8, 4);
  f.FillRandom(3);
  const uint8_t* y = f.y.data();
  const uint8_t* u = f.u.data();
  const uint8_t* v = f.v.data();
  struct Case {
    const char* what;
    bool null_dst;
    int width, height;
    const uint8_t *y, *u, *v;
    int y_stride, u_stride, v_stride;
  };
  const Case cases[] = {
      {"null destination", true, 8, 4, y, u, v, 8, 4, 4},
      {"width 0", false, 0, 4, y, u, v, 8, 4, 4},
      {"negative width", false, -8, 4, y, u, v, 8, 4, 4},
      {"height 0", false, 8, 0, y, u, v, 8, 4, 4},
      {"null Y", false, 8, 4, nullptr, u, v, 8, 4, 4},
      {"null U", false, 8, 4, y, nullptr, v, 8, 4, 4},
      {"null V", false, 8, 4, y, u, nullptr, 8, 4, 4},
      {"Y stride -1", false, 8, 4, y, u, v, -1, 4, 4},
      {"U stride -1", false, 8, 4, y, u, v, 8, -1, 4},
      {"V stride -1", false, 8, 4, y, u, v, 8, 4, -1},
      // width * 4 does not fit 32 bits: no stride exists for the rows.
      {"pitch overflow", false, INT_MAX / 4 + 1, 2, y, u, v, 8, 4, 4},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> dst(8 * 4 * 4, 0x5A);
    EXPECT_EQ(
        YUV420ToBGRA(c.null_dst ? nullptr : dst.data(), c.width, c.height, c.y,
                     c.y_stride, c.u, c.u_stride, c.v, c.v_stride, 0),
        0)
        << c.what;
    EXPECT_EQ(dst, std::vector<uint8_t>(dst.size(), 0x5A)) << c.what;
  }
}

// Stride 0 is accepted: every row reads the same plane row.
TEST(YUV420ToBGRA, ZeroStridesRepeatTheFirstRow) {
  PlanarFrame f(10, 1);
  f.FillRandom(11);
  std::vector<uint8_t> one_row(10 * 4), four_rows(10 * 4 * 4);
  ASSERT_EQ(Decode(f, one_row.data(), 1, 1), 1);
  ASSERT_EQ(YUV420ToBGRA(four_rows.data(), 10, 4, f.y.data(), 0, f.u.data(), 0,
                         f.v.data(), 0, 1),
            1);
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(std::memcmp(&four_rows[r * 40], one_row.data(), 40), 0);
  }
}

}  // namespace
