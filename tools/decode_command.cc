// tintwell-snap decode: raw planar 4:2:0 frames or a y4m stream to BMP
// snapshots, each written whole or not at all.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "commands.h"
#include "frame_loop.h"
#include "messages.h"
#include "snapshot_names.h"

namespace tintwell_tools {
namespace {

// The matrix: --matrix if given, else what the y4m tags imply, else bt601,
// the usual assumption for untagged video. `why` tells the user.
const MatrixName* ChooseMatrix(const Options& options, const Y4mHeader* y4m,
                               std::string* why) {
  // `why` is left untouched here, so with --matrix the summary names the matrix and gives no
  // reason for it.
  if (options.has_matrix) return options.matrix;
  const bool full = y4m != nullptr && y4m->range == Y4mRange::kFull;
  if (y4m != nullptr && (y4m->matrix == "bt709" || y4m->matrix == "bt601")) {
    *why = ", from the y4m tags XCOLORMATRIX=" + y4m->matrix +
           (full ? " XCOLORRANGE=FULL" : "");
    // Tag and table names agree, so bt709 tagged full range looks up "bt709full", and bt601
    // without that tag looks up "bt601"; neither lookup comes back null.
    return FindMatrix(y4m->matrix + (full ? "full" : ""));
  }
  // Reached when the matrix tag is missing or is neither bt709 nor bt601: the range tag alone
  // still moves the default from studio to full range.
  if (full) {
    *why = ", from the y4m tag XCOLORRANGE=FULL";
    return FindMatrix("bt601full");
  }
  if (y4m != nullptr && y4m->range == Y4mRange::kLimited) {
    *why = ", from the y4m tag XCOLORRANGE=LIMITED";
  } else {
    *why = ", the default for untagged video";
  }
  return options.matrix;
}

}  // namespace

// Settles what the command line alone can decide before the input is opened. The matrix is chosen
// after that because it may depend on the y4m header, and the sink and converter follow because
// they need the frame size the source reports.
int RunDecode(const Options& options) {
  if (options.inputs.size() != 1) {
    return UsageError("decode takes one input (a file, or - for standard "
                      "input)");
  }
  const std::string& path = options.inputs[0];
  std::string error;
  SnapshotNames names;
  if (!names.Parse(options.output, path, &error)) return UsageError(error);
  // A name that is neither numbered nor in place can hold only one frame, so it needs an explicit
  // --frames 1, even when the input has a single frame.
  if (!names.numbered() && !names.in_place() &&
      !(options.has_frames && options.frames == 1)) {
    return UsageError("-o " + QuotedOutput(options.output) +
                      " names one file; give --frames 1, or a pattern such "
                      "as -o f-%04d.bmp for several frames");
  }

  bool usage_error = false;
  std::unique_ptr<FrameSource> source = OpenPlanarSource(
      path, options.has_size ? &options.size : nullptr, &error, &usage_error);
  if (source == nullptr) return usage_error ? UsageError(error) : Fail(error);
  const Y4mHeader* y4m = source->y4m();
  if (y4m != nullptr && !y4m->interlacing.empty()) {
    Warn(source->name() + " is interlaced (" + y4m->interlacing +
         "): its frames are decoded as the woven frames they are stored as");
  }
  std::string why;
  const MatrixName* matrix = ChooseMatrix(options, y4m, &why);

  // Snapshot numbers: the frame's own, or counted from --start-number. Both
  // are bounded, so no sum below can overflow.
  const int64_t offset =
      options.has_start_number ? options.start_number - options.start : 0;
  std::unique_ptr<FrameSink> sink = MakeSnapshotSink(
      names, offset, source->size(), path, options.overwrite);
  PlanarToBgra convert(source->size(), matrix->selector);
  // -1 means no limit; options.frames is 0 when --frames was not given and would ask for no
  // frames.
  FrameSelection selection{options.start,
                           options.has_frames ? options.frames : -1};
  LoopResult result;
  // Raw frames state no rate, so 0:0 is passed rather than FrameRate's default of 25:1.
  const FrameRate rate = y4m != nullptr ? y4m->rate : FrameRate{0, 0};
  if (const int status = RunFrameLoop(*source, convert, *sink, selection,
                                      "decode", rate, options.quiet,
                                      &result)) {
    return status;
  }
  if (!options.quiet) {
    std::fprintf(stderr,
                 "decoded %s of %s (%s%s) from %s%s to %s in %.2f s\n",
                 FrameCount(result.done).c_str(),
                 Dims(source->size()).c_str(), matrix->name, why.c_str(),
                 source->name().c_str(), y4m != nullptr ? " (y4m)" : "",
                 sink->Describe().c_str(), result.seconds);
  }
  return 0;
}

}  // namespace tintwell_tools
