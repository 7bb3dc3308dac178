// Under ThreadSanitizer, OpenCV's parallel_for_ runs its stripes on
// std::thread instead of its built-in TBB pool.
//
// Debian's OpenCV hands stripes to TBB, whose library is not instrumented:
// its task hand-off and wait go through its own atomics and futexes, which
// the sanitizer cannot see, so every band would look like it races with the
// thread that filled its buffers and the thread that reads its results.
// Threads that are created and joined give the sanitizer exactly the
// ordering TBB provides (everything before the call happens before every
// band, every band before the return), and nothing more: bands still run at
// the same time, so a race between two bands, or between a band and
// anything outside the call, is still reported.
//
// Linked into the test programs and the tool in the ThreadSanitizer build
// only (cmake/TintwellThreadSanitizer.cmake).
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TINTWELL_TSAN_BUILD 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define TINTWELL_TSAN_BUILD 1
#endif

#if defined(TINTWELL_TSAN_BUILD)
#include <atomic>
#include <memory>
#include <opencv2/core/parallel/parallel_backend.hpp>
#include <thread>
#include <vector>

namespace {

thread_local int t_stripe_thread = 0;

class StdThreadParallelFor : public cv::parallel::ParallelForAPI {
 public:
  void parallel_for(int tasks, FN_parallel_for_body_cb_t body,
                    void* data) override {
    std::vector<std::thread> threads;
    for (int t = 1; t < tasks; ++t) {
      threads.emplace_back([=] {
        t_stripe_thread = t;
        body(t, t + 1, data);
      });
    }
    if (tasks > 0) body(0, 1, data);
    for (std::thread& thread : threads) thread.join();
  }
  int getThreadNum() const override { return t_stripe_thread; }
  int getNumThreads() const override { return threads_.load(); }
  int setNumThreads(int threads) override {
    const int unlimited = static_cast<int>(std::thread::hardware_concurrency());
    return threads_.exchange(threads > 0 ? threads : unlimited);
  }
  const char* getName() const override { return "std::thread"; }

 private:
  std::atomic<int> threads_{
      static_cast<int>(std::thread::hardware_concurrency())};
};

// Before main, so before any test thread exists.
const bool kInstalled = [] {
  cv::parallel::setParallelForBackend(std::make_shared<StdThreadParallelFor>(),
                                      false);
  return true;
}();

}  // namespace
#endif  // TINTWELL_TSAN_BUILD
