// An input read through a buffer of its own, for formats read in small
// pieces (y4m's lines between frames): the input is read in large blocks,
// lines are found in the buffer, and a skip inside the buffer costs no seek.
#ifndef TINTWELL_TOOLS_SNAP_IO_BUFFERED_INPUT_H_
#define TINTWELL_TOOLS_SNAP_IO_BUFFERED_INPUT_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/input_file.h"

namespace tintwell_tools {

class BufferedInput : public ByteInput {
 public:
  // `input` is at byte `offset` of its file (the bytes before it were read
  // by the caller).
  BufferedInput(std::unique_ptr<ByteInput> input, uint64_t offset);

  size_t Read(uint8_t* data, size_t n) override;
  bool failed() const override { return input_->failed(); }
  std::string failure() const override { return input_->failure(); }
  int64_t length() const override { return input_->length(); }
  bool Seek(uint64_t offset) override;

  // The byte offset of the next byte read.
  uint64_t position() const { return buffer_start_ + at_; }

  enum class Line { kLine, kEnd, kCut, kTooLong };
  // Reads up to a line feed, which is not kept. kEnd at the end of the
  // input before any byte, kCut when it ends inside the line, kTooLong
  // once the line holds more than `max` bytes (some of them in *line).
  // A read error ends the line as the end of the input does; failed()
  // tells them apart.
  Line ReadLine(size_t max, std::string* line);

  // Moves `n` bytes on, by a seek in a regular file and by reading in a
  // stream; returns how many there were.
  uint64_t Skip(uint64_t n);

 private:
  // Reads the next block into the empty buffer; false at the end.
  bool Fill();

  std::unique_ptr<ByteInput> input_;
  std::vector<uint8_t> buffer_;
  size_t at_ = 0;          // next byte of the buffer
  size_t end_ = 0;         // bytes in the buffer
  uint64_t buffer_start_;  // the input's offset of buffer_[0]
};

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_IO_BUFFERED_INPUT_H_
