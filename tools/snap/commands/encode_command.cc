// tintwell-snap encode: BMP images or raw BGRA frames to one raw planar
// 4:2:0 file or y4m stream, written whole or not at all.
#include <cstdio>
#include <string>

#include "commands/commands.h"
#include "io/path_names.h"
#include "pipeline/frame_loop.h"
#include "report/messages.h"
#include "tintwell.h"

namespace tintwell_tools {
namespace {

// Extensions that say a file is something raw 4:2:0 is not, with the
// format they name.
struct ForeignExtension {
  const char* extension;
  const char* format;
};
constexpr ForeignExtension kForeignExtensions[] = {
    {".bmp", "a BMP image"},
    {".png", "a PNG image"},
    {".jpg", "a JPEG image"},
    {".jpeg", "a JPEG image"},
    {".gif", "a GIF image"},
    {".tif", "a TIFF image"},
    {".tiff", "a TIFF image"},
    {".webp", "a WebP image"},
    {".bgra", "raw BGRA frames"},
    {".rgb", "raw RGB frames"},
    {".mkv", "a Matroska video"},
    {".webm", "a WebM video"},
    {".mp4", "an MP4 video"},
    {".m4v", "an MP4 video"},
    {".mov", "a QuickTime video"},
    {".avi", "an AVI video"},
    {".ts", "an MPEG transport stream"},
    {".mpg", "an MPEG video"},
    {".mpeg", "an MPEG video"},
    {".flv", "a Flash video"},
    {".wmv", "a Windows Media video"},
    {".h264", "an H.264 stream"},
    {".264", "an H.264 stream"},
    {".h265", "an H.265 stream"},
    {".hevc", "an H.265 stream"},
    {".ivf", "an IVF video"},
};

bool FullRange(const MatrixName& m) {
  return m.selector == TINTWELL_BT601_FULL || m.selector == TINTWELL_BT709_FULL;
}

const char* MatrixFamily(const MatrixName& m) {
  return m.selector == TINTWELL_BT709 || m.selector == TINTWELL_BT709_FULL
             ? "bt709"
             : "bt601";
}

// The output's name: -o as given, or without -o (or with -o naming a
// directory) the first input's name with the format's extension. Returns
// 0, or the exit status after the message.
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
    if (first == "-") {
      return UsageError("-o " + QuotedOutput(*output) +
                        " is a directory: standard input has no name to name "
                        "the output by");
    }
    *output += (EndsWithSeparator(*output) ? "" : "/") +
               WithoutExtension(LastComponent(first)) + ext;
  }
  for (const std::string& input : options.inputs) {
    if (SameFile(input, *output)) {
      return Fail("output " + QuotedOutput(*output) + " is also an input");
    }
  }
  if (format == OutputFormat::kY4m) return 0;
  const std::string extension = Extension(*output);
  for (const ForeignExtension& f : kForeignExtensions) {
    if (extension == f.extension) {
      return UsageError(QuotedOutput(*output) + " names " + f.format +
                        ", which encode does not write: it writes raw 4:2:0 "
                        "(.yuv, or any other name) or y4m (.y4m, or --y4m)");
    }
  }
  return 0;
}

}  // namespace

int RunEncode(const Options& options) {
  if (options.inputs.empty()) {
    return UsageError(
        "encode needs an input (files, or - for raw BGRA frames on standard "
        "input)");
  }
  const OutputFormat format =
      options.y4m || HasExtension(options.output, ".y4m")
          ? OutputFormat::kY4m
          : OutputFormat::kYuv420;
  std::string output;
  if (const int status = NameOutput(options, format, &output)) return status;
  std::string error;
  bool usage_error = false;
  std::unique_ptr<FrameSource> source = OpenBgraSequence(
      options.inputs, options.has_size ? &options.size : nullptr, &error,
      &usage_error);
  if (source == nullptr) return usage_error ? UsageError(error) : Fail(error);

  StreamSinkSettings settings;
  settings.format = format;
  settings.size = source->size();
  settings.rate = options.rate;
  settings.full_range = FullRange(*options.matrix);
  settings.matrix = MatrixFamily(*options.matrix);
  settings.overwrite = options.overwrite;
  std::unique_ptr<FrameSink> sink = MakeStreamSink(output, settings);
  BgraToPlanar convert(source->size(), options.matrix->selector);
  const FrameSelection selection{options.start,
                                 options.has_frames ? options.frames : -1};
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
