// Bytes coming in: an input file opened by name ("-" for standard input),
// and the reads every frame source is built on.
#ifndef TINTWELL_TOOLS_SNAP_IO_INPUT_FILE_H_
#define TINTWELL_TOOLS_SNAP_IO_INPUT_FILE_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tintwell_tools {

// Where a frame source reads from. Read may return fewer bytes than asked
// for at any time (a pipe delivers what it has); 0 means the end of the
// input, or a read error when failed() is true.
class ByteInput {
 public:
  virtual ~ByteInput() = default;
  virtual size_t Read(uint8_t* data, size_t n) = 0;
  virtual bool failed() const = 0;
  // The system's reason for a failed read ("" when unknown).
  virtual std::string failure() const { return ""; }
  // The byte count of a regular file, or -1 for a stream.
  virtual int64_t length() const { return -1; }
  // Regular files only: moves to a byte offset.
  virtual bool Seek(uint64_t) { return false; }
  // "'clip.yuv'" or "standard input", for messages.
  const std::string& name() const { return name_; }

 protected:
  std::string name_;
};

// Reads until n bytes or the end of the input; returns the count read.
size_t ReadFully(ByteInput& input, uint8_t* data, size_t n);

// Reads up to n bytes into `bytes`, growing it as the bytes arrive rather
// than before: an input that announces a large frame and ends early costs
// no more memory than it delivered. Returns the count read (bytes->size()
// is at least that; the vector keeps its capacity between frames).
size_t ReadGrowing(ByteInput& input, size_t n, std::vector<uint8_t>* bytes);

// Reads and drops up to n bytes, in large reads; returns the count read.
uint64_t DiscardBytes(ByteInput& input, uint64_t n);

// An input opened for reading: a regular file, with its length, or a
// stream read to its end (standard input, a pipe, a device).
class InputFile : public ByteInput {
 public:
  InputFile() = default;
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // False with a message naming the path when it cannot be read.
  bool Open(const std::string& path, std::string* error);
  bool is_stream() const { return length_ < 0; }

  size_t Read(uint8_t* data, size_t n) override;
  bool failed() const override;
  std::string failure() const override;
  int64_t length() const override { return length_; }
  bool Seek(uint64_t offset) override;

 private:
  std::FILE* file_ = nullptr;
  bool owned_ = false;
  int64_t length_ = -1;
  int read_errno_ = 0;
};

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_IO_INPUT_FILE_H_
