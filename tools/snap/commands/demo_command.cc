// tintwell-snap demo: encodes a synthetic test card with each colour matrix,
// decodes it back, and reports how close the round trip comes and how long
// each conversion takes; optionally writes the results as BMP snapshots.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
bool Snapshot(const std::string& dir, const char* name,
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

}  // namespace

int RunDemo(const Options& options) {
  if (!options.inputs.empty()) {
    return UsageError("demo takes no input file");
  }
  const std::string& dir = options.output;
  if (!dir.empty()) {
    std::filesystem::path native;
    if (!NativePath(dir, &native)) {
      return Fail("output name '" + Escaped(dir) + "' is not valid text");
    }
    std::error_code ec;
    std::filesystem::create_directories(native, ec);
    if (ec) {
      return Fail("cannot create '" + Escaped(dir) + "': " + ec.message());
    }
    // Every file the demo writes is checked before the first is written.
    std::vector<std::string> names = {"test-card.bmp", "test-card-bt601.yuv"};
    for (const MatrixName& m : kMatrixNames) {
      names.push_back(std::string("round-trip-") + m.name + ".bmp");
    }
    std::string error;
    for (const std::string& name : names) {
      if (!CheckTarget(dir + "/" + name, options.overwrite, &error)) {
        return Fail(error);
      }
    }
  }
  const int w = kCard.width, h = kCard.height;
  const PlanarLayout layout = PlanarLayoutFor(kCard);
  const int cw = layout.chroma_width;
  const std::vector<uint8_t> card = MakeTestCard(w, h);
  std::vector<uint8_t> y(layout.y_bytes), u(layout.chroma_bytes),
      v(layout.chroma_bytes);
  std::vector<uint8_t> back(card.size());
  std::vector<std::string> written;
  bool ok = Snapshot(dir, "test-card.bmp", card, options.overwrite, &written);

  // The first conversion of the process chooses the processor path, and the
  // first decode runs the decoders' one-time initialization; one untimed
  // encode and decode keep both out of the figures.
  BGRAToYUV420(y.data(), w, u.data(), cw, v.data(), cw, card.data(), w, h,
               TINTWELL_BT601);
  YUV420ToBGRA(back.data(), w, h, y.data(), w, u.data(), cw, v.data(), cw,
               TINTWELL_BT601);

  std::printf(
      "tintwell demo: %dx%d test card (colour bars, grey ramp, hue "
      "sweep), median of %d runs\n\n",
      w, h, kTimedRuns);
  std::printf("matrix      encode ms  decode ms  mean |error|  worst\n");
  for (const MatrixName& m : kMatrixNames) {
    const double encode_ms = TimeMs([&] {
      return BGRAToYUV420(y.data(), w, u.data(), cw, v.data(), cw, card.data(),
                          w, h, m.selector);
    });
    const double decode_ms = TimeMs([&] {
      return YUV420ToBGRA(back.data(), w, h, y.data(), w, u.data(), cw,
                          v.data(), cw, m.selector);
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
    const std::string name = std::string("round-trip-") + m.name + ".bmp";
    ok = Snapshot(dir, name.c_str(), back, options.overwrite, &written) && ok;
  }

  // The BT.601 decoder to packed BGR, and the repacking between BGR and BGRA.
  std::vector<uint8_t> bgr(static_cast<size_t>(w) * h * 3);
  const bool encoded = BGRAToYUV420(y.data(), w, u.data(), cw, v.data(), cw,
                                    card.data(), w, h, TINTWELL_BT601) == 1;
  const double bgr_ms = TimeMs([&] {
    return YUV420ToBGR(bgr.data(), w, h, y.data(), w, u.data(), cw, v.data(),
                       cw);
  });
  if (!encoded || bgr_ms < 0) {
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
    ok = false;
  } else {
    std::printf("BGRA -> BGR %.2f ms, BGR -> BGRA %.2f ms: %s\n", narrow_ms,
                widen_ms, back == card ? "exact" : "MISMATCH");
    ok = ok && back == card;
  }
  std::printf(
      "\nErrors are in 8-bit levels, from 4:2:0 chroma subsampling and "
      "rounding.\nbt709 decodes blue with the factor 2.0 (the largest 6-bit "
      "chroma factor)\ninstead of 2.1124, so strong blues come back darker.\n"
      "bt601full decodes with the JPEG factors, which are not the inverse of "
      "its\nencoder: grey comes back unchanged, saturated colours shift.\n");
  if (!dir.empty() && encoded) {
    // The card as a raw 4:2:0 file, ready for the decode command.
    const std::string raw = dir + "/test-card-bt601.yuv";
    ReplacingOutput out;
    std::string error;
    auto put = [&](const std::vector<uint8_t>& plane) {
      return std::fwrite(plane.data(), 1, plane.size(), out.stream()) ==
             plane.size();
    };
    if (!out.Begin(raw, ReplacingOutput::Writer::kStream, options.overwrite,
                   &error)) {
      ok = Fail(error) == 0;
    } else if (!put(y) || !put(u) || !put(v)) {
      error = "cannot write " + QuotedOutput(raw) + ": " + std::strerror(errno);
      out.Abandon();
      ok = Fail(error) == 0;
    } else if (!out.Commit(&error)) {
      ok = Fail(error) == 0;
    } else {
      written.push_back(raw);
    }
  }
  if (!written.empty()) {
    std::printf("\nwrote to %s/:", dir.c_str());
    for (const std::string& path : written) {
      std::printf(" %s", path.substr(dir.size() + 1).c_str());
    }
    std::printf(
        "\ntry: tintwell-snap decode --size %dx%d %s/test-card-bt601.yuv\n", w,
        h, dir.c_str());
  }
  return ok ? 0 : kExitFailure;
}

}  // namespace tintwell_tools
