// tintwell-snap decode: raw planar 4:2:0 frames or a y4m stream to BMP
// snapshots, each written whole or not at all.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "commands/commands.h"
#include "io/path_names.h"
#include "pipeline/frame_loop.h"
#include "report/messages.h"
#include "sinks/snapshot_names.h"

namespace tintwell_tools {
namespace {

// The matrix: --matrix if given, else what the y4m tags imply, else bt601,
// the usual assumption for untagged video. `why` tells the user.
const MatrixName* ChooseMatrix(const Options& options, const Y4mHeader* y4m,
                               std::string* why) {
  if (options.has_matrix) return options.matrix;
  const bool full = y4m != nullptr && y4m->range == Y4mRange::kFull;
  if (y4m != nullptr && (y4m->matrix == "bt709" || y4m->matrix == "bt601")) {
    *why = ", from the y4m tags XCOLORMATRIX=" + y4m->matrix +
           (full ? " XCOLORRANGE=FULL" : "");
    return FindMatrix(y4m->matrix + (full ? "full" : ""));
  }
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

// What decode writes: BMP or PNG snapshots, by the output's name, or raw
// packed frames to one output, by -pix_fmt or a .bgra or .bgr name.
enum class Output { kBmp, kPng, kBgra, kBgr24 };

Output ChooseOutput(const Options& options) {
  if (options.pix_fmt == "bgra") return Output::kBgra;
  if (options.pix_fmt == "bgr24") return Output::kBgr24;
  const std::string ext = Extension(options.output);
  if (ext == ".png") return Output::kPng;
  if (ext == ".bgra") return Output::kBgra;
  if (ext == ".bgr") return Output::kBgr24;
  return Output::kBmp;
}

}  // namespace

int RunDecode(const Options& options) {
  if (options.inputs.size() != 1) {
    return UsageError(
        "decode takes one input (a file, or - for standard "
        "input)");
  }
  const std::string& path = options.inputs[0];
  std::string error;
  const Output output = ChooseOutput(options);
  const bool raw = output == Output::kBgra || output == Output::kBgr24;
  SnapshotNames names;
  if (raw) {
    if (options.output.empty()) {
      return UsageError(
          "raw " + std::string(output == Output::kBgra ? "bgra" : "bgr24") +
          " frames need -o OUTPUT (- for standard output)");
    }
  } else {
    if (output == Output::kPng && !CanWritePng()) {
      return UsageError("this tintwell-snap was built without PNG support");
    }
    if (!names.Parse(options.output, path, &error,
                     output == Output::kPng ? ".png" : ".bmp")) {
      return UsageError(error);
    }
    if (!names.numbered() && !names.in_place() &&
        !(options.has_frames && options.frames == 1)) {
      return UsageError("-o " + QuotedOutput(options.output) +
                        " names one file; give --frames 1, or a pattern "
                        "such as -o f-%04d.bmp for several frames");
    }
  }
  if (raw && SameFile(options.output, path)) {
    return Fail("output " + QuotedOutput(options.output) +
                " is also the input");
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
  std::unique_ptr<FrameSink> sink;
  if (raw) {
    PlanarSinkSettings settings;
    settings.size = source->size();
    settings.bgra = output == Output::kBgra;
    settings.bgr24 = output == Output::kBgr24;
    settings.overwrite = options.overwrite;
    sink = MakePlanarSink(options.output, settings);
  } else {
    sink = MakeSnapshotSink(
        names, offset, source->size(), path, options.overwrite,
        output == Output::kPng ? SnapshotFormat::kPng : SnapshotFormat::kBmp);
  }
  PlanarToBgra convert(source->size(), matrix->selector);
  FrameSelection selection{options.start,
                           options.has_frames ? options.frames : -1};
  LoopResult result;
  const FrameRate rate = y4m != nullptr ? y4m->rate : FrameRate{0, 0};
  if (const int status = RunFrameLoop(*source, convert, *sink, selection,
                                      "decode", rate, options.quiet, &result)) {
    return status;
  }
  if (!options.quiet) {
    std::fprintf(stderr, "decoded %s of %s (%s%s) from %s%s to %s in %.2f s\n",
                 FrameCount(result.done).c_str(), Dims(source->size()).c_str(),
                 matrix->name, why.c_str(), source->name().c_str(),
                 y4m != nullptr ? " (y4m)" : "", sink->Describe().c_str(),
                 result.seconds);
  }
  return 0;
}

}  // namespace tintwell_tools
