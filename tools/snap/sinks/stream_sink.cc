// Frames as one stream, to one file or standard output: raw 4:2:0 or y4m
// from encode, raw packed BGRA or BGR from decode.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "formats/y4m.h"
#include "io/replacing_output.h"
#include "report/messages.h"
#include "sinks/frame_sink.h"
#include "tintwell.h"

namespace tintwell_tools {
namespace {

// Opens its output at the first Write, not at construction, and keeps it open for all frames until
// Finish commits it or Abandon drops it. The frame numbers play no part, as frames are stored in
// the order they arrive.
class StreamSink : public FrameSink {
 public:
  StreamSink(const std::string& path, const StreamSinkSettings& settings)
      : path_(path), settings_(settings) {}

  bool CheckTargets(int64_t, int64_t, std::string* error) override {
    // Noted before anything is written, since Abandon later needs to know whether an older file
    // was there to be left alone.
    existed_ = TargetExists(path_);
    return CheckTarget(path_, settings_.overwrite, error);
  }

  bool Write(const std::vector<uint8_t>& in, int64_t,
             std::string* error) override {
    const std::vector<uint8_t>* frame = &in;
    // Narrows four bytes a pixel to three in packed_, which is reused from frame to frame. Doing
    // this before Begin means that a failed first conversion leaves the output unopened.
    if (settings_.format == OutputFormat::kBgr24) {
      packed_.resize(BgrFrameBytes(settings_.size));
      const FrameSize s = settings_.size;
      if (BGRAToBGR(packed_.data(), s.width, s.height, in.data(), s.width,
                    s.height) != 1) {
        *error = "repacking a frame to BGR failed";
        return false;
      }
      frame = &packed_;
    }
    if (!begun_) {
      if (!out_.Begin(path_, ReplacingOutput::Writer::kStream,
                      settings_.overwrite, error)) {
        return false;
      }
      // Set once Begin has succeeded, so the y4m header is written a single time, ahead of the
      // first frame.
      begun_ = true;
      if (y4m()) {
        const std::string header =
            Y4mHeaderLine(settings_.size, settings_.rate, settings_.full_range,
                          settings_.matrix);
        if (!Put(header.data(), header.size(), error)) return false;
      }
    }
    // In y4m each frame follows its own marker line; the - 1 leaves out the string's terminating
    // zero. Raw formats skip the marker and hold pixel data only.
    if ((y4m() && !Put(kY4mFrameLine, sizeof kY4mFrameLine - 1, error)) ||
        !Put(frame->data(), frame->size(), error)) {
      return false;
    }
    // Reached only when the whole frame was accepted, so a partly written one is not counted.
    ++frames_;
    return true;
  }

  bool Finish(std::string* error) override {
    return begun_ && out_.Commit(error);
  }

  std::string Abandon() override {
    // Asked before the output is abandoned, so the answer does not depend on the state that call
    // leaves.
    const bool to_stdout = out_.to_stdout();
    out_.Abandon();
    if (!to_stdout) {
      return existed_ ? "; " + QuotedOutput(path_) + " left as it was" : "";
    }
    return "; " + FrameCount(frames_) + " had gone to standard output before";
  }

  std::string Describe() const override {
    switch (settings_.format) {
      case OutputFormat::kY4m:
        return QuotedOutput(path_) + " (y4m)";
      case OutputFormat::kBgr24:
        return QuotedOutput(path_) + " (raw bgr24)";
      case OutputFormat::kBgra:
        return QuotedOutput(path_) + " (raw bgra)";
      // Raw 4:2:0 lands here and is described by its name alone.
      default:
        return QuotedOutput(path_);
    }
  }

 private:
  bool y4m() const { return settings_.format == OutputFormat::kY4m; }

  bool Put(const void* data, size_t bytes, std::string* error) {
    // With an item size of 1, fwrite returns the bytes accepted, so a short write shows as a
    // smaller number.
    if (std::fwrite(data, 1, bytes, out_.stream()) == bytes) return true;
    *error =
        "cannot write " + QuotedOutput(path_) + ": " + std::strerror(errno);
    return false;
  }

  std::string path_;
  StreamSinkSettings settings_;
  ReplacingOutput out_;
  std::vector<uint8_t> packed_;
  bool begun_ = false;
  bool existed_ = false;
  int64_t frames_ = 0;
};

}  // namespace

std::unique_ptr<FrameSink> MakeStreamSink(const std::string& path,
                                          const StreamSinkSettings& settings) {
  return std::make_unique<StreamSink>(path, settings);
}

}  // namespace tintwell_tools
