// Where frames go. Each kind of output (raw 4:2:0, y4m or raw packed
// BGRA or BGR frames to a file or standard output, BMP or PNG snapshots)
// is a FrameSink; every file it writes is written whole or not at all.
#ifndef TINTWELL_TOOLS_SNAP_SINKS_FRAME_SINK_H_
#define TINTWELL_TOOLS_SNAP_SINKS_FRAME_SINK_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/frame_layout.h"
#include "sinks/snapshot_names.h"

namespace tintwell_tools {

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // Checks the targets of frames number .. number + count - 1 (-1: as many
  // as come; those are checked as they come) before anything is written.
  virtual bool CheckTargets(int64_t number, int64_t count,
                            std::string* error) = 0;
  // Writes one frame; `number` is its number in the input.
  virtual bool Write(const std::vector<uint8_t>& frame, int64_t number,
                     std::string* error) = 0;
  // Completes the output; false with the reason (then it is abandoned).
  virtual bool Finish(std::string* error) = 0;
  // Drops what is not complete. Returns what the user finds afterwards,
  // to end the failure's message ("; 'x.yuv' left as it was").
  virtual std::string Abandon() = 0;
  // The summary's "to ..." part.
  virtual std::string Describe() const = 0;
};

// What a command writes: one stream of raw 4:2:0 frames, y4m or raw
// packed frames (BGRA as decoded, or narrowed to BGR), or one BMP or PNG
// snapshot per frame.
enum class OutputFormat { kYuv420, kY4m, kBgra, kBgr24, kBmp, kPng };

inline bool IsSnapshot(OutputFormat format) {
  return format == OutputFormat::kBmp || format == OutputFormat::kPng;
}

struct StreamSinkSettings {
  OutputFormat format = OutputFormat::kYuv420;  // any but the snapshots
  FrameSize size;
  FrameRate rate;
  bool full_range = false;
  const char* matrix = "bt601";  // bt709 or bt601, for the y4m header
  bool overwrite = false;
};

// Raw 4:2:0 frames, a y4m stream, or raw BGRA or BGR frames, to a file or
// standard output ("-").
std::unique_ptr<FrameSink> MakeStreamSink(const std::string& path,
                                          const StreamSinkSettings& settings);

// One BMP or PNG snapshot (by `format`) per BGRA frame, named by `names`
// from the frame's number plus `number_offset`; none may replace `input`.
std::unique_ptr<FrameSink> MakeSnapshotSink(
    const SnapshotNames& names, int64_t number_offset, FrameSize size,
    const std::string& input, bool overwrite, OutputFormat format);

// Writes a BGRA frame as an 8-bit RGB PNG file, whole or not at all.
bool WritePng(const std::string& name, const std::vector<uint8_t>& bgra,
              FrameSize size, bool overwrite, std::string* error);

// Writes a BGRA frame (pitch width x 4) as a BMP snapshot, whole or not at
// all: on failure whatever was at `name` is left as it was.
bool WriteSnapshot(const std::string& name, const std::vector<uint8_t>& bgra,
                   FrameSize size, bool overwrite, std::string* error);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_SINKS_FRAME_SINK_H_
