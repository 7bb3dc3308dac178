// tintwell-snap decode: raw planar 4:2:0 frames to BMP snapshots.
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "progress.h"
#include "tintwell.h"
#include "tool_io.h"
#include "wide_path.h"

namespace tintwell_tools {
namespace {

// PREFIX-0007.bmp: frame numbers count from the start of the input file.
std::string SnapshotName(const std::string& prefix, int64_t frame) {
  char number[32];
  std::snprintf(number, sizeof number, "-%04" PRId64 ".bmp", frame);
  return prefix + number;
}

}  // namespace

int RunDecode(const Options& options) {
  if (!options.has_size) {
    std::fprintf(stderr, "tintwell-snap: decode needs --size WxH\n");
    return kExitUsage;
  }
  if (options.inputs.size() != 1) {
    std::fprintf(stderr, "tintwell-snap: decode takes one input file\n");
    return kExitUsage;
  }
  const std::string& path = options.inputs[0];
  const FrameSize size = options.size;
  const PlanarLayout layout = PlanarLayoutFor(size);

  std::string error;
  InputFile input;
  if (!input.Open(path, &error)) return Fail(error);
  if (input.size() == 0 || input.size() % layout.frame_bytes != 0) {
    return Fail(FrameCountMismatch(path, input.size(), size, "4:2:0",
                                   layout.frame_bytes));
  }
  int64_t first = 0, count = 0;
  const int64_t available =
      static_cast<int64_t>(input.size() / layout.frame_bytes);
  if (!SelectFrames(options, available, "'" + path + "'", &first, &count,
                    &error)) {
    return Fail(error);
  }
  if (!input.Seek(static_cast<uint64_t>(first) * layout.frame_bytes)) {
    return Fail("cannot seek in '" + path + "'");
  }

  const std::string prefix =
      options.output.empty() ? WithoutExtension(path) : options.output;
  std::vector<uint8_t> frame(layout.frame_bytes);
  std::vector<uint8_t> bgra(BgraFrameBytes(size));
  const uint8_t* y = frame.data();
  const uint8_t* u = y + layout.y_bytes;
  const uint8_t* v = u + layout.chroma_bytes;

  Progress progress("decode", count, options.quiet);
  for (int64_t i = 0; i < count; ++i) {
    const int64_t number = first + i;
    if (!input.Read(&frame)) {
      return Fail("cannot read frame " + std::to_string(number) + " of '" +
                  path + "'");
    }
    if (YUV420ToBGRA(bgra.data(), size.width, size.height, y, size.width, u,
                     layout.chroma_width, v, layout.chroma_width,
                     options.matrix->selector) != 1) {
      return Fail("decoding frame " + std::to_string(number) + " failed");
    }
    const std::string name = SnapshotName(prefix, number);
    std::wstring wide;
    if (!ToWidePath(name, &wide)) {
      return Fail("output name '" + name + "' is not valid text");
    }
    if (SaveARGB32ToBMP(wide.c_str(), bgra.data(), size.width,
                        size.width * 4, size.height) != 1) {
      return Fail("cannot write '" + name +
                  "' (does the directory exist, is the disk full?)");
    }
    progress.Update(i + 1);
  }
  const double seconds = progress.ElapsedSeconds();
  progress.EndLine();
  std::printf("decoded %" PRId64 " %s of %dx%d (%s) from '%s' to %s%s%s",
              count, count == 1 ? "frame" : "frames", size.width, size.height,
              options.matrix->name, path.c_str(),
              SnapshotName(prefix, first).c_str(), count > 1 ? " .. " : "",
              count > 1 ? SnapshotName(prefix, first + count - 1).c_str() : "");
  std::printf(" in %.2f s\n", seconds);
  return 0;
}

}  // namespace tintwell_tools
