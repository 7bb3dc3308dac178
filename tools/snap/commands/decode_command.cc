// tintwell-snap decode: raw planar 4:2:0 frames or a y4m stream to BMP or
// PNG snapshots, each written whole or not at all, or to raw packed BGRA
// or BGR frames in one output.
#include <cstdio>
#include <filesystem>
#include <string>

#include "commands/commands.h"
#include "commands/frame_selection.h"
#include "formats/png.h"
#include "io/path_names.h"
#include "pipeline/frame_loop.h"
#include "report/messages.h"
#include "sinks/output_names.h"
#include "sinks/snapshot_names.h"

namespace tintwell_tools {
namespace {

// The matrix: --matrix if given, else what the y4m tags imply, else bt601,
// the usual assumption for untagged video. `why` tells the user; a colour
// tag the tool does not read is warned of, by name.
const MatrixName* ChooseMatrix(const Options& options,
                               const FrameSource& source, std::string* why) {
  if (options.has_matrix) return options.matrix;
  const Y4mHeader* y4m = source.y4m();
  if (y4m == nullptr) {
    *why = ", the default for untagged video";
    return options.matrix;
  }
  const bool full = y4m->range == Y4mRange::kFull;
  const bool known_matrix = y4m->matrix == "bt709" || y4m->matrix == "bt601";
  std::string unread;
  if (!y4m->matrix.empty() && !known_matrix) {
    unread = "XCOLORMATRIX=" + y4m->matrix;
  }
  if (y4m->range == Y4mRange::kUnknown) {
    unread += (unread.empty() ? "" : " ") + y4m->range_tag;
  }
  const MatrixName* matrix =
      known_matrix ? FindMatrix(y4m->matrix + (full ? "full" : ""))
      : full       ? FindMatrix("bt601full")
                   : options.matrix;
  if (!unread.empty()) {
    Warn(source.name() + " is tagged " + Escaped(unread) +
         ", which this tool does not read: its frames are decoded as " +
         matrix->name);
    *why = ", its y4m tag " + Escaped(unread) + " not read";
  } else if (known_matrix) {
    *why = ", from the y4m tags XCOLORMATRIX=" + y4m->matrix +
           (full ? " XCOLORRANGE=FULL" : "");
  } else if (y4m->range != Y4mRange::kUnstated) {
    *why = ", from the y4m tag " + y4m->range_tag;
  } else {
    *why = ", the default for untagged video";
  }
  return matrix;
}

// True for the formats decode writes.
bool DecodeWrites(const NamedFormat& named) {
  return named.written && named.format != OutputFormat::kYuv420 &&
         named.format != OutputFormat::kY4m;
}

// True when the output's name tells its format: a file to be made or
// replaced, not a directory, standard output or a device.
bool NameTellsFormat(const std::string& output) {
  namespace fs = std::filesystem;
  fs::path native;
  fs::file_status status;
  std::string error;
  return !output.empty() && output != "-" &&
         LookUpName(output, "output", &native, &status, &error) &&
         !fs::is_directory(status) && !IsWrittenInPlace(native, status);
}

// Raw packed frames by -pix_fmt, else BMP or PNG snapshots or raw packed
// frames by what the output's name says (BMP when it names no format). A
// name that says another format is refused. Returns 0, or the exit status
// after the message.
int ChooseOutput(const Options& options, OutputFormat* format) {
  const NamedFormat* named =
      NameTellsFormat(options.output) ? FormatNamedBy(options.output) : nullptr;
  const bool by_pix_fmt = !options.pix_fmt.empty();
  if (by_pix_fmt) {
    *format =
        options.pix_fmt == "bgra" ? OutputFormat::kBgra : OutputFormat::kBgr24;
  } else {
    *format = named != nullptr && DecodeWrites(*named) ? named->format
                                                       : OutputFormat::kBmp;
  }
  if (named == nullptr || (DecodeWrites(*named) && named->format == *format)) {
    return 0;
  }
  if (by_pix_fmt && DecodeWrites(*named)) {
    return UsageError(QuotedOutput(options.output) + " names " +
                      named->description + ", but -pix_fmt " + options.pix_fmt +
                      " writes raw " + options.pix_fmt + " frames");
  }
  return UsageError(QuotedOutput(options.output) + " names " +
                    named->description +
                    ", which decode does not write: it writes BMP or PNG "
                    "snapshots (.bmp, .png) or raw packed frames (.bgra, "
                    ".bgr, or -pix_fmt)");
}

// Checks what the output allows before the input is opened: raw frames
// need an output, snapshots a name pattern that fits the frames asked for.
// Returns 0, or the exit status after the message.
int CheckOutput(const Options& options, OutputFormat format,
                SnapshotNames* names) {
  const std::string& input = options.inputs[0];
  std::string error;
  if (!IsSnapshot(format)) {
    if (options.output.empty()) {
      return UsageError(std::string("raw ") +
                        (format == OutputFormat::kBgra ? "bgra" : "bgr24") +
                        " frames need -o OUTPUT (- for standard output)");
    }
    if (SameFile(options.output, input)) {
      return Fail("output " + QuotedOutput(options.output) +
                  " is also the input");
    }
    return 0;
  }
  if (format == OutputFormat::kPng && !PngSupported()) {
    return UsageError(kNoPngSupport);
  }
  if (!names->Parse(options.output, input, &error,
                    format == OutputFormat::kPng ? ".png" : ".bmp")) {
    return UsageError(error);
  }
  if (!names->numbered() && !names->in_place() &&
      !(options.has_frames && options.frames == 1)) {
    return UsageError("-o " + QuotedOutput(options.output) +
                      " names one file; give --frames 1, or a pattern "
                      "such as -o f-%04d.bmp for several frames");
  }
  return 0;
}

std::unique_ptr<FrameSink> MakeSink(const Options& options, OutputFormat format,
                                    const SnapshotNames& names, FrameSize size,
                                    const FrameSelection& selection) {
  if (!IsSnapshot(format)) {
    StreamSinkSettings settings;
    settings.format = format;
    settings.size = size;
    settings.overwrite = options.overwrite;
    return MakeStreamSink(options.output, settings);
  }
  // Snapshot numbers: the frame's own, or counted from --start-number. Both
  // are bounded, so no sum of them can overflow.
  const int64_t offset =
      options.has_start_number ? options.start_number - selection.start : 0;
  return MakeSnapshotSink(names, offset, size, options.inputs[0],
                          options.overwrite, format);
}

// Why -ss has no frame rate to count by, and what to give instead.
std::string RateMissing(const FrameSource& source) {
  return (source.y4m() != nullptr ? source.name() + " states none (F0:0)"
                                  : std::string("raw 4:2:0 carries none")) +
         ": give --start with a frame number";
}

void WarnOfInterlacing(const FrameSource& source) {
  const Y4mHeader* y4m = source.y4m();
  if (y4m != nullptr && !y4m->interlacing.empty()) {
    Warn(source.name() + " is interlaced (" + y4m->interlacing +
         "): its frames are decoded as the woven frames they are stored as");
  }
}

}  // namespace

int RunDecode(const Options& options) {
  if (options.inputs.size() != 1) {
    return UsageError(
        "decode takes one input (a file, or - for standard input)");
  }
  OutputFormat format = OutputFormat::kBmp;
  if (const int status = ChooseOutput(options, &format)) return status;
  SnapshotNames names;
  if (const int status = CheckOutput(options, format, &names)) return status;

  std::string error;
  bool usage_error = false;
  std::unique_ptr<FrameSource> source = OpenPlanarSource(
      options.inputs[0], options.has_size ? &options.size : nullptr, &error,
      &usage_error);
  if (source == nullptr) return usage_error ? UsageError(error) : Fail(error);
  WarnOfInterlacing(*source);
  const Y4mHeader* y4m = source->y4m();
  std::string why;
  const MatrixName* matrix = ChooseMatrix(options, *source, &why);

  const FrameRate rate = y4m != nullptr ? y4m->rate : FrameRate{0, 0};
  FrameSelection selection;
  if (!SelectFrames(options, rate, RateMissing(*source), &selection, &error)) {
    return UsageError(error);
  }

  std::unique_ptr<FrameSink> sink =
      MakeSink(options, format, names, source->size(), selection);
  PlanarToBgra convert(source->size(), matrix->selector);
  LoopResult result;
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
