/*
 * Chooses the reader for planar input by its first bytes: the y4m magic selects the y4m source,
 * and anything else is taken as raw 4:2:0, whose size the caller must give. OpenPlanarSource opens
 * a path and hands it to MakePlanarSource, which makes the choice. A null result comes with a
 * message, and *usage_error separates a wrong command line from unreadable input.
 */
#include "sources/frame_source.h"

#include <cstring>

#include "io/peeked_input.h"
#include "report/messages.h"

namespace tintwell_tools {

// Reads nothing and leaves checked_ alone, so a source that keeps this default reports its faults
// from Next.
bool FrameSource::Check(int64_t, std::string*) { return true; }

// Reads each frame in full and drops it. Running out early is still success: with 3 frames left
// and n = 5, *skipped ends at 3.
bool FrameSource::Skip(int64_t n, int64_t* skipped, std::string* error) {
  std::vector<uint8_t> dropped;
  for (*skipped = 0; *skipped < n; ++*skipped) {
    const ReadResult r = Next(&dropped, error);
    if (r == ReadResult::kFailed) return false;
    if (r == ReadResult::kEnd) break;
  }
  return true;
}

std::unique_ptr<FrameSource> MakePlanarSource(std::unique_ptr<ByteInput> input,
                                              const FrameSize* given,
                                              std::string* error,
                                              bool* usage_error) {
  *usage_error = false;
  // The peeked bytes must still reach the chosen source: MakeY4mSource starts at the first byte,
  // and in raw input they are pixels.
  const std::vector<uint8_t> magic = Peek(&input, kY4mMagicBytes);
  if (input->failed()) {
    *error = "cannot read " + input->name();
    return nullptr;
  }
  // The length is tested first, since memcmp would read past the end of a shorter magic.
  const bool y4m = magic.size() == kY4mMagicBytes &&
                   std::memcmp(magic.data(), kY4mMagic, kY4mMagicBytes) == 0;
  if (y4m) {
    auto source = MakeY4mSource(std::move(input), error);
    if (source != nullptr && given != nullptr && *given != source->size()) {
      *error = "--size " + Dims(*given) + " does not match the " +
               Dims(source->size()) + " of the y4m header of " + source->name();
      *usage_error = true;
      return nullptr;
    }
    return source;
  }
  if (given == nullptr) {
    *error =
        "decode needs --size WxH for raw 4:2:0 input (y4m input "
        "carries its size)";
    *usage_error = true;
    return nullptr;
  }
  return MakeRawSource(std::move(input), *given,
                       PlanarLayoutFor(*given).frame_bytes, "4:2:0");
}

std::unique_ptr<FrameSource> OpenPlanarSource(const std::string& path,
                                              const FrameSize* given,
                                              std::string* error,
                                              bool* usage_error) {
  *usage_error = false;
  auto file = std::make_unique<InputFile>();
  if (!file->Open(path, error)) return nullptr;
  return MakePlanarSource(std::move(file), given, error, usage_error);
}

}  // namespace tintwell_tools
