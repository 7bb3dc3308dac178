// One BMP snapshot per frame, through the library's BMP writer, or one PNG
// snapshot through libpng.
#include "formats/png.h"
#include "io/made_directories.h"
#include "io/path_names.h"
#include "io/replacing_output.h"
#include "report/messages.h"
#include "sinks/frame_sink.h"
#include "tintwell.h"

namespace tintwell_tools {

// The BMP writer opens the file itself, so it is given a path rather than a stream; it reports
// success as 1.
bool WriteSnapshot(const std::string& name, const std::vector<uint8_t>& bgra,
                   FrameSize size, bool overwrite, std::string* error) {
  return WriteWhole(
      name, ReplacingOutput::Writer::kLibrary, overwrite,
      [&](const ReplacingOutput& output) {
        return SaveARGB32ToBMP(output.LibraryPath().c_str(), bgra.data(),
                               size.width, size.width * 4, size.height) == 1;
      },
      error);
}

bool WritePng(const std::string& name, const std::vector<uint8_t>& bgra,
              FrameSize size, bool overwrite, std::string* error) {
  // Tested before WriteWhole, so a build without PNG support fails before any output is started.
  if (!PngSupported()) {
    *error = "cannot write " + QuotedOutput(name) + ": " + kNoPngSupport;
    return false;
  }
  return WriteWhole(
      name, ReplacingOutput::Writer::kStream, overwrite,
      [&](const ReplacingOutput& output) {
        return EncodePng(output.stream(), bgra.data(), size);
      },
      error);
}

namespace {

// Each snapshot is complete once Write returns true, so Finish has nothing to commit and Abandon
// leaves earlier snapshots in place. Names come from the frame number plus offset_: frame 0 with
// an offset of 1 is named as number 1.
class SnapshotSink : public FrameSink {
 public:
  SnapshotSink(const SnapshotNames& names, int64_t number_offset,
               FrameSize size, const std::string& input, bool overwrite,
               OutputFormat format)
      : names_(names),
        offset_(number_offset),
        size_(size),
        input_(input),
        overwrite_(overwrite),
        format_(format) {}

  bool CheckTargets(int64_t number, int64_t count,
                    std::string* error) override {
    // A count of -1 runs no iterations and passes; Write then checks each name as its frame comes.
    for (int64_t i = 0; i < count; ++i) {
      if (!CheckOne(number + i, error)) return false;
    }
    return true;
  }

  bool Write(const std::vector<uint8_t>& frame, int64_t number,
             std::string* error) override {
    // Repeated even after CheckTargets, which cannot cover a stream of unknown length or a file
    // that has appeared since.
    if (!CheckOne(number, error)) return false;
    const std::string name = names_.Name(number + offset_);
    // Directories are made only when a frame is due, and not for a device, which is there already.
    if (!names_.in_place() && !directories_.MakeParentsOf(name, error)) {
      return false;
    }
    // A device receives every frame under one name, so it counts as overwritable whatever the user
    // asked.
    const bool written =
        format_ == OutputFormat::kPng
            ? WritePng(name, frame, size_, overwrite_ || names_.in_place(),
                       error)
            : WriteSnapshot(name, frame, size_, overwrite_ || names_.in_place(),
                            error);
    if (!written) return false;
    // Updated only after a successful write, so the summary and the failure message name finished
    // files alone.
    if (written_ == 0) first_ = name;
    last_ = name;
    ++written_;
    return true;
  }

  bool Finish(std::string* error) override {
    if (written_ > 0) return true;
    *error = "no snapshot was written";
    return false;
  }

  std::string Abandon() override {
    // With nothing written, the directories made for the snapshots go again; otherwise the message
    // tells what remains, such as "; 3 snapshots were written before it (f-0000.bmp ..
    // f-0002.bmp)".
    if (written_ == 0) {
      directories_.RemoveEmpty();
      return "";
    }
    return "; " + std::to_string(written_) +
           (written_ == 1 ? " snapshot was" : " snapshots were") +
           " written before it (" + Describe() + ")";
  }

  std::string Describe() const override {
    return written_ > 1 ? Escaped(first_) + " .. " + Escaped(last_)
                        : Escaped(first_);
  }

 private:
  bool CheckOne(int64_t number, std::string* error) {
    const std::string name = names_.Name(number + offset_);
    // Refused even with overwrite_ set, which is why it comes before CheckTarget: replacing the
    // input would destroy the frames being read.
    if (SameFile(name, input_)) {
      *error = "snapshot " + QuotedOutput(name) + " would replace the input " +
               QuotedInput(input_);
      return false;
    }
    return CheckTarget(name, overwrite_, error);
  }

  SnapshotNames names_;
  int64_t offset_;
  FrameSize size_;
  std::string input_;
  bool overwrite_;
  OutputFormat format_;
  MadeDirectories directories_;
  // Counts finished snapshots; zero also means that first_ and last_ are still empty.
  int64_t written_ = 0;
  std::string first_, last_;
};

}  // namespace

std::unique_ptr<FrameSink> MakeSnapshotSink(
    const SnapshotNames& names, int64_t number_offset, FrameSize size,
    const std::string& input, bool overwrite, OutputFormat format) {
  return std::make_unique<SnapshotSink>(names, number_offset, size, input,
                                        overwrite, format);
}

}  // namespace tintwell_tools
