// encode's inputs, BMP files and raw BGRA frames, as one frame source. Each
// input is checked when the sequence is made and opened again when its
// frames are due, so that no more than one is open at a time.
#include <memory>

#include "io/path_names.h"
#include "report/messages.h"
#include "sources/frame_source.h"

namespace tintwell_tools {
namespace {

struct Input {
  std::string path;
  bool bmp;
  int64_t frames;  // -1: a stream, counted as it arrives
};

class BgraSequence : public FrameSource {
 public:
  bool CheckInputs(const std::vector<std::string>& paths,
                   const FrameSize* given, std::string* error,
                   bool* usage_error) {
    bool has_size = given != nullptr;
    if (has_size) size_ = *given;
    int from_stdin = 0;
    known_ = 0;
    for (const std::string& path : paths) {
      Input input{path, HasExtension(path, ".bmp"), 1};
      if (input.bmp) {
        std::unique_ptr<FrameSource> bmp = OpenBmpSource(path, error);
        if (bmp == nullptr) return false;
        if (!has_size) {
          size_ = bmp->size();
          has_size = true;
        } else if (bmp->size() != size_) {
          *error = bmp->name() + " is " + Dims(bmp->size()) + ", not " +
                   Dims(size_) + " like the other frames";
          return false;
        }
      } else {
        if (given == nullptr) {
          *error = "raw BGRA input " + QuotedInput(path) + " needs --size WxH";
          *usage_error = true;
          return false;
        }
        if (path == "-" && ++from_stdin > 1) {
          *error = "standard input (-) can be read only once";
          *usage_error = true;
          return false;
        }
        InputFile file;
        if (!file.Open(path, error)) return false;
        input.frames =
            file.is_stream()
                ? -1
                : file.length() / static_cast<int64_t>(BgraFrameBytes(size_));
      }
      known_ = known_ < 0 || input.frames < 0 ? -1 : known_ + input.frames;
      inputs_.push_back(input);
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
  bool OpenCurrent(std::string* error) {
    const Input& input = inputs_[at_];
    if (input.bmp) {
      current_ = OpenBmpSource(input.path, error);
      if (current_ != nullptr && current_->size() != size_) {
        *error = current_->name() + " changed while it was read";
        current_.reset();
      }
    } else {
      auto file = std::make_unique<InputFile>();
      if (file->Open(input.path, error)) {
        current_ = MakeRawSource(std::move(file), size_, BgraFrameBytes(size_),
                                 "BGRA");
      }
    }
    return current_ != nullptr;
  }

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
