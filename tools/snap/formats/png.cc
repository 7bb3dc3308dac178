#include "formats/png.h"

#include <csetjmp>
#include <cstring>

#if defined(TINTWELL_SNAP_HAS_PNG)
#include <png.h>
#endif

namespace tintwell_tools {

const char kNoPngSupport[] = "this tintwell-snap was built without PNG support";

#if defined(TINTWELL_SNAP_HAS_PNG)

namespace {

// zlib level 3: most of the size of level 9 at a fraction of its time.
constexpr int kPngCompression = 3;

}  // namespace

bool PngSupported() { return true; }

// libpng reports errors by longjmp; nothing here owns a C++ object across
// the jump.
bool EncodePng(std::FILE* file, const uint8_t* bgra, FrameSize size) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, kPngCompression);
  png_set_IHDR(png, info, static_cast<png_uint_32>(size.width),
               static_cast<png_uint_32>(size.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows are B, G, R, A: swap to R, G, B and drop the fourth byte.
  png_set_bgr(png);
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  const size_t row = static_cast<size_t>(size.width) * 4;
  for (int r = 0; r < size.height; ++r) {
    png_write_row(png, const_cast<png_bytep>(bgra + r * row));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::ferror(file) == 0;
}

// What the reader's libpng callbacks share. The reason for a failure is
// kept in a plain array: the callbacks run inside libpng, and nothing
// there may throw.
struct PngReader::State {
  ByteInput* input = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  char reason[160] = "";
  FrameSize size;
  bool interlaced = false;

  ~State() {
    if (png != nullptr) {
      png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
  }
};

namespace {

using State = PngReader::State;

void SetReason(State* s, const char* reason) {
  std::strncpy(s->reason, reason, sizeof s->reason - 1);
}

extern "C" void OnPngError(png_structp png, png_const_charp message) {
  SetReason(static_cast<State*>(png_get_error_ptr(png)), message);
  png_longjmp(png, 1);
}

extern "C" void OnPngWarning(png_structp, png_const_charp) {}

extern "C" void ReadPngBytes(png_structp png, png_bytep data, size_t n) {
  State* s = static_cast<State*>(png_get_io_ptr(png));
  if (ReadFully(*s->input, data, n) == n) return;
  if (s->input->failed()) {
    SetReason(s, "it could not be read");
  } else {
    SetReason(s, "it ends early");
  }
  png_longjmp(png, 1);
}

// The headers, and the transformations to 8-bit BGRA. Only trivially
// destructible objects live in the frames a longjmp leaves.
bool ReadInfo(State* s) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_set_read_fn(s->png, s, ReadPngBytes);
  png_read_info(s->png, s->info);
  const png_byte colour = png_get_color_type(s->png, s->info);
  const bool has_alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 ||
                         png_get_valid(s->png, s->info, PNG_INFO_tRNS) != 0;
  png_set_expand(s->png);  // palette and low-bit grey to 8 bits, tRNS to A
  png_set_scale_16(s->png);
  png_set_gray_to_rgb(s->png);
  png_set_bgr(s->png);
  if (!has_alpha) png_set_filler(s->png, 0xFF, PNG_FILLER_AFTER);
  s->interlaced = png_set_interlace_handling(s->png) > 1;
  png_read_update_info(s->png, s->info);
  s->size = {static_cast<int>(png_get_image_width(s->png, s->info)),
             static_cast<int>(png_get_image_height(s->png, s->info))};
  return true;
}

// Rows one by one, the frame growing with them.
bool ReadRows(State* s, std::vector<uint8_t>* bgra) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  const size_t row = static_cast<size_t>(s->size.width) * 4;
  for (int r = 0; r < s->size.height; ++r) {
    bgra->resize((static_cast<size_t>(r) + 1) * row);
    png_read_row(s->png, bgra->data() + r * row, nullptr);
  }
  png_read_end(s->png, nullptr);
  return true;
}

// Every pass of an interlaced image into the whole frame.
bool ReadPasses(State* s, png_bytepp rows) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_read_image(s->png, rows);
  png_read_end(s->png, nullptr);
  return true;
}

}  // namespace

PngReader::PngReader() : state_(std::make_unique<State>()) {}
PngReader::~PngReader() = default;

FrameSize PngReader::size() const { return state_->size; }

bool PngReader::ReadHeader(ByteInput& input, int max_side, std::string* error) {
  State* s = state_.get();
  s->input = &input;
  s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s, OnPngError,
                                  OnPngWarning);
  s->info = s->png != nullptr ? png_create_info_struct(s->png) : nullptr;
  if (s->info == nullptr) {
    *error = "out of memory for libpng";
    return false;
  }
  if (!ReadInfo(s)) {
    *error = std::string("not a readable PNG image (") + s->reason + ")";
    return false;
  }
  if (s->size.width > max_side || s->size.height > max_side) {
    *error = "PNG of " + Dims(s->size) + " pixels; each side must be 1.." +
             std::to_string(max_side);
    return false;
  }
  if (png_get_rowbytes(s->png, s->info) !=
      static_cast<size_t>(s->size.width) * 4) {
    *error = "PNG of a kind it cannot read as 8-bit BGRA";
    return false;
  }
  return true;
}

bool PngReader::ReadPixels(std::vector<uint8_t>* bgra, std::string* error) {
  State* s = state_.get();
  bool ok = false;
  if (s->interlaced) {
    const size_t row = static_cast<size_t>(s->size.width) * 4;
    bgra->resize(row * static_cast<size_t>(s->size.height));
    std::vector<png_bytep> rows(static_cast<size_t>(s->size.height));
    for (size_t r = 0; r < rows.size(); ++r) rows[r] = bgra->data() + r * row;
    ok = ReadPasses(s, rows.data());
  } else {
    ok = ReadRows(s, bgra);
  }
  if (!ok) {
    *error = std::string("its PNG pixels cannot be read (") + s->reason + ")";
  }
  return ok;
}

#else

bool PngSupported() { return false; }

bool EncodePng(std::FILE*, const uint8_t*, FrameSize) { return false; }

struct PngReader::State {};
PngReader::PngReader() : state_(std::make_unique<State>()) {}
PngReader::~PngReader() = default;
FrameSize PngReader::size() const { return {}; }
bool PngReader::ReadHeader(ByteInput&, int, std::string* error) {
  *error = kNoPngSupport;
  return false;
}
bool PngReader::ReadPixels(std::vector<uint8_t>*, std::string* error) {
  *error = kNoPngSupport;
  return false;
}

#endif

}  // namespace tintwell_tools
