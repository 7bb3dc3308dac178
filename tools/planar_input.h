// The 4:2:0 frames decode reads: raw frames back to back (their size from
// --size) or a y4m stream (its size from its header), from a file, a pipe
// or standard input. Regular files are checked whole when opened.
#ifndef TINTWELL_TOOLS_PLANAR_INPUT_H_
#define TINTWELL_TOOLS_PLANAR_INPUT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "options.h"
#include "tool_io.h"
#include "y4m.h"

namespace tintwell_tools {

class PlanarInput {
 public:
  // Opens `path` ("-" for standard input) and reads a y4m header if the
  // input starts with one. `given` is --size, or nullptr. On failure sets
  // the message and whether it is a usage error.
  bool Open(const std::string& path, const FrameSize* given,
            std::string* error, bool* usage_error);

  bool is_y4m() const { return y4m_; }
  const Y4mHeader& y4m_header() const { return header_; }
  FrameSize size() const { return size_; }
  const PlanarLayout& layout() const { return layout_; }
  const std::string& name() const { return file_.name(); }
  // The number of frames of a regular file, or -1 for a stream, whose
  // frames are counted as they arrive.
  int64_t known_frames() const { return known_frames_; }
  const InputFile& file() const { return file_; }

  // Moves to frame `index` (counted from the first); a stream reads and
  // drops the frames before it.
  bool SkipTo(int64_t index, std::string* error);
  // Reads the next frame into `frame` (layout().frame_bytes bytes). False
  // at the end of the input with `error` empty, or with the reason.
  bool Next(std::vector<uint8_t>* frame, std::string* error);

 private:
  bool ReadLine(std::string* line, std::string* error);
  bool IndexY4mFile(uint64_t data_start, std::string* error);
  std::string NoFrameLine(int64_t index) const;
  std::string EndsInside(int64_t index, uint64_t got) const;

  InputFile file_;
  bool y4m_ = false;
  Y4mHeader header_;
  FrameSize size_;
  PlanarLayout layout_;
  int64_t known_frames_ = -1;
  std::vector<uint64_t> frame_offsets_;  // y4m files: each FRAME line
  std::vector<uint8_t> unread_;          // raw streams: the bytes peeked
  int64_t next_frame_ = 0;
};

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_PLANAR_INPUT_H_
