/*
 * Prints the tool's failures and warnings to stderr and builds the phrases they are made of. Both
 * kinds first end an open progress line, so that a message starts on a line of its own. Paths go
 * through Escaped when they are quoted, which keeps control bytes in a file name from acting on
 * the terminal.
 */
#include "report/messages.h"

#include <cstdio>

#include "report/progress.h"

namespace tintwell_tools {

// Returns the exit status so that a caller can report and leave in one return statement.
int Fail(const std::string& message) {
  EndAnyProgressLine();
  std::fprintf(stderr, "tintwell-snap: %s\n", message.c_str());
  return kExitFailure;
}

int UsageError(const std::string& message) {
  Fail(message);
  std::fprintf(stderr,
               "Try 'tintwell-snap --help' for the commands and options.\n");
  return kExitUsage;
}

void Warn(const std::string& message) {
  EndAnyProgressLine();
  std::fprintf(stderr, "tintwell-snap: warning: %s\n", message.c_str());
}

namespace {

// Length of the well-formed UTF-8 sequence of two or more bytes at s[i],
// or 0.
size_t Utf8Sequence(const std::string& s, size_t i) {
  const unsigned char lead = static_cast<unsigned char>(s[i]);
  size_t n = lead >= 0xC2 && lead <= 0xDF   ? 2
             : lead >= 0xE0 && lead <= 0xEF ? 3
             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                            : 0;
  // i is below s.size(), so the subtraction cannot wrap; a sequence cut off by the end of the
  // string counts as none.
  if (n == 0 || s.size() - i < n) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  }
  // C1 control characters (U+0080..U+009F) act like escapes on terminals.
  if (lead == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0) return 0;
  return n;
}

}  // namespace

std::string Escaped(const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
      ++i;
    } else if (const size_t n = Utf8Sequence(bytes, i)) {
      out.append(bytes, i, n);
      i += n;
    } else {
      // Doubling the backslash keeps a literal one apart from an escape. U+009B, bytes c2 9b,
      // comes out as \xc2\x9b: Utf8Sequence refuses the pair, then 9b alone is no lead byte on the
      // next pass.
      out += c == '\\' ? std::string("\\\\")
                       : std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
      ++i;
    }
  }
  return out;
}

std::string QuotedInput(const std::string& path) {
  return path == "-" ? "standard input" : "'" + Escaped(path) + "'";
}

std::string QuotedOutput(const std::string& path) {
  return path == "-" ? "standard output" : "'" + Escaped(path) + "'";
}

std::string FrameCount(int64_t frames) {
  return std::to_string(frames) + (frames == 1 ? " frame" : " frames");
}

}  // namespace tintwell_tools
