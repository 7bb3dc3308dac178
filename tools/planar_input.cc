/*
 * Delivers 4:2:0 frames one at a time from raw or y4m input. Open must succeed first: it peeks at
 * the first bytes to tell the formats apart, settles the size and layout, and for a regular file
 * checks the length of every frame before any is delivered. SkipTo may then move to a starting
 * frame, and Next reads from there. Regular files can seek, while streams only move forward, so
 * the peeked bytes of a raw stream are kept in unread_ until Next uses them.
 */
#include "planar_input.h"

#include <algorithm>
#include <cstring>

namespace tintwell_tools {
bool PlanarInput::Open(const std::string& path, const FrameSize* given,
                       std::string* error, bool* usage_error) {
  *usage_error = false;
  if (!file_.Open(path, error)) return false;
  unread_.resize(kY4mMagicBytes);
  // An input shorter than the magic shrinks the buffer to what was read, so the comparison below
  // never sees bytes that were not in the input.
  unread_.resize(file_.ReadUpTo(unread_.data(), unread_.size()));
  if (file_.failed()) {
    *error = "cannot read " + name();
    return false;
  }
  y4m_ = unread_.size() == kY4mMagicBytes &&
         std::memcmp(unread_.data(), kY4mMagic, kY4mMagicBytes) == 0;
  uint64_t data_start = 0;  // of a y4m file: after the header line
  if (y4m_) {
    std::string parameters;
    if (!ReadLine(&parameters, error)) {
      // ReadLine leaves the error empty when the input ends before any byte of the line, which is
      // normal between frames but not here.
      if (error->empty()) *error = name() + " ends inside its y4m header";
      return false;
    }
    if (!ParseY4mHeader(parameters, &header_, error)) {
      *error = name() + ": " + *error;
      return false;
    }
    // The file offset of the first FRAME line: the magic, the rest of the header line and its line
    // feed, which ReadLine does not store.
    data_start = kY4mMagicBytes + parameters.size() + 1;
    size_ = header_.size;
    // --size is allowed with y4m as long as it agrees with the header.
    if (given != nullptr &&
        (given->width != size_.width || given->height != size_.height)) {
      *error = "--size " + Dims(*given) + " does not match the " +
               Dims(size_) + " of the y4m header of " + name();
      return false;
    }
    // The magic is not frame data; left here, Next would put it at the start of the first frame.
    unread_.clear();
  } else {
    if (given == nullptr) {
      *error = "decode needs --size WxH for raw 4:2:0 input (y4m input "
               "carries its size)";
      *usage_error = true;
      return false;
    }
    size_ = *given;
  }
  layout_ = PlanarLayoutFor(size_);
  // A stream's length is unknown, so known_frames_ stays -1 and a short last frame is found only
  // by Next.
  if (file_.is_stream()) return true;

  // A regular file is checked whole before any frame is converted.
  if (y4m_) {
    return IndexY4mFile(data_start, error);
  }
  // The file is read again from its start, so keeping the peeked bytes would deliver them twice.
  unread_.clear();
  if (!file_.Seek(0)) {
    *error = "cannot seek in " + name();
    return false;
  }
  // With 12-byte frames (4x2 pixels), 36 bytes make 3 frames, while 40 bytes leave 4 over and are
  // refused. An empty file is refused too.
  if (file_.size() == 0 || file_.size() % layout_.frame_bytes != 0) {
    *error = FrameCountMismatch(path, file_.size(), size_, "4:2:0",
                                layout_.frame_bytes);
    return false;
  }
  known_frames_ = static_cast<int64_t>(file_.size() / layout_.frame_bytes);
  return true;
}

// Reads up to a line feed. False with `error` empty at the end of the
// input before any byte of the line.
bool PlanarInput::ReadLine(std::string* line, std::string* error) {
  line->clear();
  error->clear();
  for (;;) {
    const int c = file_.ReadByte();
    if (c == EOF) {
      if (file_.failed()) {
        *error = "cannot read " + name();
      } else if (!line->empty()) {
        *error = name() + " ends inside a y4m header line";
      }
      return false;
    }
    if (c == '\n') return true;
    // Bounds the memory used by input that has no line feed. It is tested after the line feed, so
    // a line of exactly kMaxY4mLine bytes passes.
    if (line->size() == kMaxY4mLine) {
      *error = name() + " has a y4m header line longer than " +
               std::to_string(kMaxY4mLine) + " bytes";
      return false;
    }
    line->push_back(static_cast<char>(c));
  }
}

// Walks the frame headers of a y4m file, seeking over the frames, so that
// a truncated last frame is found before anything is written.
bool PlanarInput::IndexY4mFile(uint64_t data_start, std::string* error) {
  uint64_t at = data_start;
  std::string line;
  while (ReadLine(&line, error)) {
    const int64_t index = static_cast<int64_t>(frame_offsets_.size());
    if (!IsY4mFrameLine(line)) {
      *error = NoFrameLine(index);
      return false;
    }
    // The first byte of the frame's pixels, after the FRAME line and its line feed.
    const uint64_t data = at + line.size() + 1;
    // The line was read from the file, so data is not past the end and the subtraction cannot
    // wrap.
    if (file_.size() - data < layout_.frame_bytes) {
      *error = EndsInside(index, file_.size() - data);
      return false;
    }
    frame_offsets_.push_back(at);
    at = data + layout_.frame_bytes;
    if (!file_.Seek(at)) break;
  }
  // An empty error means that the file ended exactly between two frames.
  if (!error->empty()) return false;
  // Goes back to the first FRAME line, so that Next works without a call to SkipTo.
  if (!file_.Seek(data_start)) {
    *error = "cannot seek in " + name();
    return false;
  }
  known_frames_ = static_cast<int64_t>(frame_offsets_.size());
  return true;
}

std::string PlanarInput::NoFrameLine(int64_t index) const {
  return name() + ": frame " + std::to_string(index) +
         " does not start with a FRAME line";
}

std::string PlanarInput::EndsInside(int64_t index, uint64_t got) const {
  return name() + " ends inside frame " + std::to_string(index) + ": " +
         std::to_string(got) + " of its " +
         std::to_string(layout_.frame_bytes) + " bytes (" + Dims(size_) +
         " 4:2:0)" + (y4m_ ? "" : "; check --size");
}

bool PlanarInput::SkipTo(int64_t index, std::string* error) {
  if (!file_.is_stream()) {
    // FRAME lines can differ in length, so y4m offsets come from the index, while raw offsets are
    // a plain product. The index is not checked here: for a file it must be below known_frames().
    const uint64_t offset =
        y4m_ ? frame_offsets_[static_cast<size_t>(index)]
             : static_cast<uint64_t>(index) * layout_.frame_bytes;
    if (!file_.Seek(offset)) {
      *error = "cannot seek in " + name();
      return false;
    }
    next_frame_ = index;
    return true;
  }
  std::vector<uint8_t> dropped(layout_.frame_bytes);
  // Does nothing when the stream is already at or past the index. Skipping exactly to the end
  // succeeds, and the following Next reports the end.
  while (next_frame_ < index) {
    if (!Next(&dropped, error)) {
      // A clean end while skipping is an error here, so Next's empty message is filled in.
      if (error->empty()) {
        *error = name() + " holds " + std::to_string(next_frame_) +
                 (next_frame_ == 1 ? " frame" : " frames") + "; --start " +
                 std::to_string(index) + " is past the end";
      }
      return false;
    }
  }
  return true;
}

// The caller sizes `frame` to layout().frame_bytes beforehand; its size decides how much is read.
// After a failure its contents may be partly overwritten.
bool PlanarInput::Next(std::vector<uint8_t>* frame, std::string* error) {
  error->clear();
  if (y4m_) {
    std::string line;
    if (!ReadLine(&line, error)) return false;
    if (!IsY4mFrameLine(line)) {
      *error = NoFrameLine(next_frame_);
      return false;
    }
  }
  // A frame can be smaller than the peeked bytes (1x1 takes 3), so each call takes its share and
  // leaves the rest for the next. Otherwise unread_ is empty and this adds nothing.
  const size_t peeked = std::min(unread_.size(), frame->size());
  std::copy_n(unread_.begin(), peeked, frame->begin());
  unread_.erase(unread_.begin(), unread_.begin() + peeked);
  const size_t got =
      peeked + file_.ReadUpTo(frame->data() + peeked, frame->size() - peeked);
  if (got == frame->size()) {
    ++next_frame_;
    return true;
  }
  if (file_.failed()) {
    *error = "cannot read frame " + std::to_string(next_frame_) + " of " +
             name();
  } else if (got > 0 || y4m_) {
    *error = EndsInside(next_frame_, got);
  }
  return false;
}

}  // namespace tintwell_tools
