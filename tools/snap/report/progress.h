// A progress line on standard error for runs that take a while: nothing for
// the first second, then "label: frame done/total, fps F, speed Sx"
// (speed against the stream's own frame rate, where it has one) refreshed
// in place on a terminal, or a new line every few seconds for a log.
#ifndef TINTWELL_TOOLS_SNAP_REPORT_PROGRESS_H_
#define TINTWELL_TOOLS_SNAP_REPORT_PROGRESS_H_

#include <chrono>
#include <cstdint>

#include "formats/frame_layout.h"

namespace tintwell_tools {

class Progress {
 public:
  // A negative total is unknown (frames from a stream); so is a rate that
  // is not known().
  Progress(const char* label, int64_t total, FrameRate rate, bool quiet);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Update(int64_t done);
  double ElapsedSeconds() const;
  // Ends a progress line left open on a terminal, so the next message
  // starts on a line of its own.
  void EndLine();

 private:
  using Clock = std::chrono::steady_clock;
  const char* label_;
  int64_t total_;
  FrameRate rate_;
  bool quiet_;
  bool terminal_;
  bool shown_ = false;
  Clock::time_point start_;
  Clock::time_point last_;
};

// Ends the progress line of whichever Progress is showing one; for error
// messages printed while a run is under way.
void EndAnyProgressLine();

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_REPORT_PROGRESS_H_
