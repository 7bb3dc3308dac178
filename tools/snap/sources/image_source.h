// One image file (BMP, PNG) as a frame source of one BGRA frame: its
// headers are read and checked when it is made, its pixels by Next.
#ifndef TINTWELL_TOOLS_SNAP_SOURCES_IMAGE_SOURCE_H_
#define TINTWELL_TOOLS_SNAP_SOURCES_IMAGE_SOURCE_H_

#include <memory>
#include <string>
#include <vector>

#include "sources/frame_source.h"

namespace tintwell_tools {

class ImageSource : public FrameSource {
 public:
  explicit ImageSource(std::unique_ptr<ByteInput> input)
      : input_(std::move(input)) {}

  // Reads and checks the headers; sets the frame size.
  virtual bool ReadHeader(std::string* error) = 0;

  const std::string& name() const override { return input_->name(); }
  size_t frame_bytes() const override { return BgraFrameBytes(size_); }
  int64_t known_frames() const override { return 1; }
  bool regular_file() const override { return input_->length() >= 0; }
  ReadResult Next(std::vector<uint8_t>* frame, std::string* error) override;
  bool Skip(int64_t n, int64_t* skipped, std::string* error) override;

 protected:
  virtual bool ReadPixels(std::vector<uint8_t>* bgra, std::string* error) = 0;
  ByteInput& input() { return *input_; }

 private:
  std::unique_ptr<ByteInput> input_;
  bool done_ = false;
};

std::unique_ptr<ImageSource> NewBmpSource(std::unique_ptr<ByteInput> input);
std::unique_ptr<ImageSource> NewPngSource(std::unique_ptr<ByteInput> input);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_SOURCES_IMAGE_SOURCE_H_
