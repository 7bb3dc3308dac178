// A y4m stream as a frame source: the header read and checked when it is
// made, then one FRAME line and one raw 4:2:0 frame after another, read in
// large blocks whatever the frame size.
#include <string>

#include "io/buffered_input.h"
#include "report/messages.h"
#include "sources/frame_source.h"

namespace tintwell_tools {
namespace {

// Bytes of a line shown in a message.
constexpr size_t kShownLineBytes = 40;

using Line = BufferedInput::Line;

class Y4mSource : public FrameSource {
 public:
  explicit Y4mSource(std::unique_ptr<ByteInput> input)
      : input_(std::move(input), 0) {}

  // Reads the header line, which starts with the y4m magic.
  bool ReadHeader(std::string* error) {
    std::string line;
    const Line r = input_.ReadLine(kMaxY4mLine, &line);
    if (input_.failed()) {
      *error = ReadFailure();
      return false;
    }
    if (r == Line::kTooLong) {
      *error = name() + ": its y4m header line is longer than " +
               std::to_string(kMaxY4mLine) + " bytes";
      return false;
    }
    if (r != Line::kLine) {
      *error = name() + " ends inside its y4m header";
      return false;
    }
    if (!ParseY4mHeader(line.substr(kY4mMagicBytes), &header_, error)) {
      *error = name() + ": " + *error;
      return false;
    }
    size_ = header_.size;
    frame_bytes_ = PlanarLayoutFor(size_).frame_bytes;
    return true;
  }

  const std::string& name() const override { return input_.name(); }
  size_t frame_bytes() const override { return frame_bytes_; }
  const char* format() const override { return "4:2:0"; }
  const Y4mHeader* y4m() const override { return &header_; }
  int64_t known_frames() const override { return known_; }
  bool regular_file() const override { return input_.length() >= 0; }

  // Walks the FRAME lines from the current frame, passing over the pixels,
  // then goes back.
  bool Check(int64_t frames, std::string* error) override {
    if (!regular_file()) return true;
    const uint64_t start = input_.position();
    const int64_t first = next_;
    int64_t walked = 0;
    uint64_t cut = 0;
    const Walked end = Walk(frames, &walked, &cut, error);
    if (end == Walked::kEnd || end == Walked::kCut) known_ = next_;
    next_ = first;
    if (!input_.Seek(start)) {
      *error = "cannot seek in " + name();
      return false;
    }
    return end != Walked::kFailed;
  }

  bool Skip(int64_t n, int64_t* skipped, std::string* error) override {
    const Walked end = Walk(n, skipped, &cut_bytes_, error);
    return end != Walked::kFailed;
  }

  ReadResult Next(std::vector<uint8_t>* frame, std::string* error) override {
    std::string line;
    const Line r = input_.ReadLine(kMaxY4mLine, &line);
    if (r == Line::kEnd && !input_.failed()) return ReadResult::kEnd;
    if (!FrameLine(r, line, error)) return ReadResult::kFailed;
    const size_t got = ReadGrowing(input_, frame_bytes_, frame);
    if (got == frame_bytes_) {
      ++next_;
      return ReadResult::kFrame;
    }
    if (input_.failed()) {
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
  enum class Walked { kAll, kEnd, kCut, kFailed };

  // Passes over up to `frames` frames (-1: all), counting them in *walked
  // and next_. Ends at the end of the input, in a cut frame (its bytes in
  // *cut, passed over too), or at a fault, with the message.
  Walked Walk(int64_t frames, int64_t* walked, uint64_t* cut,
              std::string* error) {
    for (*walked = 0; frames < 0 || *walked < frames; ++*walked) {
      std::string line;
      const Line r = input_.ReadLine(kMaxY4mLine, &line);
      if (r == Line::kEnd && !input_.failed()) return Walked::kEnd;
      if (!FrameLine(r, line, error)) return Walked::kFailed;
      const uint64_t passed = input_.Skip(frame_bytes_);
      if (input_.failed()) {
        *error = ReadFailure();
        return Walked::kFailed;
      }
      if (passed == 0) {
        *error = NoPixels();
        return Walked::kFailed;
      }
      if (passed < frame_bytes_) {
        *cut = passed;
        return Walked::kCut;
      }
      ++next_;
      checked_ = next_;
    }
    return Walked::kAll;
  }

  // Checks a FRAME line as read.
  bool FrameLine(Line r, const std::string& line, std::string* error) {
    if (input_.failed()) {
      *error = ReadFailure();
      return false;
    }
    const std::string which = "frame " + std::to_string(next_);
    switch (r) {
      case Line::kLine:
        break;
      case Line::kEnd:
      case Line::kCut:
        *error = name() + " ends inside the FRAME line of " + which + " ('" +
                 Escaped(line) + "')";
        return false;
      case Line::kTooLong:
        *error = name() + ": " + which + " starts with a line longer than " +
                 std::to_string(kMaxY4mLine) +
                 " bytes where a FRAME line belongs ('" +
                 Escaped(line.substr(0, kShownLineBytes)) + "...')";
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

  std::string ReadFailure() const {
    return "cannot read " + name() +
           (input_.failure().empty() ? "" : ": " + input_.failure());
  }

  BufferedInput input_;
  Y4mHeader header_;
  size_t frame_bytes_ = 0;
  int64_t next_ = 0;
  int64_t known_ = -1;
};

}  // namespace

std::unique_ptr<FrameSource> MakeY4mSource(std::unique_ptr<ByteInput> input,
                                           std::string* error) {
  auto source = std::make_unique<Y4mSource>(std::move(input));
  if (!source->ReadHeader(error)) return nullptr;
  return source;
}

}  // namespace tintwell_tools
