// A process whose first conversion is an encode: the encoders choose the
// processor level themselves and run the best one from that first call,
// giving the formula values, without running or marking the decoders'
// initialization; a level forced before the first decode survives that
// decode's initialization. This program holds this one test so that nothing
// else runs before it.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "primitives/dispatch.h"
#include "primitives/primitive_init.h"
#include "support/block_image.h"
#include "support/yuv_image.h"
#include "tintwell.h"

namespace tintwell {
namespace {

std::vector<ProcessorLevel> g_levels_run;
void RecordLevel(ProcessorLevel level) { g_levels_run.push_back(level); }

// The levels the conversions of `convert` ran at.
template <typename Convert>
std::vector<ProcessorLevel> LevelsRunBy(Convert convert) {
  g_levels_run.clear();
  convert();
  return g_levels_run;
}

int32_t DecodeFrame(const testing::PlanarFrame& frame,
                    std::vector<uint8_t>& bgr) {
  return YUV420ToBGR(bgr.data(), frame.width, frame.height, frame.y.data(),
                     frame.y_stride, frame.u.data(), frame.uv_stride,
                     frame.v.data(), frame.uv_stride);
}

TEST(FirstCallEncode, RunsTheBestLevelFromTheFirstCall) {
  ASSERT_FALSE(PrimitivesInitialized());
  ASSERT_FALSE(testing::LevelChosen());
  testing::ObserveLevels(RecordLevel);
  const ProcessorLevel best = DetectedLevel();

  std::mt19937 rng(17);
  const testing::BlockImage image = testing::RandomBlockImage(45, 7, rng);
  for (int32_t matrix : {0, 1, 2, 3, 7}) {
    testing::PlanarFrame got(0, 0);
    const std::vector<ProcessorLevel> levels =
        LevelsRunBy([&] { got = testing::EncodeWithExport(matrix, image); });
    EXPECT_EQ(levels, std::vector<ProcessorLevel>{best})
        << "selector " << matrix;
    EXPECT_TRUE(testing::SamePlanes(image.Expected(matrix), got, image))
        << "selector " << matrix;
  }
  // Encoding chose the level but is not the decoders' initialization.
  EXPECT_TRUE(testing::LevelChosen());
  EXPECT_FALSE(PrimitivesInitialized());

  // Decodes the export's own checks refuse return before initializing.
  const uint8_t plane[4] = {};
  uint8_t out[16];
  EXPECT_EQ(YUV420ToBGR(out, 2, 2, nullptr, 2, plane, 1, plane, 1), 0);
  EXPECT_EQ(YUV420ToBGR(out, 2, 2, plane, 2, plane, -1, plane, 1), 0);
  EXPECT_EQ(YUV420ToBGRA(out, 2, 2, plane, 2, plane, 1, nullptr, 1, 0), 0);
  EXPECT_EQ(YUV420ToBGRA(out, 2, 2, plane, -1, plane, 1, plane, 1, 0), 0);
  EXPECT_FALSE(PrimitivesInitialized());

  // A level forced before the first decode stays through the
  // initialization that decode runs.
  ASSERT_TRUE(testing::ForceProcessorLevel(ProcessorLevel::kBaseline));
  const testing::PlanarFrame frame = testing::DecodeSweepFrame(9);
  std::vector<uint8_t> bgr(size_t(frame.width) * frame.height * 3);
  EXPECT_EQ(LevelsRunBy([&] { ASSERT_EQ(DecodeFrame(frame, bgr), 1); }),
            std::vector<ProcessorLevel>{ProcessorLevel::kBaseline});
  EXPECT_TRUE(PrimitivesInitialized());
  EXPECT_EQ(ChosenLevel(), ProcessorLevel::kBaseline);
  EXPECT_TRUE(testing::SameBGR(testing::ExpectedBGR(frame), bgr.data(), frame));

  ASSERT_TRUE(testing::ForceProcessorLevel(best));
  EXPECT_EQ(LevelsRunBy([&] { ASSERT_EQ(DecodeFrame(frame, bgr), 1); }),
            std::vector<ProcessorLevel>{best});
  EXPECT_TRUE(testing::SameBGR(testing::ExpectedBGR(frame), bgr.data(), frame));
  testing::ObserveLevels(nullptr);
}

}  // namespace
}  // namespace tintwell
