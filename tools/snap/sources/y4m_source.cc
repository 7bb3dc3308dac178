// A y4m stream as a frame source: the header read and checked when it is
// made, then one FRAME line and one raw 4:2:0 frame after another.
#include <string>

#include "report/messages.h"
#include "sources/frame_source.h"

namespace tintwell_tools {
namespace {

// Bytes of a line shown in a message.
constexpr size_t kShownLineBytes = 40;

enum class LineResult { kLine, kEnd, kCut, kTooLong, kFailed };

class Y4mSource : public FrameSource {
 public:
  explicit Y4mSource(std::unique_ptr<ByteInput> input)
      : input_(std::move(input)) {}

  bool ReadHeader(std::string* error) {
    std::string parameters;
    switch (ReadLine(&parameters)) {
      case LineResult::kLine:
        break;
      case LineResult::kTooLong:
        *error = name() + ": its y4m header line is longer than " +
                 std::to_string(kMaxY4mLine) + " bytes";
        return false;
      case LineResult::kFailed:
        *error = ReadFailure();
        return false;
      default:
        *error = name() + " ends inside its y4m header";
        return false;
    }
    if (!ParseY4mHeader(parameters, &header_, error)) {
      *error = name() + ": " + *error;
      return false;
    }
    size_ = header_.size;
    frame_bytes_ = PlanarLayoutFor(size_).frame_bytes;
    position_ = kY4mMagicBytes + parameters.size() + 1;
    return true;
  }

  const std::string& name() const override { return input_->name(); }
  size_t frame_bytes() const override { return frame_bytes_; }
  const char* format() const override { return "4:2:0"; }
  const Y4mHeader* y4m() const override { return &header_; }
  int64_t known_frames() const override { return known_; }

  // Walks FRAME lines, seeking over the pixels, from the current frame.
  bool Check(int64_t frames, std::string* error) override {
    if (input_->length() < 0) return true;
    const uint64_t length = static_cast<uint64_t>(input_->length());
    const uint64_t start = position_;
    const int64_t first = next_;
    bool ok = true;
    for (int64_t n = 0; frames < 0 || n < frames; ++n) {
      std::string line;
      const LineResult r = ReadLine(&line);
      if (r == LineResult::kEnd) {
        known_ = next_;
        break;
      }
      if (!FrameLine(r, line, error)) {
        ok = false;
        break;
      }
      if (length - position_ < frame_bytes_) {
        if (length == position_) {
          *error = NoPixels();
          ok = false;
        } else {
          known_ = next_;
        }
        break;
      }
      position_ += frame_bytes_;
      ++next_;
      checked_ = next_;
      if (!input_->Seek(position_)) {
        *error = "cannot seek in " + name();
        return false;
      }
    }
    next_ = first;
    position_ = start;
    if (!input_->Seek(start)) {
      *error = "cannot seek in " + name();
      return false;
    }
    return ok;
  }

  ReadResult Next(std::vector<uint8_t>* frame, std::string* error) override {
    std::string line;
    const LineResult r = ReadLine(&line);
    if (r == LineResult::kEnd) return ReadResult::kEnd;
    if (!FrameLine(r, line, error)) return ReadResult::kFailed;
    const size_t got = ReadGrowing(*input_, frame_bytes_, frame);
    position_ += got;
    if (got == frame_bytes_) {
      ++next_;
      return ReadResult::kFrame;
    }
    if (input_->failed()) {
      *error = ReadFailure();
      return ReadResult::kFailed;
    }
    if (got == 0) {
      *error = NoPixels();
      return ReadResult::kFailed;
    }
    cut_bytes_ = got;
    return ReadResult::kEnd;
  }

 private:
  // Checks a FRAME line as read.
  bool FrameLine(LineResult r, const std::string& line, std::string* error) {
    const std::string which = "frame " + std::to_string(next_);
    switch (r) {
      case LineResult::kLine:
        break;
      case LineResult::kEnd:
      case LineResult::kCut:
        *error = name() + " ends inside the FRAME line of " + which + " ('" +
                 Escaped(line) + "')";
        return false;
      case LineResult::kTooLong:
        *error = name() + ": " + which + " starts with a line longer than " +
                 std::to_string(kMaxY4mLine) +
                 " bytes where a FRAME line "
                 "belongs ('" +
                 Escaped(line.substr(0, kShownLineBytes)) + "...')";
        return false;
      case LineResult::kFailed:
        *error = ReadFailure();
        return false;
    }
    if (!IsY4mFrameLine(line)) {
      *error = name() + ": " + which + " starts with '" +
               Escaped(line.substr(0, kShownLineBytes)) +
               (line.size() > kShownLineBytes ? "..." : "") +
               "' instead of a FRAME line";
      return false;
    }
    return true;
  }

  std::string NoPixels() const {
    return name() + " ends right after the FRAME line of frame " +
           std::to_string(next_) + ", before its pixels";
  }

  // Reads up to a line feed (not kept).
  LineResult ReadLine(std::string* line) {
    line->clear();
    for (;;) {
      uint8_t c = 0;
      if (input_->Read(&c, 1) == 0) {
        if (input_->failed()) return LineResult::kFailed;
        return line->empty() ? LineResult::kEnd : LineResult::kCut;
      }
      ++position_;
      if (c == '\n') return LineResult::kLine;
      if (line->size() == kMaxY4mLine) return LineResult::kTooLong;
      line->push_back(static_cast<char>(c));
    }
  }

  std::string ReadFailure() const {
    return "cannot read " + name() +
           (input_->failure().empty() ? "" : ": " + input_->failure());
  }

  std::unique_ptr<ByteInput> input_;
  Y4mHeader header_;
  size_t frame_bytes_ = 0;
  int64_t next_ = 0;
  int64_t known_ = -1;
  uint64_t position_ = 0;  // byte offset in the input
};

}  // namespace

std::unique_ptr<FrameSource> MakeY4mSource(std::unique_ptr<ByteInput> input,
                                           std::string* error) {
  auto source = std::make_unique<Y4mSource>(std::move(input));
  if (!source->ReadHeader(error)) return nullptr;
  return source;
}

}  // namespace tintwell_tools
