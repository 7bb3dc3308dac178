// Every processor level of the primitives against the baseline kernels:
// exhaustive over the decoder's Y, U, V triples and the encoders' colours and
// block sums, random frames of every tail length through the public
// primitives, and rows placed against protected pages so that any read or
// write outside the caller's bytes faults.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "primitives/dispatch.h"
#include "primitives/primitives.h"
#include "support/cpu_reference.h"
#include "support/guarded_buffer.h"
#include "support/sweep.h"

namespace tintwell {
namespace {

// Under ThreadSanitizer the exhaustive sweeps take a spread-out sample; the
// optimized build runs them in full.
constexpr int kSweepStride = testing::SweepStep(17);
// The encoder sweeps run the slow baseline on 2^16 to 2^20 blocks per step.
constexpr int kEncoderSweepStride = testing::SweepStep(64);

const char* LevelName(ProcessorLevel level) {
  return ProcessorLevelName(level);
}

// Each test runs once per vector level, named after it, and is skipped (with
// a message) where the processor cannot run that level. The chosen level is
// restored afterwards.
class VectorLevel : public ::testing::TestWithParam<ProcessorLevel> {
 protected:
  void SetUp() override {
    saved_ = ChosenLevel();
    table_ = PrimitivesForLevel(GetParam());
    if (table_ == nullptr) {
      ASSERT_FALSE(testing::CompilerSaysLevelRuns(GetParam()))
          << LevelName(GetParam()) << " runs here by the compiler's feature "
          << "query, but the library did not detect it";
      GTEST_SKIP() << LevelName(GetParam()) << " not supported here";
    }
  }
  void TearDown() override { testing::ForceProcessorLevel(saved_); }
  const PrimitiveTable& Table() const { return *table_; }

 private:
  ProcessorLevel saved_ = ProcessorLevel::kBaseline;
  const PrimitiveTable* table_ = nullptr;
};

std::vector<ProcessorLevel> VectorLevels() {
  std::vector<ProcessorLevel> levels;
  for (int l = 1; l < kProcessorLevelCount; ++l) {
    levels.push_back(static_cast<ProcessorLevel>(l));
  }
  return levels;
}

// A target with the baseline alone has no vector level to instantiate.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(VectorLevel);
INSTANTIATE_TEST_SUITE_P(
    Levels, VectorLevel, ::testing::ValuesIn(VectorLevels()),
    [](const ::testing::TestParamInfo<ProcessorLevel>& info) {
      return testing::LevelTestName(info.param);
    });

const PrimitiveTable& Baseline() {
  return *PrimitivesForLevel(ProcessorLevel::kBaseline);
}

struct EncoderKernel {
  const char* name;
  EncodeRowFn PrimitiveTable::*row;
  PrimitiveStatus (*frame)(const uint8_t*, int32_t, uint8_t* const[3],
                           const int32_t[3], ImageSize);
};
const EncoderKernel kEncoders[] = {
    {"BT709", &PrimitiveTable::encode_bt709, EncodeBT709},
    {"BT709Full", &PrimitiveTable::encode_bt709_full, EncodeBT709Full},
    {"BT601", &PrimitiveTable::encode_bt601, EncodeBT601},
    {"BT601Full", &PrimitiveTable::encode_bt601_full, EncodeBT601Full},
};

// Both decoders of a level: the ordinary one and the one with streaming
// stores that the plane driver takes for large frames.
struct DecoderKernel {
  const char* name;
  DecodeRowFn PrimitiveTable::*row;
};
const DecoderKernel kDecoders[] = {
    {"ordinary", &PrimitiveTable::decode_bt601_to_bgr},
    {"streaming", &PrimitiveTable::decode_bt601_to_bgr_streaming},
};

// Index of the first differing byte, or -1.
ptrdiff_t FirstDifference(const std::vector<uint8_t>& a,
                          const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return static_cast<ptrdiff_t>(i);
  }
  return -1;
}

// Output rows of one encoder row-pair call.
struct EncodedRows {
  std::vector<uint8_t> y0, y1, u, v;
  explicit EncodedRows(int pairs)
      : y0(2 * pairs), y1(2 * pairs), u(pairs), v(pairs) {}
  bool operator==(const EncodedRows& o) const {
    return y0 == o.y0 && y1 == o.y1 && u == o.u && v == o.v;
  }
};

EncodedRows EncodeRows(EncodeRowFn fn, const std::vector<uint8_t>& row0,
                       const std::vector<uint8_t>& row1) {
  const int pairs = static_cast<int>(row0.size() / 8);
  EncodedRows out(pairs);
  fn(row0.data(), row1.data(), out.y0.data(), out.y1.data(), out.u.data(),
     out.v.data(), pairs);
  return out;
}

// Reports the first differing block of two encodings of (row0, row1).
std::string DescribeEncodeMismatch(const EncodedRows& want,
                                   const EncodedRows& got,
                                   const std::vector<uint8_t>& row0,
                                   const std::vector<uint8_t>& row1) {
  const size_t pairs = want.u.size();
  for (size_t i = 0; i < pairs; ++i) {
    const bool same = want.y0[2 * i] == got.y0[2 * i] &&
                      want.y0[2 * i + 1] == got.y0[2 * i + 1] &&
                      want.y1[2 * i] == got.y1[2 * i] &&
                      want.y1[2 * i + 1] == got.y1[2 * i + 1] &&
                      want.u[i] == got.u[i] && want.v[i] == got.v[i];
    if (same) continue;
    char text[256];
    const uint8_t* a = &row0[8 * i];
    const uint8_t* b = &row1[8 * i];
    std::snprintf(
        text, sizeof text,
        "block %zu BGR (%d,%d,%d) (%d,%d,%d) / (%d,%d,%d) (%d,%d,%d): "
        "Y %d %d %d %d U %d V %d, baseline Y %d %d %d %d U %d V %d",
        i, a[0], a[1], a[2], a[4], a[5], a[6], b[0], b[1], b[2], b[4], b[5],
        b[6], got.y0[2 * i], got.y0[2 * i + 1], got.y1[2 * i],
        got.y1[2 * i + 1], got.u[i], got.v[i], want.y0[2 * i],
        want.y0[2 * i + 1], want.y1[2 * i], want.y1[2 * i + 1], want.u[i],
        want.v[i]);
    return text;
  }
  return "no difference";
}

// Every encoder of table `t` against the baseline on one row pair.
::testing::AssertionResult EncodersMatchBaseline(
    const PrimitiveTable& t, const std::vector<uint8_t>& row0,
    const std::vector<uint8_t>& row1) {
  for (const EncoderKernel& e : kEncoders) {
    const EncodedRows want = EncodeRows(Baseline().*e.row, row0, row1);
    const EncodedRows got = EncodeRows(t.*e.row, row0, row1);
    if (!(want == got)) {
      return ::testing::AssertionFailure()
             << e.name << " " << LevelName(t.level) << ": "
             << DescribeEncodeMismatch(want, got, row0, row1);
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_P(VectorLevel, DecoderMatchesBaselineForEveryYuvTriple) {
  // One row pair per V value: pair i has U = i / 128 and, in the first row,
  // the Y values 2 (i % 128) and 2 (i % 128) + 1, so each row holds all
  // (Y, U); the second row has 255 - Y.
  constexpr int kPairs = 256 * 128;
  std::vector<uint8_t> y[2] = {std::vector<uint8_t>(2 * kPairs),
                               std::vector<uint8_t>(2 * kPairs)};
  std::vector<uint8_t> u(kPairs), v(kPairs);
  for (int i = 0; i < kPairs; ++i) {
    u[i] = static_cast<uint8_t>(i / 128);
    for (int x = 0; x < 2; ++x) {
      y[0][2 * i + x] = static_cast<uint8_t>(2 * (i % 128) + x);
      y[1][2 * i + x] = static_cast<uint8_t>(255 - y[0][2 * i + x]);
    }
  }
  std::vector<uint8_t> want[2] = {std::vector<uint8_t>(6 * kPairs),
                                  std::vector<uint8_t>(6 * kPairs)};
  std::vector<uint8_t> got[2] = {want[0], want[1]};
  for (int vv = 0; vv < 256; vv += kSweepStride) {
    std::memset(v.data(), vv, v.size());
    Baseline().decode_bt601_to_bgr(y[0].data(), y[1].data(), u.data(), v.data(),
                                   want[0].data(), want[1].data(), kPairs);
    for (const DecoderKernel& d : kDecoders) {
      (Table().*d.row)(y[0].data(), y[1].data(), u.data(), v.data(),
                       got[0].data(), got[1].data(), kPairs);
      for (int row = 0; row < 2; ++row) {
        const ptrdiff_t at = FirstDifference(want[row], got[row]);
        ASSERT_EQ(at, -1) << d.name << " row " << row << ": Y "
                          << int(y[row][at / 3]) << " U " << int(u[at / 6])
                          << " V " << vv << " channel " << at % 3 << " gives "
                          << int(got[row][at]) << ", baseline "
                          << int(want[row][at]);
      }
    }
  }
}

// Every (B, G) pair at every one of the four block positions, for every R:
// block j takes colour (j * kMul[p] + kAdd[p]) mod 65536 at position p (odd
// multipliers, so each position runs through all colours) and R value
// (r + 67 p) mod 256. Alpha is random: the results must not depend on it.
TEST_P(VectorLevel, EncodersMatchBaselineForEveryColourAtEveryPosition) {
  constexpr int kPairs = 65536;
  constexpr uint32_t kMul[4] = {1, 40503, 9, 52429};
  constexpr uint32_t kAdd[4] = {0, 12345, 777, 31337};
  std::vector<uint8_t> row0(8 * kPairs), row1(8 * kPairs);
  std::mt19937 rng(7);
  for (int r = 0; r < 256; r += kEncoderSweepStride) {
    for (uint32_t j = 0; j < kPairs; ++j) {
      for (int p = 0; p < 4; ++p) {
        const uint32_t bg = (j * kMul[p] + kAdd[p]) & 0xFFFF;
        uint8_t* px = (p < 2 ? row0.data() : row1.data()) + 8 * j + 4 * (p & 1);
        px[0] = static_cast<uint8_t>(bg & 0xFF);
        px[1] = static_cast<uint8_t>(bg >> 8);
        px[2] = static_cast<uint8_t>((r + 67 * p) & 0xFF);
        px[3] = static_cast<uint8_t>(rng());
      }
    }
    ASSERT_TRUE(EncodersMatchBaseline(Table(), row0, row1));
  }
}

// Chroma depends on the three block sums only. Planes of the sum cube: for
// each of a few values of one sum, every pair of values 0..1020 of the other
// two, with the sums spread over the four pixels in two ways (even and
// greedy).
TEST_P(VectorLevel, EncodersMatchBaselineOverBlockSums) {
  constexpr int kMaxSum = 1020;
  constexpr int kSide = kMaxSum + 1;
  // Every value of the second sum; the first in steps under ThreadSanitizer.
  constexpr int kFirstStep = testing::SweepStep(16);
  constexpr int kPairs = (kSide + kFirstStep - 1) / kFirstStep * kSide;
  const int fixed_values[] = {0, 1, 510, 677, 1019, 1020};
  std::vector<uint8_t> row0(8 * kPairs), row1(8 * kPairs);
  auto spread = [](int sum, int block, int out[4]) {
    if (block & 1) {  // greedy: 255s first, starting at a rotating position
      for (int n = 0; n < 4; ++n) {
        const int take = sum > 255 ? 255 : sum;
        out[(n + block / 2) & 3] = take;
        sum -= take;
      }
    } else {  // even: the remainder spread from a rotating position
      for (int n = 0; n < 4; ++n) out[n] = sum / 4;
      for (int n = 0; n < sum % 4; ++n) out[(n + block / 2) & 3] += 1;
    }
  };
  for (int axis = 0; axis < 3; ++axis) {
    for (size_t f = 0;
         f<sizeof fixed_values / sizeof fixed_values[0]; f += kSweepStride> 1
             ? 2
             : 1) {
      for (int a = 0; a < kSide; a += kFirstStep) {
        for (int b = 0; b < kSide; ++b) {
          const int block = a / kFirstStep * kSide + b;
          int sums[3];
          sums[axis] = fixed_values[f];
          sums[(axis + 1) % 3] = a;
          sums[(axis + 2) % 3] = b;
          for (int ch = 0; ch < 3; ++ch) {
            int parts[4];
            spread(sums[ch], block, parts);
            row0[8 * block + ch] = static_cast<uint8_t>(parts[0]);
            row0[8 * block + 4 + ch] = static_cast<uint8_t>(parts[1]);
            row1[8 * block + ch] = static_cast<uint8_t>(parts[2]);
            row1[8 * block + 4 + ch] = static_cast<uint8_t>(parts[3]);
          }
        }
      }
      ASSERT_TRUE(EncodersMatchBaseline(Table(), row0, row1));
    }
  }
}

// ---------------------------------------------------------------------------
// Whole frames through the public primitives, with each level forced.

constexpr uint8_t kSentinel = 0xA5;

std::vector<int32_t> FrameWidths() {
  std::vector<int32_t> widths;
  // Every tail of the 16-, 32- and 64-pixel steps after zero and one step;
  // 2051 is wide enough for the encoders to prefetch the luma rows they
  // store, past the frame's last rows too.
  for (int32_t w = 1; w <= 130; ++w) widths.push_back(w);
  for (int32_t w : {191, 192, 193, 255, 256, 257, 1918, 2051}) {
    widths.push_back(w);
  }
  return widths;
}
const int32_t kFrameHeights[] = {1, 2, 3, 5, 6};

// A plane with padding on the right of each row and a spare row below, all
// filled with the sentinel.
struct Plane {
  int32_t stride;
  std::vector<uint8_t> bytes;
  Plane(int32_t row_bytes, int32_t rows)
      : stride(row_bytes + 7),
        bytes(static_cast<size_t>(stride) * (rows + 1), kSentinel) {}
};

TEST_P(VectorLevel, DecoderFramesMatchBaseline) {
  std::mt19937 rng(11);
  for (int32_t h : kFrameHeights) {
    for (int32_t w : FrameWidths()) {
      const int32_t cw = (w + 1) / 2, ch = (h + 1) / 2;
      Plane yp(w, h), up(cw, ch), vp(cw, ch);
      for (Plane* p : {&yp, &up, &vp}) {
        for (uint8_t& b : p->bytes) b = static_cast<uint8_t>(rng());
      }
      const uint8_t* src[3] = {yp.bytes.data(), up.bytes.data(),
                               vp.bytes.data()};
      const int32_t strides[3] = {yp.stride, up.stride, vp.stride};
      Plane want(3 * w, h);
      ASSERT_TRUE(testing::ForceProcessorLevel(ProcessorLevel::kBaseline));
      const PrimitiveStatus want_status = DecodeBT601ToBGR(
          src, strides, want.bytes.data(), want.stride, ImageSize{w, h});
      ASSERT_TRUE(testing::ForceProcessorLevel(GetParam()));
      Plane got(3 * w, h);
      const PrimitiveStatus got_status = DecodeBT601ToBGR(
          src, strides, got.bytes.data(), got.stride, ImageSize{w, h});
      EXPECT_EQ(got_status, want_status);
      const ptrdiff_t at = FirstDifference(want.bytes, got.bytes);
      ASSERT_EQ(at, -1) << w << "x" << h << " row " << at / want.stride
                        << " byte " << at % want.stride;
      // Nothing beyond the even-sized part is written.
      for (ptrdiff_t r = 0; r <= h; ++r) {
        const ptrdiff_t written = r < h / 2 * 2 ? 3 * (w / 2 * 2) : 0;
        for (ptrdiff_t x = written; x < want.stride; ++x) {
          ASSERT_EQ(want.bytes[r * want.stride + x], kSentinel)
              << w << "x" << h << " row " << r << " byte " << x;
        }
      }
    }
  }
}

TEST_P(VectorLevel, EncoderFramesMatchBaseline) {
  std::mt19937 rng(13);
  for (const EncoderKernel& e : kEncoders) {
    for (int32_t h : kFrameHeights) {
      for (int32_t w : FrameWidths()) {
        Plane src(4 * w, h);
        for (uint8_t& b : src.bytes) b = static_cast<uint8_t>(rng());
        const int32_t cw = (w + 1) / 2, ch = (h + 1) / 2;
        struct Out {
          Plane y, u, v;
        };
        auto encode = [&](Out& out) {
          uint8_t* dst[3] = {out.y.bytes.data(), out.u.bytes.data(),
                             out.v.bytes.data()};
          const int32_t strides[3] = {out.y.stride, out.u.stride, out.v.stride};
          return e.frame(src.bytes.data(), src.stride, dst, strides,
                         ImageSize{w, h});
        };
        Out want{Plane(w, h), Plane(cw, ch), Plane(cw, ch)};
        ASSERT_TRUE(testing::ForceProcessorLevel(ProcessorLevel::kBaseline));
        const PrimitiveStatus want_status = encode(want);
        ASSERT_TRUE(testing::ForceProcessorLevel(GetParam()));
        Out got{Plane(w, h), Plane(cw, ch), Plane(cw, ch)};
        EXPECT_EQ(encode(got), want_status);
        const char* planes[3] = {"Y", "U", "V"};
        const Plane* wants[3] = {&want.y, &want.u, &want.v};
        const Plane* gots[3] = {&got.y, &got.u, &got.v};
        for (int p = 0; p < 3; ++p) {
          const ptrdiff_t at = FirstDifference(wants[p]->bytes, gots[p]->bytes);
          ASSERT_EQ(at, -1) << e.name << " " << w << "x" << h << " plane "
                            << planes[p] << " row " << at / wants[p]->stride
                            << " byte " << at % wants[p]->stride;
        }
        // The luma plane is written in the even-sized part only.
        for (ptrdiff_t r = 0; r <= h; ++r) {
          const ptrdiff_t written = r < h / 2 * 2 ? w / 2 * 2 : 0;
          for (ptrdiff_t x = written; x < want.y.stride; ++x) {
            ASSERT_EQ(want.y.bytes[r * want.y.stride + x], kSentinel)
                << e.name << " " << w << "x" << h << " row " << r;
          }
        }
      }
    }
  }
}

// The streaming decoder realigns each row's output to 64-byte lines: every
// start offset within a line, for rows of one step and a tail up to several
// steps, each row inside sentinels that must stay.
TEST_P(VectorLevel, StreamingDecoderAtEveryRowOffset) {
  std::mt19937 rng(23);
  constexpr ptrdiff_t kMargin = 64;
  for (int pairs : {31, 32, 63, 64, 65, 95, 96, 97, 200, 255}) {
    const size_t n = static_cast<size_t>(pairs);
    std::vector<uint8_t> y0(2 * n), y1(2 * n), u(n), v(n);
    for (auto* p : {&y0, &y1, &u, &v}) {
      for (uint8_t& b : *p) b = static_cast<uint8_t>(rng());
    }
    std::vector<uint8_t> want0(6 * n), want1(6 * n);
    Baseline().decode_bt601_to_bgr(y0.data(), y1.data(), u.data(), v.data(),
                                   want0.data(), want1.data(), pairs);
    for (ptrdiff_t offset = 0; offset < 64; ++offset) {
      // Each row at its own offset, the second one line-offset further.
      alignas(64) uint8_t out[2][6 * 255 + 3 * kMargin];
      std::memset(out, kSentinel, sizeof(out));
      uint8_t* rows[2] = {out[0] + kMargin + offset,
                          out[1] + kMargin + (offset * 37 + 5) % 64};
      Table().decode_bt601_to_bgr_streaming(y0.data(), y1.data(), u.data(),
                                            v.data(), rows[0], rows[1], pairs);
      const std::vector<uint8_t>* want[2] = {&want0, &want1};
      for (int r = 0; r < 2; ++r) {
        const ptrdiff_t start = rows[r] - out[r];
        for (ptrdiff_t x = 0; x < ptrdiff_t{sizeof(out[r])}; ++x) {
          const ptrdiff_t at = x - start;
          const uint8_t expected = at >= 0 && at < 6 * pairs
                                       ? (*want[r])[static_cast<size_t>(at)]
                                       : kSentinel;
          ASSERT_EQ(out[r][x], expected)
              << pairs << " pairs, row " << r << " at offset " << start % 64
              << ", byte " << at;
        }
      }
    }
  }
}

// A frame large enough for the plane driver to take the streaming decoder,
// odd-sized, with strides that leave every row at another offset.
TEST_P(VectorLevel, LargeDecoderFrameMatchesBaseline) {
  const int32_t w = 4099, h = 1401, cw = (w + 1) / 2, ch = (h + 1) / 2;
  std::mt19937 rng(29);
  Plane yp(w, h), up(cw, ch), vp(cw, ch);
  for (Plane* p : {&yp, &up, &vp}) {
    for (uint8_t& b : p->bytes) b = static_cast<uint8_t>(rng());
  }
  const uint8_t* src[3] = {yp.bytes.data(), up.bytes.data(), vp.bytes.data()};
  const int32_t strides[3] = {yp.stride, up.stride, vp.stride};
  Plane want(3 * w, h), got(3 * w, h);
  ASSERT_TRUE(testing::ForceProcessorLevel(ProcessorLevel::kBaseline));
  ASSERT_EQ(DecodeBT601ToBGR(src, strides, want.bytes.data(), want.stride,
                             ImageSize{w, h}),
            StatusOddSize);
  ASSERT_TRUE(testing::ForceProcessorLevel(GetParam()));
  ASSERT_EQ(DecodeBT601ToBGR(src, strides, got.bytes.data(), got.stride,
                             ImageSize{w, h}),
            StatusOddSize);
  const ptrdiff_t at = FirstDifference(want.bytes, got.bytes);
  ASSERT_EQ(at, -1) << "row " << at / want.stride << " byte "
                    << at % want.stride;
}

// ---------------------------------------------------------------------------
// Rows that end right before a page without access, so a read or write one
// byte past the caller's row faults.

std::vector<uint8_t> Bytes(const testing::GuardedBuffer& b) {
  return std::vector<uint8_t>(b.data(), b.data() + b.size());
}

void Fill(const testing::GuardedBuffer& b, std::mt19937& rng) {
  for (size_t i = 0; i < b.size(); ++i) {
    b.data()[i] = static_cast<uint8_t>(rng());
  }
}

TEST_P(VectorLevel, RowKernelsStayInsideGuardedRows) {
  using testing::GuardedBuffer;
  const PrimitiveTable& t = Table();
  std::mt19937 rng(17);
  // Every tail length after zero, one and two 64-pixel steps.
  for (int pairs = 1; pairs <= 100; ++pairs) {
    const size_t n = static_cast<size_t>(pairs);
    GuardedBuffer y0(2 * n), y1(2 * n), u(n), v(n);
    for (const GuardedBuffer* b : {&y0, &y1, &u, &v}) Fill(*b, rng);
    std::vector<uint8_t> want0(6 * n), want1(6 * n);
    Baseline().decode_bt601_to_bgr(y0.data(), y1.data(), u.data(), v.data(),
                                   want0.data(), want1.data(), pairs);
    for (const DecoderKernel& d : kDecoders) {
      GuardedBuffer bgr0(6 * n), bgr1(6 * n);
      (t.*d.row)(y0.data(), y1.data(), u.data(), v.data(), bgr0.data(),
                 bgr1.data(), pairs);
      ASSERT_EQ(Bytes(bgr0), want0) << d.name << " " << pairs;
      ASSERT_EQ(Bytes(bgr1), want1) << d.name << " " << pairs;
    }

    GuardedBuffer row0(8 * n), row1(8 * n);
    Fill(row0, rng);
    Fill(row1, rng);
    for (const EncoderKernel& e : kEncoders) {
      const EncodedRows want_rows =
          EncodeRows(Baseline().*e.row, Bytes(row0), Bytes(row1));
      GuardedBuffer yo0(2 * n), yo1(2 * n), uo(n), vo(n);
      (t.*e.row)(row0.data(), row1.data(), yo0.data(), yo1.data(), uo.data(),
                 vo.data(), pairs);
      EncodedRows got(pairs);
      got.y0 = Bytes(yo0);
      got.y1 = Bytes(yo1);
      got.u = Bytes(uo);
      got.v = Bytes(vo);
      ASSERT_TRUE(want_rows == got) << e.name << " " << pairs;
    }
  }
}

}  // namespace
}  // namespace tintwell
