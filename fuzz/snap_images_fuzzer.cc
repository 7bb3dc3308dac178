// encode's image inputs from any bytes, told apart by their first bytes as
// the tool tells them: a BMP or PNG read from a regular file and from a
// stream whose reads are split at random points gives the same frame, or
// the same refusal, and every refusal has a message.
//
// Input: split seed (8 bytes), then the file.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formats/image_kind.h"
#include "snap_fuzz_input.h"
#include "sources/frame_source.h"

using namespace tintwell_tools;

namespace {

// Frames past this many pixels are not read: a run stays quick.
constexpr int64_t kMaxPixels = int64_t{1} << 20;

struct Reading {
  bool opened = false;
  bool read = false;
  FrameSize size;
  std::vector<uint8_t> frame;
};

Reading ReadImage(const std::vector<uint8_t>& bytes, ImageKind kind,
                  uint64_t seed, bool regular) {
  Reading r;
  std::string error;
  std::unique_ptr<FrameSource> source = MakeImageSource(
      std::make_unique<tintwell_fuzz::MemoryInput>(bytes, seed, regular), kind,
      &error);
  if (source == nullptr) {
    if (error.empty()) __builtin_trap();
    return r;
  }
  r.opened = true;
  r.size = source->size();
  if (int64_t{r.size.width} * r.size.height > kMaxPixels) return r;
  const ReadResult result = source->Next(&r.frame, &error);
  if (result == ReadResult::kFailed && error.empty()) __builtin_trap();
  r.read = result == ReadResult::kFrame;
  if (r.read && r.frame.size() != BgraFrameBytes(r.size)) __builtin_trap();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint64_t seed = 0;
  std::vector<uint8_t> bytes;
  if (!tintwell_fuzz::TakeSplitSeed(data, size, &seed, &bytes)) return 0;
  const ImageKind kind = RecogniseImage(bytes.data(), bytes.size());
  if (kind == ImageKind::kNone) return 0;
  const Reading file = ReadImage(bytes, kind, 0, /*regular=*/true);
  const Reading stream = ReadImage(bytes, kind, seed | 1, /*regular=*/false);
  // A stream cannot hold its headers to a file size; where the file's
  // headers pass, the two read alike.
  if (file.opened && (!stream.opened || file.size != stream.size)) {
    __builtin_trap();
  }
  if (file.read && (!stream.read || file.frame != stream.frame)) {
    __builtin_trap();
  }
  return 0;
}
