// A BMP file as a frame source of one BGRA frame.
#include "formats/bmp_reader.h"
#include "sources/frame_source.h"

namespace tintwell_tools {
namespace {

class BmpSource : public FrameSource {
 public:
  bool Open(const std::string& path, std::string* error) {
    if (!file_.Open(path, error) ||
        !ReadBmpHeader(file_, kMaxSide, &header_, error)) {
      return false;
    }
    size_ = {header_.width, header_.height};
    return true;
  }

  const std::string& name() const override { return file_.name(); }
  size_t frame_bytes() const override { return BgraFrameBytes(size_); }
  const char* format() const override { return "BMP"; }
  int64_t known_frames() const override { return 1; }

  ReadResult Next(std::vector<uint8_t>* frame, std::string* error) override {
    if (done_) return ReadResult::kEnd;
    if (!ReadBmpPixels(file_, header_, frame, error)) {
      return ReadResult::kFailed;
    }
    done_ = true;
    return ReadResult::kFrame;
  }

  bool Skip(int64_t n, int64_t* skipped, std::string*) override {
    *skipped = n > 0 && !done_ ? 1 : 0;
    done_ = done_ || n > 0;
    return true;
  }

 private:
  InputFile file_;
  BmpHeader header_;
  bool done_ = false;
};

}  // namespace

std::unique_ptr<FrameSource> OpenBmpSource(const std::string& path,
                                           std::string* error) {
  auto source = std::make_unique<BmpSource>();
  if (!source->Open(path, error)) return nullptr;
  return source;
}

}  // namespace tintwell_tools
