// tintwell-snap encode: BMP or PNG images or raw BGRA frames to one raw
// planar 4:2:0 file or y4m stream, written whole or not at all.
#include <cstdio>
#include <string>

#include "commands/commands.h"
#include "commands/frame_selection.h"
#include "io/path_names.h"
#include "pipeline/frame_loop.h"
#include "report/messages.h"
#include "sinks/output_names.h"
#include "tintwell.h"

namespace tintwell_tools {
namespace {

bool FullRange(const MatrixName& m) {
  return m.selector == TINTWELL_BT601_FULL || m.selector == TINTWELL_BT709_FULL;
}

const char* MatrixFamily(const MatrixName& m) {
  return m.selector == TINTWELL_BT709 || m.selector == TINTWELL_BT709_FULL
             ? "bt709"
             : "bt601";
}

// What encode writes: y4m by --y4m or a .y4m name, else raw 4:2:0.
OutputFormat ChooseOutput(const Options& options) {
  const NamedFormat* named = FormatNamedBy(options.output);
  return options.y4m || (named != nullptr &&
                         named->format == OutputFormat::kY4m && named->written)
             ? OutputFormat::kY4m
             : OutputFormat::kYuv420;
}

// Refuses an output whose name says a format other than the one written.
// Returns 0, or the exit status after the message.
int CheckOutputName(const std::string& output, OutputFormat format) {
  const NamedFormat* named = FormatNamedBy(output);
  if (named == nullptr || (named->written && named->format == format)) {
    return 0;
  }
  if (named->written && named->format == OutputFormat::kYuv420) {
    return UsageError(QuotedOutput(output) + " names " + named->description +
                      ", but --y4m writes y4m: name it .y4m");
  }
  return UsageError(QuotedOutput(output) + " names " + named->description +
                    ", which encode does not write: it writes raw 4:2:0 "
                    "(.yuv, or any other name) or y4m (.y4m, or --y4m)");
}

// The output's name: -o as given, or without -o (or with -o naming a
// directory) the first input's name (stdin for standard input) with the
// format's extension. Returns 0, or the exit status after the message.
int NameOutput(const Options& options, OutputFormat format,
               std::string* output) {
  const std::string& first = options.inputs[0];
  if (options.output.empty() && first == "-") {
    return UsageError(
        "encode of standard input needs -o OUTPUT (- for standard output)");
  }
  const char* ext = format == OutputFormat::kY4m ? ".y4m" : ".yuv";
  *output = options.output;
  if (output->empty()) {
    *output = WithoutExtension(first) + ext;
  } else if (*output != "-" && IsDirectory(*output)) {
    const std::string name = first == "-"
                                 ? std::string(kStandardInputName)
                                 : WithoutExtension(LastComponent(first));
    *output += (EndsWithSeparator(*output) ? "" : "/") + name + ext;
  }
  for (const std::string& input : options.inputs) {
    if (SameFile(input, *output)) {
      return Fail("output " + QuotedOutput(*output) + " is also an input");
    }
  }
  return CheckOutputName(*output, format);
}

// Options that mean nothing for the output written. Returns 0, or the exit
// status after the message.
int CheckRate(const Options& options, OutputFormat format) {
  if (options.has_rate && format != OutputFormat::kY4m &&
      !options.has_start_time) {
    return UsageError(
        "-r sets the frame rate of y4m, and raw 4:2:0 carries none: write "
        "y4m (.y4m or --y4m), or leave -r out");
  }
  return 0;
}

// bt601full's chroma has no y4m tag: readers take XCOLORRANGE=FULL as
// JPEG's BT.601 and decode its colours shifted.
void WarnOfUntaggableMatrix(const MatrixName& matrix, OutputFormat format) {
  if (format != OutputFormat::kY4m || matrix.selector != TINTWELL_BT601_FULL) {
    return;
  }
  Warn(std::string(matrix.name) +
       " scales chroma by 0.492 and 0.877, which no y4m tag says: readers "
       "(ffmpeg, and decode here) take XCOLORRANGE=FULL as JPEG's 0.564 and "
       "0.713, so saturated colours come back up to about 30 levels off; "
       "bt601, bt709 and bt709full round-trip");
}

}  // namespace

int RunEncode(const Options& options) {
  if (options.inputs.empty()) {
    return UsageError(
        "encode needs an input (files, or - for raw BGRA frames on standard "
        "input)");
  }
  const OutputFormat format = ChooseOutput(options);
  std::string output;
  if (const int status = CheckRate(options, format)) return status;
  if (const int status = NameOutput(options, format, &output)) return status;
  FrameSelection selection;
  std::string error;
  if (!SelectFrames(options, options.has_rate ? options.rate : FrameRate{0, 0},
                    "give -r with it, or --start with a frame number",
                    &selection, &error)) {
    return UsageError(error);
  }
  bool usage_error = false;
  std::unique_ptr<FrameSource> source = OpenBgraSequence(
      options.inputs, options.has_size ? &options.size : nullptr, &error,
      &usage_error);
  if (source == nullptr) return usage_error ? UsageError(error) : Fail(error);
  WarnOfUntaggableMatrix(*options.matrix, format);

  StreamSinkSettings settings;
  settings.format = format;
  settings.size = source->size();
  settings.rate = options.rate;
  settings.full_range = FullRange(*options.matrix);
  settings.matrix = MatrixFamily(*options.matrix);
  settings.overwrite = options.overwrite;
  std::unique_ptr<FrameSink> sink = MakeStreamSink(output, settings);
  BgraToPlanar convert(source->size(), options.matrix->selector);
  const FrameRate rate =
      format == OutputFormat::kY4m ? options.rate : FrameRate{0, 0};
  LoopResult result;
  if (const int status = RunFrameLoop(*source, convert, *sink, selection,
                                      "encode", rate, options.quiet, &result)) {
    return status;
  }
  if (!options.quiet) {
    std::fprintf(stderr, "encoded %s of %s (%s) to %s in %.2f s\n",
                 FrameCount(result.done).c_str(), Dims(source->size()).c_str(),
                 options.matrix->name, sink->Describe().c_str(),
                 result.seconds);
  }
  return 0;
}

}  // namespace tintwell_tools
