// Arguments at the edges of what the exports accept: sizes at the ends of
// the integer range, strides that make rows share bytes.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "support/band_converter_calls.h"
#include "support/guarded_buffer.h"
#include "tintwell.h"

namespace {

using tintwell::testing::CheckedSliceBGRAToYUV420;
using tintwell::testing::GuardedBuffer;

// libyuv flips a negative height into |height| rows; INT32_MIN has no
// magnitude, and handed on it made libyuv's row loop run through memory.
// Every buffer ends at an inaccessible page, so such a run faults at once.
TEST(HostileArguments, DecodeToBGRAWithMostNegativeHeightIsRefused) {
  struct Case {
    const char* what;
    int width;
  };
  const Case cases[] = {
      {"single call", 8},
      {"banded width", 1920},
  };
  for (const Case& c : cases) {
    const size_t row_bytes = static_cast<size_t>(c.width) * 4;
    GuardedBuffer dst(row_bytes * 2);
    GuardedBuffer y(static_cast<size_t>(c.width) * 2);
    GuardedBuffer u(static_cast<size_t>(c.width) / 2);
    GuardedBuffer v(static_cast<size_t>(c.width) / 2);
    std::memset(dst.data(), 0x5A, dst.size());
    for (const GuardedBuffer* p : {&y, &u, &v}) {
      std::memset(p->data(), 0x80, p->size());
    }
    for (const int selector : {0, 1, 2, 3}) {
      EXPECT_EQ(
          YUV420ToBGRA(dst.data(), c.width, INT_MIN, y.data(), c.width,
                       u.data(), c.width / 2, v.data(), c.width / 2, selector),
          0)
          << c.what << " selector " << selector;
    }
    for (size_t i = 0; i < dst.size(); ++i) {
      ASSERT_EQ(dst.data()[i], 0x5A) << c.what << " byte " << i;
    }
  }
}

// A zero or short plane stride makes the encoder's rows share bytes: one
// call writes them in row order, so the last row's values stay. A large
// frame must give that same result instead of whatever its bands, writing
// the shared bytes at the same time, happened to leave.
TEST(HostileArguments, LargeEncodeWithOverlappingPlaneRowsEqualsOneCall) {
  constexpr int kW = 1920, kH = 16, kRepeats = 20;
  struct Case {
    const char* what;
    int y_stride, u_stride, v_stride;
  };
  const Case cases[] = {
      {"zero strides", 0, 0, 0},
      {"short Y stride", 5, kW / 2, kW / 2},
      {"short chroma strides", kW, 3, 3},
      {"short U stride only", kW, 3, kW / 2},
      {"short V stride only", kW, kW / 2, 3},
  };
  std::vector<uint8_t> src(static_cast<size_t>(kW) * kH * 4);
  std::mt19937 rng(7);
  for (uint8_t& b : src) b = static_cast<uint8_t>(rng() >> 24);
  auto plane_bytes = [](int rows, int stride, int row_bytes) {
    return static_cast<size_t>(rows - 1) * stride + row_bytes;
  };
  for (const Case& c : cases) {
    const size_t y_bytes = plane_bytes(kH, c.y_stride, kW);
    const size_t u_bytes = plane_bytes(kH / 2, c.u_stride, kW / 2);
    const size_t v_bytes = plane_bytes(kH / 2, c.v_stride, kW / 2);
    std::vector<uint8_t> y(y_bytes), u(u_bytes), v(v_bytes);
    ASSERT_EQ(
        CheckedSliceBGRAToYUV420(y.data(), c.y_stride, u.data(), c.u_stride,
                                 v.data(), c.v_stride, src.data(), kW, kH, 0),
        1);
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
      std::vector<uint8_t> large_y(y_bytes), large_u(u_bytes), large_v(v_bytes);
      ASSERT_EQ(
          BGRAToYUV420(large_y.data(), c.y_stride, large_u.data(), c.u_stride,
                       large_v.data(), c.v_stride, src.data(), kW, kH, 0),
          1);
      ASSERT_TRUE(large_y == y && large_u == u && large_v == v)
          << c.what << ", repeat " << repeat;
    }
  }
}

}  // namespace
