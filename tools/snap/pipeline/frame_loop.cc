/*
 * Drives frames one at a time from a source through a converter into a sink, and turns whatever
 * stops it into a message and an exit status. Before the loop it settles how many frames to expect
 * and has the sink check its targets; whether that comes before or after the skip depends on the
 * source being a regular file. From the loop on, a failure also abandons the sink, and success
 * needs the sink's Finish.
 */
#include "pipeline/frame_loop.h"

#include <string>
#include <vector>

#include "report/messages.h"
#include "report/progress.h"

namespace tintwell_tools {
namespace {

std::string Holds(const FrameSource& source, int64_t frames) {
  return source.name() + " holds " +
         (frames == 0 ? std::string("no frames") : FrameCount(frames));
}

std::string PastTheEnd(const FrameSource& source, int64_t frames,
                       int64_t start) {
  return Holds(source, frames) + "; --start " + std::to_string(start) +
         " is past the end";
}

std::string FrameBytes(const FrameSource& source) {
  return "frames of " + Dims(source.size()) + " " + source.format() + " are " +
         std::to_string(source.frame_bytes()) + " bytes";
}

}  // namespace

int RunFrameLoop(FrameSource& source, FrameConverter& convert, FrameSink& sink,
                 const FrameSelection& selection, const char* label,
                 FrameRate rate, bool quiet, LoopResult* result) {
  std::string error;
  const int64_t start = selection.start;
  const int64_t max = selection.max_frames;
  // A regular file is walked before the first write: the frames skipped,
  // in one pass, then those asked for. A stream is read once, after its
  // targets are checked.
  const bool file = source.regular_file();
  int64_t skipped = 0;
  if (file &&
      (!source.Skip(start, &skipped, &error) || !source.Check(max, &error))) {
    return Fail(error);
  }
  const int64_t known = source.known_frames();
  int64_t count = max;
  if (known >= 0) {
    // A source known to hold no frames is let through: count becomes 0, the target check is
    // skipped, and the block after the loop picks the message.
    if (start >= known && known > 0) {
      return Fail(PastTheEnd(source, known, start));
    }
    // With 10 known frames and start 4, rest is 6: a max of 20 or -1 gives 6, a max of 3 gives 3.
    const int64_t rest = known - (start < known ? start : known);
    count = max < 0 || max > rest ? rest : max;
  }
  // A stream's count is only a maximum: its targets are checked as its
  // frames arrive. A file checked up to the last frame asked for has them.
  int64_t targets = known >= 0 ? count : -1;
  // The skipped frames are among those checked, so start is taken off: start 4 and max 3 need 7
  // checked frames.
  if (known < 0 && max >= 0 && source.checked_frames() - start >= max) {
    targets = max;
  }
  if (count != 0 && !sink.CheckTargets(start, targets, &error)) {
    return Fail(error);
  }
  if (!file && !source.Skip(start, &skipped, &error)) return Fail(error);

  std::vector<uint8_t> in, out;
  Progress progress(label, count, rate, quiet);
  result->first = start;
  result->done = 0;
  bool at_end = false;
  // The argument is built first, so the sink is abandoned before the message prints, and the text
  // Abandon returns ends the message.
  auto failed = [&](const std::string& message) {
    return Fail(message + sink.Abandon());
  };
  while (max < 0 || result->done < max) {
    const ReadResult r = source.Next(&in, &error);
    if (r == ReadResult::kFailed) return failed(error);
    if (r == ReadResult::kEnd) {
      at_end = true;
      break;
    }
    const int64_t number = start + result->done;
    if (!convert.Convert(in, &out)) {
      return failed("converting frame " + std::to_string(number) + " of " +
                    source.name() + " failed");
    }
    if (!sink.Write(out, number, &error)) return failed(error);
    progress.Update(++result->done);
  }
  result->seconds = progress.ElapsedSeconds();
  progress.EndLine();
  if (result->done == 0) {
    const int64_t frames = skipped;
    // A skip that fell short has run through the whole source, so skipped serves as its frame
    // total.
    if (skipped < start) return failed(PastTheEnd(source, frames, start));
    if (source.cut_bytes() > 0) {
      return failed(source.name() + " holds no whole frame: " +
                    std::to_string(source.cut_bytes()) + " bytes, and " +
                    FrameBytes(source) + "; check --size");
    }
    return failed(Holds(source, frames));
  }
  if (!sink.Finish(&error)) return failed(error);
  // A run stopped by max leaves at_end false and gives no warning. The frames before the cut are
  // already finished, so the status stays 0.
  if (at_end && source.cut_bytes() > 0) {
    Warn(source.name() +
         " ends in a cut frame: " + std::to_string(source.cut_bytes()) +
         " bytes left over after " + FrameCount(start + result->done) + " (" +
         FrameBytes(source) + "); check --size");
  }
  return 0;
}

}  // namespace tintwell_tools
