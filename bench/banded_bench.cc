// The banded path of large frames against its peers, in both directions:
//   Banded      the export on a frame of 1920 x 1080 or more (row bands);
//   SingleCall  the export on 1918 x 1078, just below the threshold, and
//   WholeFrame  the band converter once on the large frame, both on the
//               calling thread alone;
//   OpenCV      cv::cvtColor with OpenCV's default thread count, and
//   OpenCV4     with four threads, as many as the banded path uses;
//   Stream4     four bands on the same framework that only move the bytes a
//               conversion reads and writes: the memory limit;
//   Framework   four empty bands: the framework's own cost per call;
//   Banded with two host threads calling at once, each on its own frames,
//               with the share of calls that ran unbanded;
//   Export      the export just below and at the banding threshold, and
//   libyuv      libyuv's conversion of the same frame on one thread, both
//               called hot and cold, for export-level ratios in one run;
//   Encode4     the four-thread BT.601 encode at 1920 x 1080, hot and cold:
//               the banded export at every level, each libyuv build
//               (libyuv_peers.h) in four bands on a pool of four spinning
//               threads (no framework between a call and its bands), the
//               clang-built one also on OpenCV's framework as the export
//               uses it, OpenCV with four threads and the four-band stream;
//   Encode4Pool the same bands of Tintwell's encoder at every level on the
//               spinning pool. Names: Encode4[Pool]/<level or
//               peer>/1920x1080/<mode>;
//   BGRAToYUV420x4, YUV420ToBGRAx4  both banded exports at 1920 x 1080 and
//               3840 x 2160, hot, cold and paced at 30 and 60 fps, against
//               the newest libyuv (1962 where built, else the linked one) in
//               the same four bands on the spinning pool and on a pool of
//               four threads that sleep between calls, and against the band
//               converter on the whole frame on the calling thread alone
//               (tintwell_1thread); each with the process's CPU time per
//               call (cpu_us, spinning between calls included). Names:
//               <export>x4/<who>/<size>/<mode>.
// Items are pixels, so the per-pixel rates compare across frame sizes. The
// primitives are initialized first, so encodes take the vector path a
// process has after its first decode.
#include <benchmark/benchmark.h>
#include <libyuv.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define TINTWELL_BENCH_SPIN_PAUSE() _mm_pause()
#else
#define TINTWELL_BENCH_SPIN_PAUSE() ((void)0)
#endif

#if __has_include(<opencv2/imgproc.hpp>)
#include <opencv2/imgproc.hpp>
#define TINTWELL_BENCH_HAS_IMGPROC 1
#endif

#include "call_modes.h"
#include "cpu/processor_level.h"
#include "libyuv_peers.h"
#include "parallel/loop_bodies.h"
#include "primitives/primitive_init.h"
#include "tintwell.h"
#include "yuv/bgra_to_yuv420.h"
#include "yuv/yuv420_to_bgra.h"

namespace {

enum Direction { kEncode, kDecode };

// A BGRA frame and an I420 frame of the same size: the planes lie one after
// the other with unpadded rows, the layout cvtColor reads and writes.
struct Frames {
  Frames(int width, int height)
      : width(width),
        height(height),
        bgra(static_cast<size_t>(width) * height * 4),
        i420(static_cast<size_t>(width) * height * 3 / 2) {
    std::mt19937 rng(width * 31 + height);
    for (uint8_t& b : bgra) b = static_cast<uint8_t>(rng() >> 24);
    for (uint8_t& b : i420) b = static_cast<uint8_t>(rng() >> 24);
  }
  uint8_t* Y() { return i420.data(); }
  uint8_t* U() { return Y() + static_cast<size_t>(width) * height; }
  uint8_t* V() { return U() + static_cast<size_t>(width / 2) * (height / 2); }
  int32_t ChromaStride() const { return width / 2; }

  int width, height;
  std::vector<uint8_t> bgra, i420;
};

void Count(benchmark::State& state, int width, int height) {
  const int64_t pixels = int64_t{width} * height;
  state.SetItemsProcessed(state.iterations() * pixels);
  // Bytes read plus bytes written: 4 per pixel packed, 1.5 planar.
  state.SetBytesProcessed(state.iterations() * pixels * 11 / 2);
}

int32_t Export(Direction dir, Frames& f, int width, int height) {
  if (dir == kEncode) {
    return BGRAToYUV420(f.Y(), f.width, f.U(), f.ChromaStride(), f.V(),
                        f.ChromaStride(), f.bgra.data(), width, height, 0);
  }
  return YUV420ToBGRA(f.bgra.data(), width, height, f.Y(), f.width, f.U(),
                      f.ChromaStride(), f.V(), f.ChromaStride(), 0);
}

// When the last band of the current call started, in steady-clock ticks.
std::atomic<int64_t> g_last_band_start{0};

void NoteBandStart(int32_t, int32_t) {
  const int64_t now =
      std::chrono::steady_clock::now().time_since_epoch().count();
  int64_t seen = g_last_band_start.load(std::memory_order_relaxed);
  while (now > seen && !g_last_band_start.compare_exchange_weak(seen, now)) {
  }
}

// Also reports how long after the call began its last band started, on
// average: the framework's wake-up and hand-out delay.
void BM_Banded(benchmark::State& state, Direction dir) {
  const int w = state.range(0), h = state.range(1);
  Frames f(w, h);
  tintwell::testing::SetBandObserver(&NoteBandStart);
  int64_t start_delay = 0;
  for (auto _ : state) {
    const int64_t begin =
        std::chrono::steady_clock::now().time_since_epoch().count();
    g_last_band_start = begin;
    benchmark::DoNotOptimize(Export(dir, f, w, h));
    start_delay += g_last_band_start.load() - begin;
  }
  tintwell::testing::SetBandObserver(nullptr);
  Count(state, w, h);
  const double tick_us = 1e6 * std::chrono::steady_clock::period::num /
                         std::chrono::steady_clock::period::den;
  state.counters["last_band_start_us"] =
      tick_us * start_delay / static_cast<double>(state.iterations());
}

void BM_SingleCall(benchmark::State& state, Direction dir) {
  const int w = 1918, h = 1078;
  Frames f(w, h);
  for (auto _ : state) benchmark::DoNotOptimize(Export(dir, f, w, h));
  Count(state, w, h);
}

// The whole frame through the band converter on the calling thread.
int32_t ConvertOnOneThread(Direction dir,
                           const tintwell::PlanarImage<uint8_t>& planes,
                           const tintwell::PackedImage<uint8_t>& bgra,
                           int32_t matrix) {
  if (dir == kEncode) {
    return tintwell::sliceBGRAToYUV420(
        planes, {bgra.data, bgra.stride, bgra.width, bgra.height, bgra.layout},
        matrix);
  }
  return tintwell::sliceYUV420ToBGRA(
      bgra,
      {{planes.plane[0], planes.plane[1], planes.plane[2]},
       {planes.stride[0], planes.stride[1], planes.stride[2]},
       planes.width,
       planes.height},
      matrix);
}

void BM_WholeFrame(benchmark::State& state, Direction dir) {
  const int w = state.range(0), h = state.range(1);
  Frames f(w, h);
  const tintwell::PlanarImage<uint8_t> planes = {
      {f.Y(), f.U(), f.V()}, {w, f.ChromaStride(), f.ChromaStride()}, w, h};
  const tintwell::PackedImage<uint8_t> bgra = {f.bgra.data(),
                                               w * tintwell::kBgraPixelBytes, w,
                                               h, tintwell::PixelLayout::kBgra};
  for (auto _ : state) {
    benchmark::DoNotOptimize(ConvertOnOneThread(dir, planes, bgra, 0));
  }
  Count(state, w, h);
}

#if defined(TINTWELL_BENCH_HAS_IMGPROC)
void BM_OpenCV(benchmark::State& state, Direction dir) {
  const int w = state.range(0), h = state.range(1);
  Frames f(w, h);
  cv::Mat bgra(h, w, CV_8UC4, f.bgra.data());
  cv::Mat i420(h * 3 / 2, w, CV_8UC1, f.i420.data());
  for (auto _ : state) {
    if (dir == kEncode) {
      cv::cvtColor(bgra, i420, cv::COLOR_BGRA2YUV_I420);
    } else {
      cv::cvtColor(i420, bgra, cv::COLOR_YUV2BGRA_I420);
    }
    benchmark::ClobberMemory();
  }
  Count(state, w, h);
}

void BM_OpenCV4(benchmark::State& state, Direction dir) {
  const int default_threads = cv::getNumThreads();
  cv::setNumThreads(4);
  BM_OpenCV(state, dir);
  cv::setNumThreads(default_threads);
}
#endif

class EmptyBody : public cv::ParallelLoopBody {
 public:
  void operator()(const cv::Range& r) const override {
    benchmark::DoNotOptimize(r.start);
  }
};

void BM_Framework(benchmark::State& state) {
  const EmptyBody body;
  for (auto _ : state) cv::parallel_for_(cv::Range(0, 1080), body, 4);
}

// Each band reads its share of the conversion's source and writes its share
// of the destination, with no arithmetic: copy the smaller side, then read
// (encode) or fill (decode) the rest of the larger one.
class StreamBody : public cv::ParallelLoopBody {
 public:
  StreamBody(const uint8_t* src, size_t src_size, uint8_t* dst, size_t dst_size)
      : src_(src), src_size_(src_size), dst_(dst), dst_size_(dst_size) {}
  void operator()(const cv::Range& r) const override {
    const size_t src_begin = src_size_ * r.start / kBands;
    const size_t src_end = src_size_ * r.end / kBands;
    const size_t dst_begin = dst_size_ * r.start / kBands;
    const size_t dst_end = dst_size_ * r.end / kBands;
    const size_t src_n = src_end - src_begin, dst_n = dst_end - dst_begin;
    const size_t copy = src_n < dst_n ? src_n : dst_n;
    std::memcpy(dst_ + dst_begin, src_ + src_begin, copy);
    if (dst_n > copy) std::memset(dst_ + dst_begin + copy, 0x80, dst_n - copy);
    uint64_t sum = 0;
    for (size_t i = copy; i + 8 <= src_n; i += 8) {
      uint64_t word;
      std::memcpy(&word, src_ + src_begin + i, 8);
      sum += word;
    }
    benchmark::DoNotOptimize(sum);
  }
  static constexpr int kBands = 4;

 private:
  const uint8_t* src_;
  size_t src_size_;
  uint8_t* dst_;
  size_t dst_size_;
};

// The stream of the bytes a conversion of `f` in direction `dir` moves.
StreamBody StreamBodyFor(Direction dir, Frames& f) {
  return dir == kEncode ? StreamBody(f.bgra.data(), f.bgra.size(),
                                     f.i420.data(), f.i420.size())
                        : StreamBody(f.i420.data(), f.i420.size(),
                                     f.bgra.data(), f.bgra.size());
}

void BM_Stream4(benchmark::State& state, Direction dir) {
  const int w = state.range(0), h = state.range(1);
  Frames f(w, h);
  const StreamBody body = StreamBodyFor(dir, f);
  for (auto _ : state) {
    cv::parallel_for_(cv::Range(0, StreamBody::kBands), body,
                      StreamBody::kBands);
    benchmark::ClobberMemory();
  }
  Count(state, w, h);
}

// Calls that ran as one band of the whole frame: a call that found the
// framework busy with another host thread's call.
std::atomic<int64_t> g_bands{0};
std::atomic<int64_t> g_whole_frame_bands{0};
std::atomic<int32_t> g_observed_height{0};

void CountBand(int32_t start, int32_t end) {
  g_bands.fetch_add(1, std::memory_order_relaxed);
  if (start == 0 && end == g_observed_height.load(std::memory_order_relaxed)) {
    g_whole_frame_bands.fetch_add(1, std::memory_order_relaxed);
  }
}

void BM_BandedTwoHosts(benchmark::State& state, Direction dir) {
  const int w = state.range(0), h = state.range(1);
  Frames f(w, h);
  if (state.thread_index() == 0) {
    g_bands = 0;
    g_whole_frame_bands = 0;
    g_observed_height = h;
    tintwell::testing::SetBandObserver(&CountBand);
  }
  for (auto _ : state) benchmark::DoNotOptimize(Export(dir, f, w, h));
  Count(state, w, h);
  if (state.thread_index() == 0) {
    tintwell::testing::SetBandObserver(nullptr);
    // Banded calls ran four bands each (both sizes have 4 stripes).
    const double whole = static_cast<double>(g_whole_frame_bands.load());
    const double banded_calls = (g_bands.load() - whole) / 4;
    state.counters["unbanded_share"] =
        whole + banded_calls > 0 ? whole / (whole + banded_calls) : 0;
  }
}

// The banded export, the four-thread stream of the same bytes and OpenCV with
// four threads, called cold or paced (see call_modes.h), peers alike.
using tintwell_bench::CallMode;

std::vector<tintwell_bench::Span> FrameSpans(const Frames& f) {
  return {{f.bgra.data(), f.bgra.size()}, {f.i420.data(), f.i420.size()}};
}

void BM_BandedIn(benchmark::State& state, Direction dir, CallMode mode) {
  const int w = state.range(0), h = state.range(1);
  Frames f(w, h);
  tintwell_bench::RunCalls(state, mode, FrameSpans(f), [&] {
    benchmark::DoNotOptimize(Export(dir, f, w, h));
  });
  Count(state, w, h);
}

void BM_Stream4In(benchmark::State& state, Direction dir, CallMode mode) {
  const int w = state.range(0), h = state.range(1);
  Frames f(w, h);
  const StreamBody body = StreamBodyFor(dir, f);
  tintwell_bench::RunCalls(state, mode, FrameSpans(f), [&] {
    cv::parallel_for_(cv::Range(0, StreamBody::kBands), body,
                      StreamBody::kBands);
  });
  Count(state, w, h);
}

void BM_ExportIn(benchmark::State& state, Direction dir, CallMode mode) {
  BM_BandedIn(state, dir, mode);
}

// libyuv's BT.601 encoder (it has no BT.709 one from BGRA) and its BT.709
// decoder, the export's selector 0.
void BM_LibyuvIn(benchmark::State& state, Direction dir, CallMode mode) {
  const int w = state.range(0), h = state.range(1);
  Frames f(w, h);
  tintwell_bench::RunCalls(state, mode, FrameSpans(f), [&] {
    if (dir == kEncode) {
      benchmark::DoNotOptimize(
          libyuv::ARGBToI420(f.bgra.data(), w * 4, f.Y(), w, f.U(),
                             f.ChromaStride(), f.V(), f.ChromaStride(), w, h));
    } else {
      benchmark::DoNotOptimize(libyuv::I420ToARGBMatrix(
          f.Y(), w, f.U(), f.ChromaStride(), f.V(), f.ChromaStride(),
          f.bgra.data(), w * 4, &libyuv::kYuvH709Constants, w, h));
    }
  });
  Count(state, w, h);
}

#if defined(TINTWELL_BENCH_HAS_IMGPROC)
void BM_OpenCV4In(benchmark::State& state, Direction dir, CallMode mode) {
  const int w = state.range(0), h = state.range(1);
  Frames f(w, h);
  const int default_threads = cv::getNumThreads();
  cv::setNumThreads(4);
  cv::Mat bgra(h, w, CV_8UC4, f.bgra.data());
  cv::Mat i420(h * 3 / 2, w, CV_8UC1, f.i420.data());
  tintwell_bench::RunCalls(state, mode, FrameSpans(f), [&] {
    if (dir == kEncode) {
      cv::cvtColor(bgra, i420, cv::COLOR_BGRA2YUV_I420);
    } else {
      cv::cvtColor(i420, bgra, cv::COLOR_YUV2BGRA_I420);
    }
  });
  cv::setNumThreads(default_threads);
  Count(state, w, h);
}
#endif

// ---- four-thread encode ----------------------------------------------------

constexpr int kEncode4Width = 1920, kEncode4Height = 1080;
constexpr int kPoolThreads = 4;

// The processors this process may run on, when there are enough for a
// pool's threads to have one each; else none.
std::vector<int> PoolCpus() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
  }
  if (cpus.size() < static_cast<size_t>(kPoolThreads)) cpus.clear();
  return cpus;
}

// Pins the calling thread to processor `cpu` while it lives (-1: leaves
// it as it is). Spinning threads that share a processor wait out each
// other's time slices.
class PinnedToCpu {
 public:
  explicit PinnedToCpu(int cpu) {
    if (cpu < 0 || sched_getaffinity(0, sizeof(before_), &before_) != 0) {
      return;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    pinned_ = sched_setaffinity(0, sizeof(one), &one) == 0;
  }
  ~PinnedToCpu() {
    if (pinned_) sched_setaffinity(0, sizeof(before_), &before_);
  }
  PinnedToCpu(const PinnedToCpu&) = delete;
  PinnedToCpu& operator=(const PinnedToCpu&) = delete;

 private:
  cpu_set_t before_{};
  bool pinned_ = false;
};

// Four threads that spin between calls, each pinned to its own processor:
// the caller runs band 0, three workers the others. A peer's best case,
// without any framework's hand-out, at the price of three processors kept
// busy between calls.
class SpinningPool {
 public:
  SpinningPool() : cpus_(PoolCpus()), caller_pinned_(Cpu(0)) {
    for (int i = 1; i < kPoolThreads; ++i) {
      workers_.emplace_back([this, i] {
        const PinnedToCpu pinned(Cpu(i));
        Work(i);
      });
    }
  }
  ~SpinningPool() {
    stop_.store(true, std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
    for (std::thread& t : workers_) t.join();
  }
  SpinningPool(const SpinningPool&) = delete;
  SpinningPool& operator=(const SpinningPool&) = delete;

  // Runs band(0) .. band(kPoolThreads - 1), one per thread.
  template <typename Band>
  void Run(Band& band) {
    task_ = [](void* context, int index) {
      (*static_cast<Band*>(context))(index);
    };
    context_ = &band;
    pending_.store(kPoolThreads - 1, std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
    band(0);
    while (pending_.load(std::memory_order_acquire) != 0) {
      TINTWELL_BENCH_SPIN_PAUSE();
    }
  }

 private:
  void Work(int index) {
    uint64_t seen = 0;
    for (;;) {
      uint64_t now;
      while ((now = generation_.load(std::memory_order_acquire)) == seen) {
        TINTWELL_BENCH_SPIN_PAUSE();
      }
      seen = now;
      if (stop_.load(std::memory_order_relaxed)) return;
      task_(context_, index);
      pending_.fetch_sub(1, std::memory_order_release);
    }
  }

  // Thread `index`'s processor, -1 for none.
  int Cpu(int index) const { return cpus_.empty() ? -1 : cpus_[index]; }

  const std::vector<int> cpus_;
  // The thread that makes the pool calls it, and spins in each call.
  const PinnedToCpu caller_pinned_;
  std::atomic<uint64_t> generation_{0};
  std::atomic<int> pending_{0};
  std::atomic<bool> stop_{false};
  void (*task_)(void*, int) = nullptr;
  void* context_ = nullptr;
  std::vector<std::thread> workers_;
};

// Four threads that sleep on a condition variable between calls, as a
// host's own pool would: the caller wakes three workers, and every thread,
// the caller first, takes the next band nobody has taken, so a call waits
// only for bands already running, never for a worker to wake. The claim
// word holds the call's number above the band index, so a worker that
// wakes after its call has ended takes nothing from the next one.
class SleepingPool {
 public:
  SleepingPool() {
    for (int i = 1; i < kPoolThreads; ++i) {
      workers_.emplace_back([this] { Work(); });
    }
  }
  ~SleepingPool() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      ++call_;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
  }
  SleepingPool(const SleepingPool&) = delete;
  SleepingPool& operator=(const SleepingPool&) = delete;

  // Runs band(0) .. band(kPoolThreads - 1) on whichever threads take them.
  template <typename Band>
  void Run(Band& band) {
    Task task;
    task.run = [](void* context, int index) {
      (*static_cast<Band*>(context))(index);
    };
    task.context = &band;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      task.call = ++call_;
      task_ = task;
      done_ = 0;
      claim_.store(task.call << 32, std::memory_order_release);
    }
    wake_.notify_all();
    RunBands(task);
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return done_ == kPoolThreads; });
  }

 private:
  struct Task {
    void (*run)(void*, int) = nullptr;
    void* context = nullptr;
    uint64_t call = 0;
  };

  // Runs the bands of `task` nobody has taken yet.
  void RunBands(const Task& task) {
    int ran = 0;
    uint64_t word = claim_.load(std::memory_order_acquire);
    for (;;) {
      const uint64_t index = word & 0xffffffffu;
      if ((word >> 32) != task.call || index >= kPoolThreads) break;
      if (!claim_.compare_exchange_weak(word, word + 1,
                                        std::memory_order_acq_rel)) {
        continue;
      }
      task.run(task.context, static_cast<int>(index));
      ++ran;
      word = claim_.load(std::memory_order_acquire);
    }
    if (ran == 0) return;
    bool all_done;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      done_ += ran;
      all_done = done_ == kPoolThreads;
    }
    if (all_done) finished_.notify_one();
  }

  void Work() {
    uint64_t seen = 0;
    for (;;) {
      Task task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return call_ != seen; });
        if (stop_) return;
        seen = call_;
        task = task_;
      }
      RunBands(task);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  uint64_t call_ = 0;
  bool stop_ = false;
  int done_ = 0;
  Task task_;
  std::atomic<uint64_t> claim_{0};
  std::vector<std::thread> workers_;
};

// libyuv's BT.601 encode of rows [first, first + rows) of `f`.
void LibyuvEncodeRows(const tintwell_bench::Libyuv& lib, Frames& f, int first,
                      int rows) {
  const int w = f.width, cw = f.ChromaStride();
  lib.argb_to_i420(f.bgra.data() + size_t(first) * w * 4, w * 4,
                   f.Y() + size_t(first) * w, w, f.U() + size_t(first / 2) * cw,
                   cw, f.V() + size_t(first / 2) * cw, cw, w, rows);
}

// 1080 rows: four bands of 270, even, so chroma rows split with them.
constexpr int kEncode4Band = kEncode4Height / kPoolThreads;

void BM_Encode4Libyuv(benchmark::State& state, tintwell_bench::LibyuvPeer peer,
                      CallMode mode) {
  const tintwell_bench::PeerLevel held(peer);
  Frames f(kEncode4Width, kEncode4Height);
  SpinningPool pool;
  auto band = [&](int b) {
    LibyuvEncodeRows(*peer.lib, f, b * kEncode4Band, kEncode4Band);
  };
  tintwell_bench::RunCalls(state, mode, FrameSpans(f), [&] { pool.Run(band); });
  Count(state, f.width, f.height);
}

void BM_Encode4LibyuvFramework(benchmark::State& state,
                               tintwell_bench::LibyuvPeer peer, CallMode mode) {
  const tintwell_bench::PeerLevel held(peer);
  Frames f(kEncode4Width, kEncode4Height);
  tintwell_bench::RunCalls(state, mode, FrameSpans(f), [&] {
    cv::parallel_for_(
        cv::Range(0, kPoolThreads),
        [&](const cv::Range& r) {
          for (int b = r.start; b < r.end; ++b) {
            LibyuvEncodeRows(*peer.lib, f, b * kEncode4Band, kEncode4Band);
          }
        },
        kPoolThreads);
  });
  Count(state, f.width, f.height);
}

// Forces `level` while it lives, then chooses the level chosen before
// again, for the benchmarks that take the default. Skips levels the
// processor cannot run.
class ForcedLevel {
 public:
  ForcedLevel(benchmark::State& state, tintwell::ProcessorLevel level)
      : before_(tintwell::ChosenLevel()),
        forced_(tintwell::testing::ForceProcessorLevel(level)) {
    if (!forced_) state.SkipWithError("level not supported on this processor");
  }
  ~ForcedLevel() { tintwell::testing::ForceProcessorLevel(before_); }
  ForcedLevel(const ForcedLevel&) = delete;
  ForcedLevel& operator=(const ForcedLevel&) = delete;
  explicit operator bool() const { return forced_; }

 private:
  tintwell::ProcessorLevel before_;
  bool forced_;
};

// The banded export at `level`.
void BM_Encode4Tintwell(benchmark::State& state, tintwell::ProcessorLevel level,
                        CallMode mode) {
  const ForcedLevel forced(state, level);
  if (!forced) return;
  Frames f(kEncode4Width, kEncode4Height);
  tintwell_bench::RunCalls(state, mode, FrameSpans(f), [&] {
    benchmark::DoNotOptimize(BGRAToYUV420(
        f.Y(), f.width, f.U(), f.ChromaStride(), f.V(), f.ChromaStride(),
        f.bgra.data(), f.width, f.height, TINTWELL_BT601));
  });
  Count(state, f.width, f.height);
}

// The same bands of the encoder at `level` on the spinning pool: the
// kernels' four-thread time without OpenCV's framework, for comparing with
// libyuv on that pool. Bands are cut from the frame's views as the banded
// path cuts them.
void BM_Encode4TintwellPool(benchmark::State& state,
                            tintwell::ProcessorLevel level, CallMode mode) {
  const ForcedLevel forced(state, level);
  if (!forced) return;
  Frames f(kEncode4Width, kEncode4Height);
  const int w = f.width, cw = f.ChromaStride();
  const tintwell::PlanarImage<uint8_t> planes = {
      {f.Y(), f.U(), f.V()}, {w, cw, cw}, w, f.height};
  const tintwell::PackedImage<const uint8_t> bgra = {
      f.bgra.data(), w * tintwell::kBgraPixelBytes, w, f.height,
      tintwell::PixelLayout::kBgra};
  auto band = [&](int b) {
    const int32_t first = b * kEncode4Band;
    benchmark::DoNotOptimize(tintwell::sliceBGRAToYUV420(
        planes.Rows(first, kEncode4Band), bgra.Rows(first, kEncode4Band),
        TINTWELL_BT601));
  };
  SpinningPool pool;
  tintwell_bench::RunCalls(state, mode, FrameSpans(f), [&] { pool.Run(band); });
  Count(state, f.width, f.height);
}

void RegisterEncode4() {
  const std::string at = "/" + std::to_string(kEncode4Width) + "x" +
                         std::to_string(kEncode4Height) + "/";
  for (const CallMode mode : {CallMode::kHot, CallMode::kCold}) {
    const std::string suffix = at + tintwell_bench::CallModeName(mode);
    const auto add = [&](const std::string& who, auto... args) {
      return tintwell_bench::RegisterInMode("Encode4/" + who + suffix, mode,
                                            args...);
    };
    for (int l = 0; l < tintwell::kProcessorLevelCount; ++l) {
      const auto level = static_cast<tintwell::ProcessorLevel>(l);
      const std::string name = tintwell::ProcessorLevelName(level);
      add(name, BM_Encode4Tintwell, level, mode);
      tintwell_bench::RegisterInMode("Encode4Pool/" + name + suffix, mode,
                                     BM_Encode4TintwellPool, level, mode);
    }
    const std::vector<tintwell_bench::LibyuvPeer> peers =
        tintwell_bench::LibyuvPeers();
    for (const tintwell_bench::LibyuvPeer& peer : peers) {
      add(peer.name, BM_Encode4Libyuv, peer, mode);
    }
    add(std::string(peers.front().name) + "_framework",
        BM_Encode4LibyuvFramework, peers.front(), mode);
#if defined(TINTWELL_BENCH_HAS_IMGPROC)
    add("opencv4", BM_OpenCV4In, kEncode, mode)->Args({1920, 1080});
#endif
    add("stream4", BM_Stream4In, kEncode, mode)->Args({1920, 1080});
  }
}

// ---- four threads, both banded exports ------------------------------------

// libyuv's BT.601 encoder and BT.709 decoder against the export's BT.601
// encode and BT.709 decode.
int32_t X4Matrix(Direction dir) {
  return dir == kEncode ? TINTWELL_BT601 : TINTWELL_BT709;
}

// The newest libyuv of this build: 1962 where it was built from its
// sources, else the linked one, at the processor's full level.
tintwell_bench::LibyuvPeer NewestLibyuv() {
  const std::vector<tintwell_bench::LibyuvPeer> peers =
      tintwell_bench::LibyuvPeers();
  for (const tintwell_bench::LibyuvPeer& peer : peers) {
    if (std::string(peer.name) == "libyuv_1962") return peer;
  }
  return peers.front();
}

// libyuv's conversion of rows [first, first + rows) of `f`.
void LibyuvRows(const tintwell_bench::Libyuv& lib, Direction dir, Frames& f,
                int first, int rows) {
  const int w = f.width, cw = f.ChromaStride();
  uint8_t* bgra = f.bgra.data() + size_t(first) * w * 4;
  uint8_t* y = f.Y() + size_t(first) * w;
  uint8_t* u = f.U() + size_t(first / 2) * cw;
  uint8_t* v = f.V() + size_t(first / 2) * cw;
  if (dir == kEncode) {
    lib.argb_to_i420(bgra, w * 4, y, w, u, cw, v, cw, w, rows);
  } else {
    lib.i420_to_argb_matrix(y, w, u, cw, v, cw, bgra, w * 4, lib.bt709, w,
                            rows);
  }
}

void BM_X4Export(benchmark::State& state, Direction dir, CallMode mode) {
  const int w = state.range(0), h = state.range(1);
  Frames f(w, h);
  const int32_t matrix = X4Matrix(dir);
  tintwell_bench::RunCalls(
      state, mode, FrameSpans(f),
      [&] {
        if (dir == kEncode) {
          benchmark::DoNotOptimize(
              BGRAToYUV420(f.Y(), w, f.U(), f.ChromaStride(), f.V(),
                           f.ChromaStride(), f.bgra.data(), w, h, matrix));
        } else {
          benchmark::DoNotOptimize(YUV420ToBGRA(f.bgra.data(), w, h, f.Y(), w,
                                                f.U(), f.ChromaStride(), f.V(),
                                                f.ChromaStride(), matrix));
        }
      },
      /*count_cpu=*/true);
  Count(state, w, h);
}

// The band converter on the whole frame, on the calling thread alone.
void BM_X4OneThread(benchmark::State& state, Direction dir, CallMode mode) {
  const int w = state.range(0), h = state.range(1);
  Frames f(w, h);
  const int32_t matrix = X4Matrix(dir);
  const tintwell::PlanarImage<uint8_t> planes = {
      {f.Y(), f.U(), f.V()}, {w, f.ChromaStride(), f.ChromaStride()}, w, h};
  const tintwell::PackedImage<uint8_t> bgra = {f.bgra.data(),
                                               w * tintwell::kBgraPixelBytes, w,
                                               h, tintwell::PixelLayout::kBgra};
  tintwell_bench::RunCalls(
      state, mode, FrameSpans(f),
      [&] {
        benchmark::DoNotOptimize(ConvertOnOneThread(dir, planes, bgra, matrix));
      },
      /*count_cpu=*/true);
  Count(state, w, h);
}

// libyuv in four bands of equal, even height on `Pool`.
template <typename Pool>
void BM_X4Libyuv(benchmark::State& state, Direction dir,
                 tintwell_bench::LibyuvPeer peer, CallMode mode) {
  const int w = state.range(0), h = state.range(1);
  const tintwell_bench::PeerLevel held(peer);
  Frames f(w, h);
  const int band_rows = h / kPoolThreads;
  auto band = [&](int b) {
    LibyuvRows(*peer.lib, dir, f, b * band_rows, band_rows);
  };
  Pool pool;
  tintwell_bench::RunCalls(
      state, mode, FrameSpans(f), [&] { pool.Run(band); },
      /*count_cpu=*/true);
  Count(state, w, h);
}

void RegisterX4() {
  const tintwell_bench::LibyuvPeer peer = NewestLibyuv();
  const std::string spin = std::string(peer.name) + "_spin";
  const std::string sleep = std::string(peer.name) + "_sleep";
  for (const Direction dir : {kEncode, kDecode}) {
    const std::string prefix =
        dir == kEncode ? "BGRAToYUV420x4/" : "YUV420ToBGRAx4/";
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
      const std::string at =
          "/" + std::to_string(w) + "x" + std::to_string(h) + "/";
      for (const CallMode mode : {CallMode::kHot, CallMode::kCold,
                                  CallMode::kPaced, CallMode::kPaced60}) {
        const std::string suffix = at + tintwell_bench::CallModeName(mode);
        const auto add = [&](const std::string& who, auto... args) {
          tintwell_bench::RegisterInMode(prefix + who + suffix, mode, args...)
              ->Args({w, h});
        };
        add("tintwell", BM_X4Export, dir, mode);
        add("tintwell_1thread", BM_X4OneThread, dir, mode);
        add(spin, BM_X4Libyuv<SpinningPool>, dir, peer, mode);
        add(sleep, BM_X4Libyuv<SleepingPool>, dir, peer, mode);
      }
    }
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
}

void Register() {
  tintwell::EnsurePrimitivesInitialized();
  for (const Direction dir : {kEncode, kDecode}) {
    const char* name = dir == kEncode ? "Encode" : "Decode";
    const std::string prefix = std::string(name) + "/";
    benchmark::RegisterBenchmark((prefix + "Banded").c_str(), BM_Banded, dir)
        ->Apply(Sizes)
        ->UseRealTime();
    benchmark::RegisterBenchmark((prefix + "SingleCall_1918x1078").c_str(),
                                 BM_SingleCall, dir)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((prefix + "WholeFrame").c_str(), BM_WholeFrame,
                                 dir)
        ->Apply(Sizes)
        ->UseRealTime();
#if defined(TINTWELL_BENCH_HAS_IMGPROC)
    benchmark::RegisterBenchmark((prefix + "OpenCV").c_str(), BM_OpenCV, dir)
        ->Apply(Sizes)
        ->UseRealTime();
    benchmark::RegisterBenchmark((prefix + "OpenCV4").c_str(), BM_OpenCV4, dir)
        ->Apply(Sizes)
        ->UseRealTime();
#endif
    benchmark::RegisterBenchmark((prefix + "Stream4").c_str(), BM_Stream4, dir)
        ->Apply(Sizes)
        ->UseRealTime();
    benchmark::RegisterBenchmark((prefix + "BandedTwoHosts").c_str(),
                                 BM_BandedTwoHosts, dir)
        ->Apply(Sizes)
        ->Threads(2)
        ->UseRealTime();
  }
  for (const Direction dir : {kEncode, kDecode}) {
    const std::string prefix = dir == kEncode ? "Encode/" : "Decode/";
    for (const CallMode mode : {CallMode::kCold, CallMode::kPaced}) {
      const std::string suffix =
          std::string("/") + tintwell_bench::CallModeName(mode);
      const auto add = [&](const char* what, auto fn) {
        benchmark::internal::Benchmark* b = tintwell_bench::RegisterInMode(
            prefix + what + suffix, mode, fn, dir, mode);
        b->Args({1920, 1080});
        if (mode == CallMode::kCold) b->Args({3840, 2160});
      };
      add("Banded", BM_BandedIn);
      add("Stream4", BM_Stream4In);
#if defined(TINTWELL_BENCH_HAS_IMGPROC)
      add("OpenCV4", BM_OpenCV4In);
#endif
    }
  }
  for (const Direction dir : {kEncode, kDecode}) {
    const std::string prefix = dir == kEncode ? "Encode/" : "Decode/";
    for (const CallMode mode : {CallMode::kHot, CallMode::kCold}) {
      const std::string suffix =
          std::string("/") + tintwell_bench::CallModeName(mode);
      for (const auto& [what, fn] : {std::pair{"Export", BM_ExportIn},
                                     std::pair{"libyuv", BM_LibyuvIn}}) {
        tintwell_bench::RegisterInMode(prefix + what + suffix, mode, fn, dir,
                                       mode)
            ->Args({1918, 1078})
            ->Args({1920, 1080});
      }
    }
  }
  RegisterEncode4();
  RegisterX4();
  benchmark::RegisterBenchmark("Framework", BM_Framework)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
}

const bool kRegistered = (Register(), true);

}  // namespace
