// tintwell-snap demo: encodes a synthetic test card with each colour matrix,
// decodes it back, and reports how close the round trip comes and how long
// each conversion takes; optionally writes the results as BMP snapshots.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "commands/commands.h"
#include "formats/frame_layout.h"
#include "io/native_path.h"
#include "io/replacing_output.h"
#include "report/messages.h"
#include "sinks/frame_sink.h"
#include "sources/test_card.h"
#include "tintwell.h"

namespace tintwell_tools {
namespace {

// Full HD: the size hosts convert most, and large enough for the banded path.
constexpr FrameSize kCard{1920, 1080};
constexpr int kTimedRuns = 7;
constexpr char kCardName[] = "test-card.bmp";
constexpr char kRawCardName[] = "test-card-bt601.yuv";

std::string RoundTripName(const MatrixName& m) {
  return std::string("round-trip-") + m.name + ".bmp";
}

struct ErrorStats {
  double mean = 0;
  int worst = 0;
};

// Compares the B, G, R bytes of two frames with the given pixel sizes.
ErrorStats Compare(const std::vector<uint8_t>& a, int a_pixel,
                   const std::vector<uint8_t>& b, int b_pixel) {
  const size_t pixels = static_cast<size_t>(kCard.width) * kCard.height;
  long long total = 0;
  ErrorStats stats;
  for (size_t p = 0; p < pixels; ++p) {
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(int(a[p * a_pixel + c]) - int(b[p * b_pixel + c]));
      total += d;
      stats.worst = std::max(stats.worst, d);
    }
  }
  stats.mean = double(total) / double(pixels * 3);
  return stats;
}

// Runs a conversion kTimedRuns times; returns the median time in
// milliseconds, or a negative value if any run returned 0.
template <typename Convert>
double TimeMs(Convert convert) {
  std::vector<double> ms;
  for (int i = 0; i < kTimedRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (convert() != 1) return -1;
    const auto stop = std::chrono::steady_clock::now();
    ms.push_back(
        std::chrono::duration<double, std::milli>(stop - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// Writes a BGRA frame of the card's size into dir, whole or not at all;
// false on failure.
bool Snapshot(const std::string& dir, const std::string& name,
              const std::vector<uint8_t>& bgra, bool overwrite,
              std::vector<std::string>* done) {
  if (dir.empty()) return true;
  const std::string path = dir + "/" + name;
  std::string error;
  if (!WriteSnapshot(path, bgra, kCard, overwrite, &error)) {
    Fail(error);
    return false;
  }
  done->push_back(path);
  return true;
}

// The demo's files in `dir`, checked before the first is written.
std::vector<std::string> DemoFileNames() {
  std::vector<std::string> names = {kCardName, kRawCardName};
  for (const MatrixName& m : kMatrixNames) names.push_back(RoundTripName(m));
  return names;
}

// Creates `dir` and checks that none of the demo's files stops the run.
bool PrepareDirectory(const std::string& dir, bool overwrite) {
  std::filesystem::path native;
  if (!NativePath(dir, &native)) {
    Fail("output name '" + Escaped(dir) + "' is not valid text");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(native, ec);
  if (ec) {
    Fail("cannot create '" + Escaped(dir) + "': " + ec.message());
    return false;
  }
  std::string error;
  for (const std::string& name : DemoFileNames()) {
    if (!CheckTarget(dir + "/" + name, overwrite, &error)) {
      Fail(error);
      return false;
    }
  }
  return true;
}

// The card's 4:2:0 planes, one frame as a raw 4:2:0 file holds it.
struct PlanarCard {
  explicit PlanarCard(FrameSize size)
      : layout(PlanarLayoutFor(size)), frame(layout.frame_bytes) {}
  uint8_t* y() { return frame.data(); }
  uint8_t* u() { return y() + layout.y_bytes; }
  uint8_t* v() { return u() + layout.chroma_bytes; }
  PlanarLayout layout;
  std::vector<uint8_t> frame;
};

// Encodes and decodes the card with each matrix: the times and the
// round-trip error, one line each. False when a conversion failed.
bool ReportMatrices(const std::vector<uint8_t>& card, PlanarCard& planar,
                    std::vector<uint8_t>& back, const std::string& dir,
                    bool overwrite, std::vector<std::string>* written) {
  const int w = kCard.width, h = kCard.height, cw = planar.layout.chroma_width;
  bool ok = true;
  std::printf("matrix      encode ms  decode ms  mean |error|  worst\n");
  for (const MatrixName& m : kMatrixNames) {
    const double encode_ms = TimeMs([&] {
      return BGRAToYUV420(planar.y(), w, planar.u(), cw, planar.v(), cw,
                          card.data(), w, h, m.selector);
    });
    const double decode_ms = TimeMs([&] {
      return YUV420ToBGRA(back.data(), w, h, planar.y(), w, planar.u(), cw,
                          planar.v(), cw, m.selector);
    });
    if (encode_ms < 0 || decode_ms < 0) {
      std::printf("%-10s  %s failed\n", m.name,
                  encode_ms < 0 ? "BGRAToYUV420" : "YUV420ToBGRA");
      ok = false;
      continue;
    }
    const ErrorStats e = Compare(card, 4, back, 4);
    std::printf("%-10s  %9.2f  %9.2f  %12.3f  %5d\n", m.name, encode_ms,
                decode_ms, e.mean, e.worst);
    ok = Snapshot(dir, RoundTripName(m), back, overwrite, written) && ok;
  }
  return ok;
}

// The BT.601 decoder to packed BGR, and the repacking between BGR and BGRA,
// on the card encoded with bt601 (left in `planar`). False on a failure.
bool ReportBgr(const std::vector<uint8_t>& card, PlanarCard& planar,
               std::vector<uint8_t>& back, bool* encoded) {
  const int w = kCard.width, h = kCard.height, cw = planar.layout.chroma_width;
  bool ok = true;
  std::vector<uint8_t> bgr(BgrFrameBytes(kCard));
  *encoded = BGRAToYUV420(planar.y(), w, planar.u(), cw, planar.v(), cw,
                          card.data(), w, h, TINTWELL_BT601) == 1;
  const double bgr_ms = TimeMs([&] {
    return YUV420ToBGR(bgr.data(), w, h, planar.y(), w, planar.u(), cw,
                       planar.v(), cw);
  });
  if (!*encoded || bgr_ms < 0) {
    std::printf("bt601 -> BGR: YUV420ToBGR failed\n");
    ok = false;
  } else {
    const ErrorStats e = Compare(card, 4, bgr, 3);
    std::printf("bt601 -> BGR           %9.2f  %12.3f  %5d\n", bgr_ms, e.mean,
                e.worst);
  }
  std::vector<uint8_t> card_bgr(bgr.size());
  const double narrow_ms = TimeMs(
      [&] { return BGRAToBGR(card_bgr.data(), w, h, card.data(), w, h); });
  const double widen_ms = TimeMs(
      [&] { return BGRToBGRA(back.data(), w, h, card_bgr.data(), w, h); });
  if (narrow_ms < 0 || widen_ms < 0) {
    std::printf("BGRA <-> BGR repack: %s failed\n",
                narrow_ms < 0 ? "BGRAToBGR" : "BGRToBGRA");
    return false;
  }
  std::printf("BGRA -> BGR %.2f ms, BGR -> BGRA %.2f ms: %s\n", narrow_ms,
              widen_ms, back == card ? "exact" : "MISMATCH");
  return ok && back == card;
}

// The card as a raw 4:2:0 file, ready for the decode command.
bool WriteRawCard(const std::string& dir, const PlanarCard& planar,
                  bool overwrite, std::vector<std::string>* written) {
  const std::string path = dir + "/" + kRawCardName;
  StreamSinkSettings settings;
  settings.format = OutputFormat::kYuv420;
  settings.size = kCard;
  settings.overwrite = overwrite;
  std::unique_ptr<FrameSink> sink = MakeStreamSink(path, settings);
  std::string error;
  if (!sink->Write(planar.frame, 0, &error) || !sink->Finish(&error)) {
    Fail(error + sink->Abandon());
    return false;
  }
  written->push_back(path);
  return true;
}

void ListWritten(const std::string& dir,
                 const std::vector<std::string>& written) {
  if (written.empty()) return;
  const std::string shown = Escaped(dir);
  std::printf("\nwrote to %s/:", shown.c_str());
  for (const std::string& path : written) {
    std::printf(" %s", path.substr(dir.size() + 1).c_str());
  }
  std::printf("\ntry: tintwell-snap decode --size %s %s/%s\n",
              Dims(kCard).c_str(), shown.c_str(), kRawCardName);
}

}  // namespace

int RunDemo(const Options& options) {
  if (!options.inputs.empty()) {
    return UsageError("demo takes no input file");
  }
  const std::string& dir = options.output;
  if (!dir.empty() && !PrepareDirectory(dir, options.overwrite)) {
    return kExitFailure;
  }
  const int w = kCard.width, h = kCard.height;
  const std::vector<uint8_t> card = MakeTestCard(w, h);
  PlanarCard planar(kCard);
  const int cw = planar.layout.chroma_width;
  std::vector<uint8_t> back(card.size());
  std::vector<std::string> written;
  bool ok = Snapshot(dir, kCardName, card, options.overwrite, &written);

  // The first conversion of the process chooses the processor path, and the
  // first decode runs the decoders' one-time initialization; one untimed
  // encode and decode keep both out of the figures.
  BGRAToYUV420(planar.y(), w, planar.u(), cw, planar.v(), cw, card.data(), w, h,
               TINTWELL_BT601);
  YUV420ToBGRA(back.data(), w, h, planar.y(), w, planar.u(), cw, planar.v(), cw,
               TINTWELL_BT601);

  std::printf(
      "tintwell demo: %dx%d test card (colour bars, grey ramp, hue "
      "sweep), median of %d runs\n\n",
      w, h, kTimedRuns);
  ok = ReportMatrices(card, planar, back, dir, options.overwrite, &written) &&
       ok;
  bool encoded = false;
  ok = ReportBgr(card, planar, back, &encoded) && ok;
  std::printf(
      "\nErrors are in 8-bit levels, from 4:2:0 chroma subsampling and "
      "rounding.\nbt709 decodes blue with the factor 2.0 (the largest 6-bit "
      "chroma factor)\ninstead of 2.1124, so strong blues come back darker.\n"
      "bt601full decodes with the JPEG factors, which are not the inverse of "
      "its\nencoder: grey comes back unchanged, saturated colours shift.\n");
  if (!dir.empty() && encoded) {
    ok = WriteRawCard(dir, planar, options.overwrite, &written) && ok;
  }
  ListWritten(dir, written);
  return ok ? 0 : kExitFailure;
}

}  // namespace tintwell_tools
