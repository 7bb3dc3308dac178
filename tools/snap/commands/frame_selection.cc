/*
 * Fills the selection from the plain start and count first, so a failed -ss leaves those two set;
 * a start time then replaces the start, never the count.
 */
#include "commands/frame_selection.h"

#include "command_line/values.h"

namespace tintwell_tools {

bool SelectFrames(const Options& options, FrameRate rate,
                  const std::string& no_rate, FrameSelection* selection,
                  std::string* error) {
  selection->start = options.start;
  // -1 marks that no count was given.
  selection->max_frames = options.has_frames ? options.frames : -1;
  if (!options.has_start_time) return true;
  if (!rate.known()) {
    *error = "-ss needs a frame rate; " + no_rate;
    return false;
  }
  selection->start = FirstFrameAt(options.start_time_us, rate);
  return true;
}

}  // namespace tintwell_tools
