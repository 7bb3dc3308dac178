// A host that loads the library, converts a frame large enough to be done in
// bands (an encode and a decode), and unloads it again, over and over, the
// way a plug-in host loads a conversion module per session. The banded path
// starts worker threads inside the process; the host must survive each
// unload and the threads must not pile up from one load to the next.
//
//   unload_cycles <library> [cycles] [most new threads]
//
// Prints the thread count after each cycle; exits 0 when every conversion
// succeeded, every cycle decoded the same bytes and the thread count stopped
// growing by half-way (a pool left behind per load grows it every cycle; one
// pool may still be starting its workers during the first cycles), and
// never rose by more than `most new threads` over its count before the first
// load where that is given, 1 otherwise. A crash after an unload ends the
// process abnormally.
#if defined(_WIN32)
#include <windows.h>
// After windows.h, whose types it uses.
#include <tlhelp32.h>
#else
#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tintwell.h"

namespace {

using EncodeFn = decltype(&BGRAToYUV420);
using DecodeFn = decltype(&YUV420ToBGRA);

// Full HD: banded in both directions, four bands (1080 is a multiple of 8).
constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int32_t kBT601 = 2;

#if defined(_WIN32)
using Module = HMODULE;
Module Load(const char* path) { return LoadLibraryA(path); }
void* Lookup(Module m, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(m, name));
}
bool Unload(Module m) { return FreeLibrary(m) != 0; }
int ThreadCount() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry;
  entry.dwSize = sizeof(entry);
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more;
       more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  }
  CloseHandle(snapshot);
  return count;
}
// One core, where a worker left running in unloaded code is scheduled
// right after the unload.
void PinToOneCore() { SetProcessAffinityMask(GetCurrentProcess(), 1); }
#else
using Module = void*;
Module Load(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
void* Lookup(Module m, const char* name) { return dlsym(m, name); }
bool Unload(Module m) { return dlclose(m) == 0; }
int ThreadCount() {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return -1;
  int count = 0;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(tasks);
  return count;
}
// OpenCV sizes its pool by the processors the process may use: on one
// core it would run the bands on the calling thread, so the process keeps
// the processors it was given.
void PinToOneCore() {}
#endif

// One cycle; false when the library did not load or a conversion failed.
// `checksum` receives a sum over the decoded frame.
bool Cycle(const char* path, const std::vector<uint8_t>& bgra,
           uint64_t* checksum) {
  const Module module = Load(path);
  if (module == nullptr) {
    std::fprintf(stderr, "cannot load %s\n", path);
    return false;
  }
  const auto encode =
      reinterpret_cast<EncodeFn>(Lookup(module, "BGRAToYUV420"));
  const auto decode =
      reinterpret_cast<DecodeFn>(Lookup(module, "YUV420ToBGRA"));
  bool ok = encode != nullptr && decode != nullptr;
  if (ok) {
    std::vector<uint8_t> y(size_t{kWidth} * kHeight);
    std::vector<uint8_t> u(size_t{kWidth / 2} * (kHeight / 2));
    std::vector<uint8_t> v(u.size());
    std::vector<uint8_t> out(bgra.size());
    ok = encode(y.data(), kWidth, u.data(), kWidth / 2, v.data(), kWidth / 2,
                bgra.data(), kWidth, kHeight, kBT601) == 1 &&
         decode(out.data(), kWidth, kHeight, y.data(), kWidth, u.data(),
                kWidth / 2, v.data(), kWidth / 2, kBT601) == 1;
    uint64_t sum = 0;
    for (size_t i = 0; i < out.size(); ++i) sum += out[i] * (i % 251 + 1);
    *checksum = sum;
  }
  if (!Unload(module)) ok = false;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <library> [cycles]\n", argv[0]);
    return 2;
  }
  const int cycles = argc > 2 ? std::atoi(argv[2]) : 10;
  const int most_new_threads = argc > 3 ? std::atoi(argv[3]) : 0;
  // Each line out before a crash could lose it.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  PinToOneCore();
  std::vector<uint8_t> bgra(size_t{kWidth} * kHeight * 4);
  for (size_t i = 0; i < bgra.size(); ++i) {
    bgra[i] = static_cast<uint8_t>(i * 7 + i / 4093);
  }
  const int threads_before = ThreadCount();
  std::printf("threads before: %d\n", threads_before);
  // The pool starts its workers as bands ask for them, so the count is
  // judged against the one after this cycle, not the first.
  const int settled = cycles / 2 > 0 ? cycles / 2 - 1 : 0;
  int settled_threads = -1;
  uint64_t first_sum = 0;
  bool ok = true;
  for (int c = 0; c < cycles && ok; ++c) {
    uint64_t sum = 0;
    ok = Cycle(argv[1], bgra, &sum);
    // Time for any worker left behind to run after the unload.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int threads = ThreadCount();
    std::printf("cycle %d: threads %d\n", c + 1, threads);
    if (c == 0) first_sum = sum;
    if (c == settled) settled_threads = threads;
    if (most_new_threads > 0 && threads - threads_before > most_new_threads) {
      std::fprintf(stderr, "%d new threads, more than %d\n",
                   threads - threads_before, most_new_threads);
      ok = false;
    } else if (c > settled && threads > settled_threads) {
      std::fprintf(stderr, "thread count grew: %d after cycle %d, %d now\n",
                   settled_threads, settled + 1, threads);
      ok = false;
    } else if (sum != first_sum) {
      std::fprintf(stderr, "cycle %d decoded other bytes\n", c + 1);
      ok = false;
    }
  }
  std::printf("%s\n", ok ? "survived every unload" : "FAILED");
  return ok ? 0 : 1;
}
