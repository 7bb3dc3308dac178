// PNG snapshots through libpng: 8-bit RGB, written to a temporary file and
// put in place whole, like every other output.
#include <csetjmp>
#include <cstdio>

#include "io/replacing_output.h"
#include "report/messages.h"
#include "sinks/frame_sink.h"

#if defined(TINTWELL_SNAP_HAS_PNG)
#include <png.h>
#endif

namespace tintwell_tools {

#if defined(TINTWELL_SNAP_HAS_PNG)

namespace {

// zlib level 3: most of the size of level 9 at a fraction of its time.
constexpr int kPngCompression = 3;

// libpng reports errors by longjmp; nothing here owns a C++ object across
// the jump. Returns false on any error of libpng or of the file.
bool EncodePng(std::FILE* file, const uint8_t* bgra, int width, int height) {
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
  png_set_IHDR(png, info, static_cast<png_uint_32>(width),
               static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows are B, G, R, A: swap to R, G, B and drop the fourth byte.
  png_set_bgr(png);
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  const size_t row = static_cast<size_t>(width) * 4;
  for (int r = 0; r < height; ++r) {
    png_write_row(png, const_cast<png_bytep>(bgra + r * row));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::ferror(file) == 0;
}

}  // namespace

bool CanWritePng() { return true; }

bool WritePng(const std::string& name, const std::vector<uint8_t>& bgra,
              FrameSize size, bool overwrite, std::string* error) {
  return WriteWhole(
      name, ReplacingOutput::Writer::kStream, overwrite,
      [&](const ReplacingOutput& output) {
        return EncodePng(output.stream(), bgra.data(), size.width, size.height);
      },
      error);
}

#else

bool CanWritePng() { return false; }

bool WritePng(const std::string& name, const std::vector<uint8_t>&, FrameSize,
              bool, std::string* error) {
  *error = "cannot write " + QuotedOutput(name) +
           ": this tintwell-snap was built without PNG support";
  return false;
}

#endif

}  // namespace tintwell_tools
