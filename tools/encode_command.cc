// tintwell-snap encode: BMP images or raw BGRA frames to one raw planar
// 4:2:0 file.
#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bmp_reader.h"
#include "commands.h"
#include "progress.h"
#include "tintwell.h"
#include "tool_io.h"
#include "wide_path.h"

namespace tintwell_tools {
namespace {

// One input file: a BMP (one frame) or raw BGRA frames.
struct Source {
  std::string path;
  bool bmp = false;
  int64_t frames = 0;
};

std::string Dims(FrameSize s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// Reads a BMP as a BGRA frame of the expected size.
bool LoadBmp(const std::string& path, FrameSize expected,
             std::vector<uint8_t>* bgra, std::string* error) {
  std::vector<uint8_t> file;
  if (!ReadWholeFile(path, &file, error)) return false;
  BmpImage image;
  if (!ParseBmp(file, kMaxSide, &image, error)) {
    *error = "'" + path + "': " + *error;
    return false;
  }
  const FrameSize got{image.width, image.height};
  if (got.width != expected.width || got.height != expected.height) {
    *error = "'" + path + "' is " + Dims(got) + ", not " + Dims(expected) +
             " like the other frames";
    return false;
  }
  if (image.channels == 4) {
    *bgra = std::move(image.pixels);
    return true;
  }
  if (BGRToBGRA(bgra->data(), got.width, got.height, image.pixels.data(),
                got.width, got.height) != 1) {
    *error = "widening '" + path + "' to BGRA failed";
    return false;
  }
  return true;
}

// Encodes one BGRA frame into a raw 4:2:0 frame. The encoder converts whole
// 2x2 blocks only, so an odd last column or row is encoded from a copy of
// the frame with that column or row repeated, and the planes are cropped
// back: every byte of the output frame is written.
class FrameEncoder {
 public:
  FrameEncoder(FrameSize size, int32_t selector)
      : size_(size),
        even_{(size.width + 1) & ~1, (size.height + 1) & ~1},
        layout_(PlanarLayoutFor(size)),
        selector_(selector),
        padded_(size.width == even_.width && size.height == even_.height
                    ? 0
                    : BgraFrameBytes(even_)),
        planes_(PlanarLayoutFor(even_).frame_bytes) {}

  bool Encode(const std::vector<uint8_t>& bgra, std::vector<uint8_t>* out) {
    const uint8_t* src = bgra.data();
    if (!padded_.empty()) {
      Pad(bgra);
      src = padded_.data();
    }
    const PlanarLayout even = PlanarLayoutFor(even_);
    uint8_t* y = planes_.data();
    uint8_t* u = y + even.y_bytes;
    uint8_t* v = u + even.chroma_bytes;
    if (BGRAToYUV420(y, even_.width, u, even.chroma_width, v,
                     even.chroma_width, src, even_.width, even_.height,
                     selector_) != 1) {
      return false;
    }
    uint8_t* dst = out->data();
    for (int r = 0; r < size_.height; ++r) {
      std::copy_n(y + static_cast<size_t>(r) * even_.width, size_.width,
                  dst + static_cast<size_t>(r) * size_.width);
    }
    // Chroma planes already have ceil(width / 2) x ceil(height / 2) samples.
    std::copy_n(u, 2 * even.chroma_bytes, dst + layout_.y_bytes);
    return true;
  }

 private:
  void Pad(const std::vector<uint8_t>& bgra) {
    const size_t src_row = static_cast<size_t>(size_.width) * 4;
    const size_t dst_row = static_cast<size_t>(even_.width) * 4;
    for (int r = 0; r < even_.height; ++r) {
      const int from = r < size_.height ? r : size_.height - 1;
      uint8_t* d = padded_.data() + r * dst_row;
      std::copy_n(bgra.data() + from * src_row, src_row, d);
      if (even_.width != size_.width) {
        std::copy_n(d + src_row - 4, 4, d + src_row);
      }
    }
  }

  FrameSize size_;
  FrameSize even_;
  PlanarLayout layout_;
  int32_t selector_;
  std::vector<uint8_t> padded_;
  std::vector<uint8_t> planes_;
};

}  // namespace

int RunEncode(const Options& options) {
  if (options.inputs.empty()) {
    std::fprintf(stderr, "tintwell-snap: encode needs an input file\n");
    return kExitUsage;
  }
  const std::string output =
      options.output.empty() ? WithoutExtension(options.inputs[0]) + ".yuv"
                             : options.output;

  // Check what can be checked before writing anything: that each input
  // exists and that raw files hold whole frames. The frame size comes from
  // --size or else from the first BMP; the other BMPs are held to it as
  // they are read.
  std::string error;
  std::vector<Source> sources;
  bool has_size = options.has_size;
  FrameSize size = options.size;
  for (const std::string& path : options.inputs) {
    std::error_code ec;
    if (std::filesystem::equivalent(FilePath(path), FilePath(output), ec)) {
      return Fail("output '" + output + "' is also an input");
    }
    Source source{path, HasExtension(path, ".bmp"), 1};
    if (source.bmp && !has_size) {
      std::vector<uint8_t> file;
      BmpImage image;
      if (!ReadWholeFile(path, &file, &error)) return Fail(error);
      if (!ParseBmp(file, kMaxSide, &image, &error)) {
        return Fail("'" + path + "': " + error);
      }
      size = {image.width, image.height};
      has_size = true;
    }
    if (!source.bmp) {
      if (!options.has_size) {
        std::fprintf(stderr,
                     "tintwell-snap: raw BGRA input '%s' needs --size WxH\n",
                     path.c_str());
        return kExitUsage;
      }
      InputFile input;
      if (!input.Open(path, &error)) return Fail(error);
      const size_t frame_bytes = BgraFrameBytes(size);
      if (input.size() == 0 || input.size() % frame_bytes != 0) {
        return Fail(FrameCountMismatch(path, input.size(), size, "BGRA",
                                       frame_bytes));
      }
      source.frames = static_cast<int64_t>(input.size() / frame_bytes);
    } else {
      InputFile probe;  // report a missing BMP now, not halfway through
      if (!probe.Open(path, &error)) return Fail(error);
    }
    sources.push_back(source);
  }
  int64_t available = 0;
  for (const Source& s : sources) available += s.frames;
  int64_t first = 0, count = 0;
  if (!SelectFrames(options, available,
                    sources.size() == 1 ? "'" + sources[0].path + "'"
                                        : std::string("the input"),
                    &first, &count, &error)) {
    return Fail(error);
  }

  std::FILE* out = OpenFile(output, "wb");
  if (out == nullptr) {
    return Fail("cannot create '" + output + "': " + std::strerror(errno));
  }
  auto abandon = [&](const std::string& message) {
    std::fclose(out);
    std::error_code ec;
    if (std::filesystem::is_regular_file(FilePath(output), ec)) {
      std::filesystem::remove(FilePath(output), ec);
    }
    return Fail(message + "; '" + output + "' not written");
  };

  const PlanarLayout layout = PlanarLayoutFor(size);
  FrameEncoder encoder(size, options.matrix->selector);
  std::vector<uint8_t> bgra(BgraFrameBytes(size));
  std::vector<uint8_t> planar(layout.frame_bytes);
  Progress progress("encode", count, options.quiet);
  int64_t index = 0;  // number of the current source's first frame
  int64_t written = 0;
  for (const Source& source : sources) {
    const int64_t begin = std::max(first, index);
    const int64_t end = std::min(first + count, index + source.frames);
    InputFile raw;
    if (begin < end && !source.bmp) {
      if (!raw.Open(source.path, &error)) return abandon(error);
      if (!raw.Seek(static_cast<uint64_t>(begin - index) * bgra.size())) {
        return abandon("cannot seek in '" + source.path + "'");
      }
    }
    for (int64_t frame = begin; frame < end; ++frame) {
      if (source.bmp) {
        if (!LoadBmp(source.path, size, &bgra, &error)) return abandon(error);
      } else if (!raw.Read(&bgra)) {
        return abandon("cannot read '" + source.path + "'");
      }
      if (!encoder.Encode(bgra, &planar)) {
        return abandon("encoding frame " + std::to_string(frame) + " failed");
      }
      if (std::fwrite(planar.data(), 1, planar.size(), out) != planar.size()) {
        return abandon("cannot write '" + output + "'");
      }
      progress.Update(++written);
    }
    index += source.frames;
  }
  if (std::fclose(out) != 0) {
    std::error_code ec;
    std::filesystem::remove(FilePath(output), ec);
    return Fail("cannot write '" + output + "'");
  }
  progress.EndLine();
  std::printf("encoded %" PRId64 " %s of %dx%d (%s) to '%s' in %.2f s\n",
              count, count == 1 ? "frame" : "frames", size.width, size.height,
              options.matrix->name, output.c_str(),
              progress.ElapsedSeconds());
  return 0;
}

}  // namespace tintwell_tools
