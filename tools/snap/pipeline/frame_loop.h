// The loop every converting command runs: frames from a source, through a
// conversion, into a sink, with the frame selection (--start, --frames),
// the checks before the first write, the progress line and the messages
// about frames, all in one place.
#ifndef TINTWELL_TOOLS_SNAP_PIPELINE_FRAME_LOOP_H_
#define TINTWELL_TOOLS_SNAP_PIPELINE_FRAME_LOOP_H_

#include <cstdint>

#include "formats/frame_layout.h"
#include "pipeline/frame_convert.h"
#include "sinks/frame_sink.h"
#include "sources/frame_source.h"

namespace tintwell_tools {

struct FrameSelection {
  int64_t start = 0;
  int64_t max_frames = -1;  // -1: all that follow
};

struct LoopResult {
  int64_t first = 0;  // number of the first frame converted
  int64_t done = 0;   // frames written
  double seconds = 0;
};

// Runs the loop; returns the exit status (0 on success, with a warning for
// a cut last frame), having printed any failure.
int RunFrameLoop(FrameSource& source, FrameConverter& convert, FrameSink& sink,
                 const FrameSelection& selection, const char* label,
                 FrameRate rate, bool quiet, LoopResult* result);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_PIPELINE_FRAME_LOOP_H_
