// Where frames come from. Each kind of input (raw 4:2:0, y4m, raw BGRA,
// BMP) is a FrameSource: it knows its frame size and hands out one frame
// after another, reading no more than the frame it returns and allocating
// as the bytes arrive.
#ifndef TINTWELL_TOOLS_SNAP_SOURCES_FRAME_SOURCE_H_
#define TINTWELL_TOOLS_SNAP_SOURCES_FRAME_SOURCE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/frame_layout.h"
#include "formats/image_kind.h"
#include "formats/y4m.h"
#include "io/input_file.h"

namespace tintwell_tools {

enum class ReadResult { kFrame, kEnd, kFailed };

class FrameSource {
 public:
  virtual ~FrameSource() = default;

  FrameSize size() const { return size_; }
  // "'clip.yuv'", "standard input", for messages.
  virtual const std::string& name() const = 0;
  // Bytes of each frame Next returns.
  virtual size_t frame_bytes() const = 0;
  // "4:2:0", "BGRA": what a frame holds, for messages.
  virtual const char* format() const = 0;
  // The whole frames of a regular file, or -1 when they are counted as
  // they arrive.
  virtual int64_t known_frames() const { return -1; }
  // True for a regular file, whose frames can be walked (and skipped)
  // before anything is written; a stream is read once, as it arrives.
  virtual bool regular_file() const { return false; }
  // The y4m header, for y4m input.
  virtual const Y4mHeader* y4m() const { return nullptr; }

  // Checks the next `frames` frames (-1: all) of a regular file without
  // converting them, so that a malformed one is found before anything is
  // written; a stream is checked as it arrives. Reading goes on where it
  // was. Memory stays that of one line; the time is that of the frames
  // asked for.
  virtual bool Check(int64_t frames, std::string* error);
  // How many frames from the first a Check found whole (0 without one).
  int64_t checked_frames() const { return checked_; }

  // Reads the next frame into `frame` (resized to frame_bytes()). kEnd at
  // the end of the input, kFailed with the reason.
  virtual ReadResult Next(std::vector<uint8_t>* frame, std::string* error) = 0;
  // Passes over up to n frames; *skipped tells how many there were. A
  // regular file is passed over in one seek where its frames are of one
  // size, in large reads where they are not.
  virtual bool Skip(int64_t n, int64_t* skipped, std::string* error);

  // Bytes of a last frame cut short, found at the end (0 when none); the
  // frames before it were read.
  uint64_t cut_bytes() const { return cut_bytes_; }

 protected:
  FrameSize size_;
  uint64_t cut_bytes_ = 0;
  int64_t checked_ = 0;
};

// Raw frames of a fixed byte count, back to back: "4:2:0" or "BGRA".
std::unique_ptr<FrameSource> MakeRawSource(std::unique_ptr<ByteInput> input,
                                           FrameSize size, size_t frame_bytes,
                                           const char* format);

// A y4m stream, from its first byte: reads and checks its header. On
// failure sets the message.
std::unique_ptr<FrameSource> MakeY4mSource(std::unique_ptr<ByteInput> input,
                                           std::string* error);

// A BMP or PNG image (by `kind`) as a source of one BGRA frame; its
// headers are read and checked when it is made, its pixels by Next.
std::unique_ptr<FrameSource> MakeImageSource(std::unique_ptr<ByteInput> input,
                                             ImageKind kind,
                                             std::string* error);

// What encode reads: BMP and PNG images, told by their first bytes, and
// raw BGRA frames of `size` (nullptr without --size), one after another.
// Every input is opened and checked here, before anything is written; all
// must have one frame size, that of --size or else of the first image.
std::unique_ptr<FrameSource> OpenBgraSequence(
    const std::vector<std::string>& paths, const FrameSize* size,
    std::string* error, bool* usage_error);

// What decode reads: y4m when the input starts with the y4m magic, else
// raw 4:2:0 of `given` size (nullptr when --size was not given). On
// failure sets the message and whether it is a usage error.
std::unique_ptr<FrameSource> OpenPlanarSource(const std::string& path,
                                              const FrameSize* given,
                                              std::string* error,
                                              bool* usage_error);
// The same over any byte input (the fuzz targets' split reads).
std::unique_ptr<FrameSource> MakePlanarSource(std::unique_ptr<ByteInput> input,
                                              const FrameSize* given,
                                              std::string* error,
                                              bool* usage_error);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_SOURCES_FRAME_SOURCE_H_
