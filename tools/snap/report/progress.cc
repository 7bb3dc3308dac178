/*
 * Turns the caller's frame count into a throttled status line on standard error. The constructor
 * notes the start time and whether standard error is a terminal, and Update decides from the clock
 * whether to print. On a terminal the line stays open for the next Update to overwrite, and
 * open_line records whose it is, so that another message can end it first.
 */
#include "report/progress.h"

#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <io.h>
#define TINTWELL_ISATTY _isatty
#define TINTWELL_FILENO _fileno
#else
#include <unistd.h>
#define TINTWELL_ISATTY isatty
#define TINTWELL_FILENO fileno
#endif

namespace tintwell_tools {
namespace {

constexpr std::chrono::milliseconds kQuietStart{1000};
constexpr std::chrono::milliseconds kTerminalEvery{200};
constexpr std::chrono::milliseconds kLogEvery{5000};

// The one Progress whose line is open on the terminal, if any.
Progress* open_line = nullptr;

}  // namespace

Progress::Progress(const char* label, int64_t total, FrameRate rate, bool quiet)
    : label_(label),
      total_(total),
      rate_(rate),
      quiet_(quiet),
      terminal_(TINTWELL_ISATTY(TINTWELL_FILENO(stderr)) != 0),
      start_(Clock::now()),
      last_(start_) {}

// Also clears open_line, which would otherwise point at a destroyed object.
Progress::~Progress() { EndLine(); }

void Progress::EndLine() {
  if (open_line == this) {
    std::fputc('\n', stderr);
    open_line = nullptr;
  }
}

void EndAnyProgressLine() {
  if (open_line != nullptr) open_line->EndLine();
}

void Progress::Update(int64_t done) {
  if (quiet_) return;
  const Clock::time_point now = Clock::now();
  // A stream's frames are counted as they arrive: its total is unknown.
  const bool finished = total_ >= 0 && done >= total_;
  if (now - start_ < kQuietStart && !finished) return;
  if (!shown_ && finished) return;  // finished before it was worth it
  // The interval runs from the last line printed, not the last call; the finishing update ignores
  // it so that the final count shows.
  if (shown_ && now - last_ < (terminal_ ? kTerminalEvery : kLogEvery) &&
      !finished) {
    return;
  }
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const std::string of_total =
      total_ >= 0 ? "/" + std::to_string(total_) : std::string();
  const double fps = seconds > 0 ? double(done) / seconds : 0;
  char speed[32] = "";
  // 60 frames a second against a 30 fps stream prints "speed 2x".
  if (rate_.known()) {
    std::snprintf(speed, sizeof speed, ", speed %.3gx", fps / rate_.fps());
  }
  // The trailing spaces cover up to three characters left over from a longer line.
  std::fprintf(stderr, "%s%s: frame %lld%s, fps %.3g%s, %.1f s%s",
               terminal_ ? "\r" : "", label_, static_cast<long long>(done),
               of_total.c_str(), fps, speed, seconds, terminal_ ? "   " : "\n");
  std::fflush(stderr);
  shown_ = true;
  if (terminal_) open_line = this;
  last_ = now;
}

double Progress::ElapsedSeconds() const {
  return std::chrono::duration<double>(Clock::now() - start_).count();
}

}  // namespace tintwell_tools
