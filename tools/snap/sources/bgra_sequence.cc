// encode's inputs, BMP and PNG images and raw BGRA frames, as one frame
// source. Each input is told apart by its first bytes and checked when the
// sequence is made; a regular file is opened again when its frames are due,
// so that no more than one is open at a time, a stream (read once) is kept
// open from the check on.
#include <memory>

#include "io/path_names.h"
#include "io/peeked_input.h"
#include "report/messages.h"
#include "sources/frame_source.h"

namespace tintwell_tools {
namespace {

struct Input {
  std::string path;
  ImageKind kind = ImageKind::kNone;    // kNone: raw BGRA frames
  int64_t frames = 1;                   // -1: a stream, counted as it arrives
  std::unique_ptr<FrameSource> opened;  // a stream's source, from the check
};

bool NamedAsImage(const std::string& path) {
  return HasExtension(path, ".bmp") || HasExtension(path, ".png");
}

class BgraSequence : public FrameSource {
 public:
  bool CheckInputs(const std::vector<std::string>& paths,
                   const FrameSize* given, std::string* error,
                   bool* usage_error) {
    given_ = given;
    if (given != nullptr) size_ = *given;
    int from_stdin = 0;
    known_ = 0;
    for (const std::string& path : paths) {
      if (path == "-" && ++from_stdin > 1) {
        *error = "standard input (-) can be read only once";
        *usage_error = true;
        return false;
      }
      Input input;
      input.path = path;
      if (!CheckInput(&input, error, usage_error)) return false;
      known_ = known_ < 0 || input.frames < 0 ? -1 : known_ + input.frames;
      inputs_.push_back(std::move(input));
    }
    name_ = inputs_.size() == 1 ? QuotedInput(inputs_[0].path) : "the input";
    return true;
  }

  const std::string& name() const override {
    return current_ != nullptr ? current_->name() : name_;
  }
  size_t frame_bytes() const override { return BgraFrameBytes(size_); }
  const char* format() const override { return "BGRA"; }
  int64_t known_frames() const override { return known_; }
  bool regular_file() const override { return known_ >= 0; }

  ReadResult Next(std::vector<uint8_t>* frame, std::string* error) override {
    for (;;) {
      if (current_ == nullptr) {
        if (at_ == inputs_.size()) return ReadResult::kEnd;
        if (!OpenCurrent(error)) return ReadResult::kFailed;
      }
      const ReadResult r = current_->Next(frame, error);
      if (r != ReadResult::kEnd) return r;
      if (current_->cut_bytes() > 0) {
        // Only the last input may end in a cut frame: elsewhere the
        // frames after it would be misaligned in the output.
        cut_bytes_ = current_->cut_bytes();
        if (at_ + 1 < inputs_.size()) {
          *error = current_->name() +
                   " ends inside a frame: " + std::to_string(cut_bytes_) +
                   " of its " + std::to_string(frame_bytes()) + " bytes (" +
                   Dims(size_) + " BGRA); check --size";
          return ReadResult::kFailed;
        }
      }
      current_.reset();
      ++at_;
    }
  }

  // Regular files seek over their frames, streams read them.
  bool Skip(int64_t n, int64_t* skipped, std::string* error) override {
    // Walks the inputs until the skip is used up or the inputs end.
    *skipped = 0;
    while (*skipped < n) {
      if (current_ == nullptr) {
        if (at_ == inputs_.size()) break;
        if (!OpenCurrent(error)) return false;
      }
      int64_t k = 0;
      if (!current_->Skip(n - *skipped, &k, error)) return false;
      *skipped += k;
      if (*skipped < n) {
        current_.reset();
        ++at_;
      }
    }
    return true;
  }

 private:
  // Opens one input and tells what it holds: an image by its first bytes
  // (a name that says image must hold one), else raw BGRA frames, which
  // need --size.
  bool CheckInput(Input* input, std::string* error, bool* usage_error) {
    std::unique_ptr<ByteInput> bytes = Open(input->path, error);
    if (bytes == nullptr) return false;
    const std::vector<uint8_t> head = Peek(&bytes, kImageMagicBytes);
    if (bytes->failed()) {
      *error = "cannot read " + bytes->name();
      return false;
    }
    input->kind = RecogniseImage(head.data(), head.size());
    const bool stream = bytes->length() < 0;
    std::unique_ptr<FrameSource> source;
    if (input->kind != ImageKind::kNone) {
      source = MakeImageSource(std::move(bytes), input->kind, error);
      if (source == nullptr || !TakeSize(*source, error)) return false;
    } else if (NamedAsImage(input->path)) {
      *error = QuotedInput(input->path) +
               " is named as an image but starts like neither a BMP nor a "
               "PNG file";
      return false;
    } else if (given_ == nullptr) {
      *error =
          "raw BGRA input " + QuotedInput(input->path) + " needs --size WxH";
      *usage_error = true;
      return false;
    } else {
      input->frames =
          stream ? -1 : bytes->length() / static_cast<int64_t>(frame_bytes());
      source = MakeRawSource(std::move(bytes), size_, frame_bytes(), "BGRA");
    }
    if (stream) input->opened = std::move(source);
    return true;
  }

  // The first image sets the frame size unless --size did; every other
  // must have it.
  bool TakeSize(const FrameSource& image, std::string* error) {
    if (!has_size_ && given_ == nullptr) {
      size_ = image.size();
      has_size_ = true;
    } else if (image.size() != size_) {
      *error = image.name() + " is " + Dims(image.size()) + ", not " +
               Dims(size_) + " like the other frames";
      return false;
    }
    return true;
  }

  static std::unique_ptr<ByteInput> Open(const std::string& path,
                                         std::string* error) {
    auto file = std::make_unique<InputFile>();
    if (!file->Open(path, error)) return nullptr;
    return file;
  }

  bool OpenCurrent(std::string* error) {
    Input& input = inputs_[at_];
    if (input.opened != nullptr) {
      current_ = std::move(input.opened);
      return true;
    }
    std::unique_ptr<ByteInput> bytes = Open(input.path, error);
    if (bytes == nullptr) return false;
    if (input.kind == ImageKind::kNone) {
      current_ = MakeRawSource(std::move(bytes), size_, frame_bytes(), "BGRA");
      return true;
    }
    current_ = MakeImageSource(std::move(bytes), input.kind, error);
    if (current_ != nullptr && current_->size() != size_) {
      *error = current_->name() + " changed while it was read";
      current_.reset();
    }
    return current_ != nullptr;
  }

  const FrameSize* given_ = nullptr;
  bool has_size_ = false;
  std::vector<Input> inputs_;
  std::string name_;
  int64_t known_ = 0;
  size_t at_ = 0;
  std::unique_ptr<FrameSource> current_;
};

}  // namespace

std::unique_ptr<FrameSource> OpenBgraSequence(
    const std::vector<std::string>& paths, const FrameSize* size,
    std::string* error, bool* usage_error) {
  *usage_error = false;
  auto sequence = std::make_unique<BgraSequence>();
  if (!sequence->CheckInputs(paths, size, error, usage_error)) return nullptr;
  return sequence;
}

}  // namespace tintwell_tools
