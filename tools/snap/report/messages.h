// How tintwell-snap reports: exit statuses, error and warning lines on
// standard error, and names and header bytes made safe to print.
#ifndef TINTWELL_TOOLS_SNAP_REPORT_MESSAGES_H_
#define TINTWELL_TOOLS_SNAP_REPORT_MESSAGES_H_

#include <cstdint>
#include <string>

namespace tintwell_tools {

// Exit status for a run that failed on its input or output (usage errors
// exit with kExitUsage).
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Prints "tintwell-snap: <message>" on standard error and returns
// kExitFailure, so a command can "return Fail(...)".
int Fail(const std::string& message);
// The same for a usage error, with the pointer to --help; returns
// kExitUsage.
int UsageError(const std::string& message);
// "tintwell-snap: warning: <message>"; the run goes on.
void Warn(const std::string& message);

// Bytes from a file or the command line as they may be shown on a
// terminal: printable ASCII as it is, everything else (a zero byte, an
// escape sequence, a line feed) as \xNN. UTF-8 text is kept as it is.
std::string Escaped(const std::string& bytes);
// "'clip.yuv'" with the name escaped; "standard input" or "standard
// output" for "-".
std::string QuotedInput(const std::string& path);
std::string QuotedOutput(const std::string& path);

// "3 frames", "1 frame".
std::string FrameCount(int64_t frames);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_REPORT_MESSAGES_H_
