// Many threads released at the same moment, for first-use races.
#ifndef TINTWELL_TESTING_SUPPORT_RELEASED_THREADS_H_
#define TINTWELL_TESTING_SUPPORT_RELEASED_THREADS_H_

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tintwell {
namespace testing {

// Enough threads to race on any machine: at least 16, twice the cores.
inline int RacingThreadCount() {
  return std::max(16,
                  2 * static_cast<int>(std::thread::hardware_concurrency()));
}

// Runs body(t) for t = 0 .. threads - 1, each on its own thread; every
// thread spins until all have started, so the bodies begin at once.
template <typename Body>
void RunReleasedAtOnce(int threads, Body body) {
  std::atomic<int> ready{0};
  std::vector<std::thread> pool;
  pool.reserve(threads);
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < threads) std::this_thread::yield();
      body(t);
    });
  }
  for (std::thread& th : pool) th.join();
}

}  // namespace testing
}  // namespace tintwell

#endif  // TINTWELL_TESTING_SUPPORT_RELEASED_THREADS_H_
