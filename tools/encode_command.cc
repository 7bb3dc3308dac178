// tintwell-snap encode: BMP images or raw BGRA frames to one raw planar
// 4:2:0 file or y4m stream, written whole or not at all.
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
#include "replacing_output.h"
#include "tintwell.h"
#include "tool_io.h"
#include "y4m.h"

namespace tintwell_tools {
namespace {

// One input: a BMP (one frame) or raw BGRA frames, from a file or a stream
// (frames -1: counted as they arrive).
struct Source {
  std::string path;
  bool bmp = false;
  // 1 for a BMP; for a regular raw file, its size divided by the frame size.
  int64_t frames = 0;
};

// Checks every input before anything is written: BMPs are parsed whole and
// held to one size, raw files must hold whole frames, and no input may be
// the output. The frame size comes from --size or else from the first BMP.
// Returns 0 or the exit status of the failure.
int CheckInputs(const Options& options, const std::string& output,
                std::vector<Source>* sources, FrameSize* size) {
  std::string error;
  // Once true, `size` is binding: a BMP of any other size is refused, whether the size came from
  // --size or from an earlier BMP.
  bool has_size = options.has_size;
  *size = options.size;
  int from_stdin = 0;
  for (const std::string& path : options.inputs) {
    if (SameFile(path, output)) {
      return Fail("output '" + output + "' is also an input");
    }
    Source source{path, HasExtension(path, ".bmp"), 1};
    if (source.bmp) {
      // The parsed image is dropped after the check and LoadBmp reads the file again when its turn
      // comes, so a long list of BMPs never has to fit in memory at once.
      std::vector<uint8_t> file;
      BmpImage image;
      if (!ReadWholeFile(path, &file, &error)) return Fail(error);
      if (!ParseBmp(file, kMaxSide, &image, &error)) {
        return Fail("'" + path + "': " + error);
      }
      const FrameSize got{image.width, image.height};
      if (!has_size) {
        *size = got;
        has_size = true;
      } else if (got.width != size->width || got.height != size->height) {
        return Fail("'" + path + "' is " + Dims(got) + ", not " + Dims(*size) +
                    " like the other frames");
      }
    } else {
      // Tests the option and not has_size: a size learnt from an earlier BMP does not count, so a
      // BMP followed by a raw file still needs --size.
      if (!options.has_size) {
        return UsageError("raw BGRA input " +
                          (path == "-" ? std::string("from standard input")
                                       : "'" + path + "'") +
                          " needs --size WxH");
      }
      if (path == "-" && ++from_stdin > 1) {
        return UsageError("standard input (-) can be read only once");
      }
      InputFile input;
      if (!input.Open(path, &error)) return Fail(error);
      const size_t frame_bytes = BgraFrameBytes(*size);
      // A stream has no size to check here; an incomplete last frame is noticed only when
      // RunEncode reads it.
      if (input.is_stream()) {
        // RunEncode takes a negative count as unknown and then checks --start and --frames against
        // what was actually read.
        source.frames = -1;
      } else if (input.size() == 0 || input.size() % frame_bytes != 0) {
        return Fail(FrameCountMismatch(path, input.size(), *size, "BGRA",
                                       frame_bytes));
      } else {
        // For 4x2 frames of 32 bytes, a 96-byte file gives 3 frames, while 100 bytes or an empty
        // file was refused above.
        source.frames = static_cast<int64_t>(input.size() / frame_bytes);
      }
    }
    sources->push_back(source);
  }
  return 0;
}

// Reads a BMP as a BGRA frame of the expected size.
bool LoadBmp(const std::string& path, FrameSize expected,
             std::vector<uint8_t>* bgra, std::string* error) {
  // For a 3-channel BMP, `bgra` must already have room for width * height * 4 bytes, since the
  // widening writes through its data pointer without resizing it.
  std::vector<uint8_t> file;
  if (!ReadWholeFile(path, &file, error)) return false;
  BmpImage image;
  if (!ParseBmp(file, kMaxSide, &image, error)) {
    *error = "'" + path + "': " + *error;
    return false;
  }
  // CheckInputs saw this file at the expected size, but it is read anew here. The buffers of the
  // encoder are sized for `expected`, so a different size must not get through.
  const FrameSize got{image.width, image.height};
  if (got.width != expected.width || got.height != expected.height) {
    *error = "'" + path + "' changed while it was read";
    return false;
  }
  // Four channels are already in BGRA order, so the pixel buffer is taken over without a copy and
  // replaces the caller's.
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
  // even_ rounds each side up to a multiple of two: 5x3 becomes 6x4, and 6x4 stays as it is.
  // padded_ stays empty when nothing was rounded, which Encode uses as the sign that no padding is
  // needed. Both padded_ and planes_ are computed from even_, so even_ must stay declared before
  // them.
  FrameEncoder(FrameSize size, int32_t selector)
      : size_(size),
        even_{(size.width + 1) & ~1, (size.height + 1) & ~1},
        layout_(PlanarLayoutFor(size)),
        selector_(selector),
        padded_(size.width == even_.width && size.height == even_.height
                    ? 0
                    : BgraFrameBytes(even_)),
        planes_(PlanarLayoutFor(even_).frame_bytes) {}

  // `bgra` must hold a full frame of size_, and `out` must already have the frame_bytes of that
  // size's layout, because neither is checked or resized. The work buffers are members reused from
  // frame to frame, so one encoder cannot run two calls at once.
  bool Encode(const std::vector<uint8_t>& bgra, std::vector<uint8_t>* out) {
    const uint8_t* src = bgra.data();
    if (!padded_.empty()) {
      Pad(bgra);
      src = padded_.data();
    }
    // The planes lie back to back in planes_. For a 5x3 frame padded to 6x4, Y takes 24 bytes and
    // U and V take 6 each, 36 in all.
    const PlanarLayout even = PlanarLayoutFor(even_);
    uint8_t* y = planes_.data();
    uint8_t* u = y + even.y_bytes;
    uint8_t* v = u + even.chroma_bytes;
    if (BGRAToYUV420(y, even_.width, u, even.chroma_width, v,
                     even.chroma_width, src, even_.width, even_.height,
                     selector_) != 1) {
      return false;
    }
    // Cropping drops the repeated column and row from Y only. In the 5x3 example, 5 of the 6
    // samples are kept in each of the first 3 rows, giving 15 bytes, and the 12 chroma bytes
    // follow at offset 15.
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
  // Fills padded_ from a frame with an odd side. With 5x3 padded to 6x4, row 3 is taken from row 2
  // again, and each row gets a sixth pixel.
  void Pad(const std::vector<uint8_t>& bgra) {
    const size_t src_row = static_cast<size_t>(size_.width) * 4;
    const size_t dst_row = static_cast<size_t>(even_.width) * 4;
    for (int r = 0; r < even_.height; ++r) {
      const int from = r < size_.height ? r : size_.height - 1;
      uint8_t* d = padded_.data() + r * dst_row;
      std::copy_n(bgra.data() + from * src_row, src_row, d);
      if (even_.width != size_.width) {
        // Repeats the last pixel of the row: at width 5 a source row is 20 bytes, so bytes 16 to
        // 19 are copied to 20 to 23.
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

// Checks all inputs, fixes the range of frames, and only then begins the output. Frames are
// numbered from 0 across all inputs in command-line order, so --start and --frames may begin in
// one file and end in another. Once the output is begun, failures go through `abandon`; the target
// is replaced only by the Commit near the end.
int RunEncode(const Options& options) {
  if (options.inputs.empty()) {
    return UsageError("encode needs an input (files, or - for raw BGRA "
                      "frames on standard input)");
  }
  const bool y4m_name = HasExtension(options.output, ".y4m");
  const bool y4m = options.y4m || y4m_name;
  // The default output name is derived from the first input, and standard input has no name to
  // derive it from.
  if (options.output.empty() && options.inputs[0] == "-") {
    return UsageError("encode of standard input needs -o OUTPUT (- for "
                      "standard output)");
  }
  const std::string output =
      options.output.empty()
          ? WithoutExtension(options.inputs[0]) + (y4m ? ".y4m" : ".yuv")
          : options.output;

  std::vector<Source> sources;
  FrameSize size;
  if (const int status = CheckInputs(options, output, &sources, &size)) {
    return status;
  }
  // One stream among the inputs makes the total unknown. `available` then includes a -1 and must
  // not be used, so SelectFrames is called only when all_known holds.
  bool all_known = true;
  int64_t available = 0;
  for (const Source& s : sources) {
    all_known = all_known && s.frames >= 0;
    available += s.frames;
  }
  std::string error;
  int64_t first = options.start;
  int64_t count = options.has_frames ? options.frames : -1;
  if (all_known &&
      !SelectFrames(options, available,
                    sources.size() == 1 ? "'" + sources[0].path + "'"
                                        : std::string("the input"),
                    &first, &count, &error)) {
    return Fail(error);
  }

  ReplacingOutput out;
  if (!out.Begin(output, ReplacingOutput::Writer::kStream, &error)) {
    return Fail(error);
  }
  const std::string output_name =
      out.to_stdout() ? std::string("standard output") : "'" + output + "'";
  auto abandon = [&](const std::string& message) {
    out.Abandon();
    return Fail(message + (out.to_stdout() ? "" : "; " + output_name +
                                                      " left as it was"));
  };
  // Writes through a buffered stream, so a full disk may show up only when Commit flushes.
  auto put = [&](const void* data, size_t bytes) {
    return std::fwrite(data, 1, bytes, out.stream()) == bytes;
  };
  auto write_failed = [&] {
    return abandon("cannot write " + output_name + ": " +
                   std::strerror(errno));
  };
  const bool full_range = options.matrix->selector == TINTWELL_BT601_FULL ||
                          options.matrix->selector == TINTWELL_BT709_FULL;
  // The header is written once, before any frame; the FRAME line in `emit` is repeated for each
  // one.
  if (y4m) {
    const std::string header = Y4mHeaderLine(size, options.rate, full_range);
    if (!put(header.data(), header.size())) return write_failed();
  }

  const PlanarLayout layout = PlanarLayoutFor(size);
  FrameEncoder encoder(size, options.matrix->selector);
  // Also the unit of reading: raw input is taken bgra.size() bytes at a time, and the seek below
  // counts in the same unit.
  std::vector<uint8_t> bgra(BgraFrameBytes(size));
  std::vector<uint8_t> planar(layout.frame_bytes);
  Progress progress("encode", count, options.quiet);
  int64_t index = 0;  // number of the next frame of the inputs
  int64_t written = 0;
  // With first 2 and count 3 this accepts frames 2, 3 and 4; a negative count sets no upper end.
  auto wanted = [&] {
    return index >= first && (count < 0 || index < first + count);
  };
  // Encodes the frame in bgra and appends it to the output.
  auto emit = [&](std::string* failure) {
    if (!encoder.Encode(bgra, &planar)) {
      *failure = "encoding frame " + std::to_string(index) + " failed";
      return false;
    }
    // The size of the FRAME line is taken less one to leave out its terminating zero.
    if ((y4m && !put(kY4mFrameLine, sizeof kY4mFrameLine - 1)) ||
        !put(planar.data(), planar.size())) {
      *failure = "cannot write " + output_name + ": " + std::strerror(errno);
      return false;
    }
    progress.Update(++written);
    return true;
  };
  for (const Source& source : sources) {
    // Later inputs are not opened once the count is reached.
    if (count >= 0 && written == count) break;
    if (source.bmp) {
      // A BMP outside the range is not read again, but still takes a number below.
      if (wanted() && (!LoadBmp(source.path, size, &bgra, &error) ||
                       !emit(&error))) {
        return abandon(error);
      }
      ++index;
      continue;
    }
    InputFile raw;
    if (!raw.Open(source.path, &error)) return abandon(error);
    // Regular files are skipped by seeking. With first 5 and files of 3 and 4 frames, the first
    // file is skipped whole and ends at once, and the second is entered at its frame 2. Streams
    // cannot seek, so their unwanted frames are read and dropped in the loop below.
    if (!raw.is_stream() && index < first) {
      const int64_t skip = std::min(first - index, source.frames);
      if (!raw.Seek(static_cast<uint64_t>(skip) * bgra.size())) {
        return abandon("cannot seek in " + raw.name());
      }
      index += skip;
    }
    // The count is tested before each read, so nothing more is taken from a stream after the last
    // wanted frame.
    while (count < 0 || written < count) {
      const size_t got = raw.ReadUpTo(bgra.data(), bgra.size());
      // Zero bytes without a read error is an end exactly between frames; any other short read is
      // a failure, either of the read or of a frame cut off midway.
      if (got == 0 && !raw.failed()) break;
      if (got != bgra.size()) {
        return abandon(
            raw.failed()
                ? "cannot read " + raw.name() + ": " + std::strerror(errno)
                : raw.name() + " ends inside frame " + std::to_string(index) +
                      ": " + std::to_string(got) + " of its " +
                      std::to_string(bgra.size()) + " bytes (" + Dims(size) +
                      " BGRA); check --size");
      }
      if (wanted() && !emit(&error)) return abandon(error);
      ++index;
    }
  }
  // With a stream among the inputs, this is where a --frames larger than the input is found out,
  // after the frames that did exist were encoded.
  if (count >= 0 && written < count) {
    return abandon("the input holds " + std::to_string(index) +
                   (index == 1 ? " frame" : " frames") + "; --start " +
                   std::to_string(first) + " --frames " +
                   std::to_string(count) + " asks for more");
  }
  // Without a count, an empty stream or a --start past its end gets here; failing keeps a target
  // from being replaced by an output without frames.
  if (written == 0) {
    return abandon("the input holds " + std::to_string(index) +
                   (index == 1 ? " frame" : " frames") +
                   (first > 0 ? "; --start " + std::to_string(first) +
                                    " is past the end"
                              : std::string()));
  }
  if (!out.Commit(&error)) return Fail(error);
  progress.EndLine();
  // The summary goes to standard error because standard output may be carrying the frames.
  if (!options.quiet) {
    std::fprintf(stderr,
                 "encoded %" PRId64 " %s of %dx%d (%s) to %s%s in %.2f s\n",
                 written, written == 1 ? "frame" : "frames", size.width,
                 size.height, options.matrix->name, output_name.c_str(),
                 y4m ? " (y4m)" : "", progress.ElapsedSeconds());
  }
  return 0;
}

}  // namespace tintwell_tools
