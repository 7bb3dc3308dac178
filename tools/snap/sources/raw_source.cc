// Raw frames back to back: planar 4:2:0 for decode, BGRA for encode.
#include <algorithm>
#include <string>

#include "sources/frame_source.h"

namespace tintwell_tools {
namespace {

// Bytes of frames passed over per read when a stream is skipped.
constexpr size_t kSkipBlockBytes = size_t{1} << 20;

// The sign of known_ tells the two modes apart: a regular file has its count of whole frames, a
// stream keeps -1. next_ is the zero-based index of the frame to read next.
class RawSource : public FrameSource {
 public:
  // frame_bytes must not be zero, as lengths are divided by it. A 25-byte file of 10-byte frames
  // gives known_ = 2, and Next reports the other 5 bytes as cut.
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
  bool regular_file() const override { return known_ >= 0; }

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
    // A short read has two causes, so failure is ruled out before the bytes are called a cut
    // frame. A stream that stops between frames gives got = 0 and thus no cut bytes.
    if (input_->failed()) {
      *error = ReadFailure();
      return ReadResult::kFailed;
    }
    cut_bytes_ = got;
    return ReadResult::kEnd;
  }

  bool Skip(int64_t n, int64_t* skipped, std::string* error) override {
    if (known_ < 0) return SkipStream(n, skipped, error);
    *skipped = n < known_ - next_ ? n : known_ - next_;
    // With known_ = 10, next_ = 7 and n = 5, this moves on by 3 to frame 10, and the following
    // Next returns kEnd.
    next_ += *skipped;
    // The offset is absolute, so frame 0 must lie at offset 0. The cast makes the product 64-bit
    // even where size_t is narrower.
    if (!input_->Seek(static_cast<uint64_t>(next_) * frame_bytes_)) {
      *error = "cannot seek in " + name();
      return false;
    }
    return true;
  }

 private:
  // Reads over the frames of a stream, as many at a time as fill a block.
  bool SkipStream(int64_t n, int64_t* skipped, std::string* error) {
    // At least one frame per read, or the loop would ask for nothing when a frame exceeds the
    // block. A 640x360 4:2:0 frame has 345600 bytes, so 3 go in one read; a 1280x720 one has
    // 1382400, and the quotient 0 becomes 1.
    const int64_t per_read = std::max<int64_t>(
        1, static_cast<int64_t>(kSkipBlockBytes / frame_bytes_));
    for (*skipped = 0; *skipped < n;) {
      const int64_t frames = std::min(per_read, n - *skipped);
      const uint64_t want = static_cast<uint64_t>(frames) * frame_bytes_;
      const uint64_t got = DiscardBytes(*input_, want);
      *skipped += static_cast<int64_t>(got / frame_bytes_);
      // Whole frames count even in a short read: of 30 bytes wanted in 10-byte frames, 25 received
      // add 2 frames and leave 5 cut bytes.
      next_ += static_cast<int64_t>(got / frame_bytes_);
      if (got == want) continue;
      if (input_->failed()) {
        *error = ReadFailure();
        return false;
      }
      cut_bytes_ = got % frame_bytes_;
      break;
    }
    return true;
  }

  // next_ advances only past whole frames, so it names the one that could not be read.
  std::string ReadFailure() const {
    return "cannot read frame " + std::to_string(next_) + " of " + name() +
           (input_->failure().empty() ? "" : ": " + input_->failure());
  }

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
