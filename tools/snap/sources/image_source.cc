/*
 * Presents a still image as a sequence of one frame followed by the end. Next and Skip share
 * done_, so whichever uses up the image first leaves nothing for the other.
 */
#include "sources/image_source.h"

namespace tintwell_tools {

ReadResult ImageSource::Next(std::vector<uint8_t>* frame, std::string* error) {
  if (done_) return ReadResult::kEnd;
  // Set before the pixels are read, so after a failure the next call gives kEnd instead of
  // decoding again from a half-read input.
  done_ = true;
  return ReadPixels(frame, error) ? ReadResult::kFrame : ReadResult::kFailed;
}

// Marks the image as used without decoding it, so damaged pixels go unnoticed here.
bool ImageSource::Skip(int64_t n, int64_t* skipped, std::string*) {
  *skipped = n > 0 && !done_ ? 1 : 0;
  done_ = done_ || n > 0;
  return true;
}

std::unique_ptr<FrameSource> MakeImageSource(std::unique_ptr<ByteInput> input,
                                             ImageKind kind,
                                             std::string* error) {
  std::unique_ptr<ImageSource> source = kind == ImageKind::kPng
                                            ? NewPngSource(std::move(input))
                                            : NewBmpSource(std::move(input));
  if (!source->ReadHeader(error)) return nullptr;
  return source;
}

}  // namespace tintwell_tools
