// A PNG image as a frame source, through libpng.
#include "formats/png.h"
#include "sources/image_source.h"

namespace tintwell_tools {
namespace {

// ReadPixels gets no input of its own and relies on what reader_ kept from ReadHeader, so both
// must run on the same object, header first. As a member of the derived class, reader_ is
// destroyed before the input held by the base.
class PngSource : public ImageSource {
 public:
  using ImageSource::ImageSource;

  bool ReadHeader(std::string* error) override {
    if (!reader_.ReadHeader(input(), kMaxSide, error)) {
      *error = name() + ": " + *error;
      return false;
    }
    size_ = reader_.size();
    return true;
  }
  const char* format() const override { return "PNG"; }

 protected:
  bool ReadPixels(std::vector<uint8_t>* bgra, std::string* error) override {
    if (reader_.ReadPixels(bgra, error)) return true;
    *error = name() + ": " + *error;
    return false;
  }

 private:
  PngReader reader_;
};

}  // namespace

std::unique_ptr<ImageSource> NewPngSource(std::unique_ptr<ByteInput> input) {
  return std::make_unique<PngSource>(std::move(input));
}

}  // namespace tintwell_tools
