// Arguments at the ends of the integer ranges that once reached a converter
// unrefused. Each buffer ends at an inaccessible page, so a call that runs
// past what it may touch faults instead of passing by luck.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>

#include "support/guarded_buffer.h"
#include "tintwell.h"

namespace {

using tintwell::testing::GuardedBuffer;

// libyuv flips a negative height into |height| rows; INT32_MIN has no
// magnitude, and handed on it made libyuv's row loop run through memory.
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
      EXPECT_EQ(YUV420ToBGRA(dst.data(), c.width, INT_MIN, y.data(), c.width,
                             u.data(), c.width / 2, v.data(), c.width / 2,
                             selector),
                0)
          << c.what << " selector " << selector;
    }
    for (size_t i = 0; i < dst.size(); ++i) {
      ASSERT_EQ(dst.data()[i], 0x5A) << c.what << " byte " << i;
    }
  }
}

}  // namespace
