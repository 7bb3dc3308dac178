// Raw frames back to back: planar 4:2:0 for decode, BGRA for encode.
#include <string>

#include "sources/frame_source.h"

namespace tintwell_tools {
namespace {

class RawSource : public FrameSource {
 public:
  RawSource(std::unique_ptr<ByteInput> input, FrameSize size,
            size_t frame_bytes, const char* format)
      : input_(std::move(input)), frame_bytes_(frame_bytes), format_(format) {
    size_ = size;
    if (input_->length() >= 0) {
      const uint64_t length = static_cast<uint64_t>(input_->length());
      known_ = static_cast<int64_t>(length / frame_bytes_);
    }
  }

  const std::string& name() const override { return input_->name(); }
  size_t frame_bytes() const override { return frame_bytes_; }
  const char* format() const override { return format_; }
  int64_t known_frames() const override { return known_; }

  ReadResult Next(std::vector<uint8_t>* frame, std::string* error) override {
    if (known_ >= 0 && next_ == known_) {
      // A regular file's bytes after its last whole frame are a cut frame.
      cut_bytes_ = static_cast<uint64_t>(input_->length()) % frame_bytes_;
      return ReadResult::kEnd;
    }
    const size_t got = ReadGrowing(*input_, frame_bytes_, frame);
    if (got == frame_bytes_) {
      ++next_;
      return ReadResult::kFrame;
    }
    if (input_->failed()) {
      *error = "cannot read frame " + std::to_string(next_) + " of " + name() +
               (input_->failure().empty() ? "" : ": " + input_->failure());
      return ReadResult::kFailed;
    }
    cut_bytes_ = got;
    return ReadResult::kEnd;
  }

  bool Skip(int64_t n, int64_t* skipped, std::string* error) override {
    if (known_ < 0) return FrameSource::Skip(n, skipped, error);
    *skipped = n < known_ - next_ ? n : known_ - next_;
    next_ += *skipped;
    if (!input_->Seek(static_cast<uint64_t>(next_) * frame_bytes_)) {
      *error = "cannot seek in " + name();
      return false;
    }
    return true;
  }

 private:
  std::unique_ptr<ByteInput> input_;
  size_t frame_bytes_;
  const char* format_;
  int64_t known_ = -1;
  int64_t next_ = 0;
};

}  // namespace

std::unique_ptr<FrameSource> MakeRawSource(std::unique_ptr<ByteInput> input,
                                           FrameSize size, size_t frame_bytes,
                                           const char* format) {
  return std::make_unique<RawSource>(std::move(input), size, frame_bytes,
                                     format);
}

}  // namespace tintwell_tools
