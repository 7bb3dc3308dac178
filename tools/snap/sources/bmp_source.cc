// A BMP image as a frame source.
#include "formats/bmp_reader.h"
#include "sources/image_source.h"

namespace tintwell_tools {
namespace {

// ReadHeader has to succeed before Next is called, because ReadBmpPixels takes its geometry from
// the header_ stored there and goes on reading the same input.
class BmpSource : public ImageSource {
 public:
  using ImageSource::ImageSource;

  bool ReadHeader(std::string* error) override {
    // A rejected header returns before size_ is set, so the size never comes from it.
    if (!ReadBmpHeader(input(), kMaxSide, &header_, error)) return false;
    size_ = {header_.width, header_.height};
    return true;
  }
  const char* format() const override { return "BMP"; }

 protected:
  bool ReadPixels(std::vector<uint8_t>* bgra, std::string* error) override {
    return ReadBmpPixels(input(), header_, bgra, error);
  }

 private:
  BmpHeader header_;
};

}  // namespace

std::unique_ptr<ImageSource> NewBmpSource(std::unique_ptr<ByteInput> input) {
  return std::make_unique<BmpSource>(std::move(input));
}

}  // namespace tintwell_tools
