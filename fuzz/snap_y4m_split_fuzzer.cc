// y4m (and raw 4:2:0) frames read from a stream whose reads are split at
// random points must be the frames read from the whole bytes: the same
// count, the same pixels, the same end and the same failure.
//
// Input: split seed (8 bytes), then the stream.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "snap_fuzz_input.h"
#include "sources/frame_source.h"

using namespace tintwell_tools;

namespace {

struct Reading {
  bool opened = false;
  std::vector<std::vector<uint8_t>> frames;
  ReadResult end = ReadResult::kEnd;
  uint64_t cut = 0;
};

// Frames past this many are not compared: a run stays quick.
constexpr int kMaxFrames = 64;

Reading ReadAll(const std::vector<uint8_t>& bytes, uint64_t seed,
                bool regular) {
  Reading r;
  std::string error;
  bool usage = false;
  const FrameSize raw{3, 2};  // for input without the y4m magic
  std::unique_ptr<FrameSource> source = MakePlanarSource(
      std::make_unique<tintwell_fuzz::MemoryInput>(bytes, seed, regular), &raw,
      &error, &usage);
  if (source == nullptr) return r;
  r.opened = true;
  std::vector<uint8_t> frame;
  for (int i = 0; i < kMaxFrames; ++i) {
    r.end = source->Next(&frame, &error);
    if (r.end != ReadResult::kFrame) break;
    if (frame.size() < source->frame_bytes()) __builtin_trap();
    r.frames.emplace_back(frame.begin(), frame.begin() + source->frame_bytes());
  }
  if (r.end == ReadResult::kFailed && error.empty()) __builtin_trap();
  r.cut = source->cut_bytes();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint64_t seed = 0;
  std::vector<uint8_t> bytes;
  if (!tintwell_fuzz::TakeSplitSeed(data, size, &seed, &bytes)) return 0;
  const Reading whole = ReadAll(bytes, 0, /*regular=*/false);
  const Reading split = ReadAll(bytes, seed | 1, /*regular=*/false);
  if (whole.opened != split.opened || whole.frames != split.frames ||
      whole.end != split.end || whole.cut != split.cut) {
    __builtin_trap();
  }
  return 0;
}
