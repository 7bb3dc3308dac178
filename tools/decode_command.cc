// tintwell-snap decode: raw planar 4:2:0 frames or a y4m stream to BMP
// snapshots, each written whole or not at all.
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "planar_input.h"
#include "progress.h"
#include "replacing_output.h"
#include "snapshot_names.h"
#include "tintwell.h"
#include "tool_io.h"

namespace tintwell_tools {
namespace {

// The matrix: --matrix if given, else what a y4m range tag implies, else
// bt601, the usual assumption for untagged video. `why` tells the user.
const MatrixName* ChooseMatrix(const Options& options,
                               const PlanarInput& input, std::string* why) {
  if (options.has_matrix) return options.matrix;
  if (input.is_y4m() && input.y4m_header().range == Y4mRange::kFull) {
    *why = ", from the y4m tag XCOLORRANGE=FULL";
    return &kMatrixNames[TINTWELL_BT601_FULL];
  }
  if (input.is_y4m() && input.y4m_header().range == Y4mRange::kLimited) {
    *why = ", from the y4m tag XCOLORRANGE=LIMITED";
  } else {
    *why = ", the default for untagged video";
  }
  return options.matrix;
}

}  // namespace

int RunDecode(const Options& options) {
  if (options.inputs.size() != 1) {
    return UsageError("decode takes one input (a file, or - for standard "
                      "input)");
  }
  const std::string& path = options.inputs[0];
  std::string error;
  SnapshotNames names;
  if (!names.Parse(options.output, path, &error)) return UsageError(error);

  PlanarInput input;
  bool usage_error = false;
  if (!input.Open(path, options.has_size ? &options.size : nullptr, &error,
                  &usage_error)) {
    return usage_error ? UsageError(error) : Fail(error);
  }
  const FrameSize size = input.size();
  std::string why;
  const MatrixName* matrix = ChooseMatrix(options, input, &why);

  // Everything a regular file allows is checked before the first snapshot:
  // the frames asked for, and that no snapshot would replace the input.
  const int64_t known = input.known_frames();
  int64_t first = options.start;
  int64_t count = options.has_frames ? options.frames : -1;
  if (known >= 0 &&
      !SelectFrames(options, known, input.name(), &first, &count, &error)) {
    return Fail(error);
  }
  const int64_t number_offset =
      options.has_start_number ? options.start_number - first : 0;
  auto name_of = [&](int64_t frame) { return names.Name(frame + number_offset); };
  if (!names.numbered() && count != 1) {
    return UsageError("-o '" + options.output +
                      "' names one file; give --frames 1, or a pattern such "
                      "as -o f-%04d.bmp for several frames");
  }
  auto replaces_input = [&](int64_t frame) {
    return SameFile(name_of(frame), path);
  };
  for (int64_t i = 0; i < count; ++i) {
    if (replaces_input(first + i)) {
      return Fail("snapshot '" + name_of(first + i) + "' would replace the "
                  "input " + input.name());
    }
  }
  if (!input.SkipTo(first, &error)) return Fail(error);

  std::vector<uint8_t> frame(input.layout().frame_bytes);
  std::vector<uint8_t> bgra(BgraFrameBytes(size));
  const PlanarLayout& layout = input.layout();
  const uint8_t* y = frame.data();
  const uint8_t* u = y + layout.y_bytes;
  const uint8_t* v = u + layout.chroma_bytes;

  Progress progress("decode", count, options.quiet);
  int64_t done = 0;
  for (; count < 0 || done < count; ++done) {
    const int64_t number = first + done;
    if (!input.Next(&frame, &error)) {
      if (!error.empty()) return Fail(error);
      if (count < 0) break;  // a stream read to its end
      return Fail(input.name() + " holds " + std::to_string(number) +
                  (number == 1 ? " frame" : " frames") + "; --start " +
                  std::to_string(first) + " --frames " +
                  std::to_string(count) + " asks for more");
    }
    if (YUV420ToBGRA(bgra.data(), size.width, size.height, y, size.width, u,
                     layout.chroma_width, v, layout.chroma_width,
                     matrix->selector) != 1) {
      return Fail("decoding frame " + std::to_string(number) + " failed");
    }
    const std::string name = name_of(number);
    if (known < 0 && replaces_input(number)) {
      return Fail("snapshot '" + name + "' would replace the input " +
                  input.name());
    }
    if (!WriteSnapshot(name, bgra, size, &error)) return Fail(error);
    progress.Update(done + 1);
  }
  const double seconds = progress.ElapsedSeconds();
  progress.EndLine();
  if (done == 0) return Fail(input.name() + " holds no frames");
  if (!options.quiet) {
    std::fprintf(stderr,
                 "decoded %" PRId64 " %s of %dx%d (%s%s) from %s%s to %s%s%s"
                 " in %.2f s\n",
                 done, done == 1 ? "frame" : "frames", size.width,
                 size.height, matrix->name, why.c_str(), input.name().c_str(),
                 input.is_y4m() ? " (y4m)" : "", name_of(first).c_str(),
                 done > 1 ? " .. " : "",
                 done > 1 ? name_of(first + done - 1).c_str() : "", seconds);
  }
  return 0;
}

}  // namespace tintwell_tools
