// The libyuv builds the benchmarks time as peers, each the same set of
// functions:
//   libyuv_clang       the libyuv linked here (built from source with clang,
//                      with its AVX-512 rows) at the processor's full level;
//   libyuv_clang_avx2  the same build held to AVX2 (its AVX-512 flags masked
//                      for the benchmark's duration, then restored), as on a
//                      processor without AVX-512;
//   libyuv_debian      the system's shared libyuv (Debian's, built with GCC,
//                      without AVX-512 rows), loaded with dlopen, since both
//                      define the same names; absent where it is not
//                      installed or is the linked one.
// A build configured to link the system's libyuv has only the first two,
// named libyuv_debian and libyuv_debian_avx2.
#ifndef TINTWELL_BENCH_LIBYUV_PEERS_H_
#define TINTWELL_BENCH_LIBYUV_PEERS_H_

#include <dlfcn.h>
#include <libyuv.h>

#include <vector>

namespace tintwell_bench {

// The libyuv functions compared, from one build.
struct Libyuv {
  decltype(&libyuv::I420ToARGBMatrix) i420_to_argb_matrix;
  decltype(&libyuv::I420ToRGB24) i420_to_rgb24;
  decltype(&libyuv::ARGBToI420) argb_to_i420;
  decltype(&libyuv::ARGBToJ420) argb_to_j420;
  decltype(&libyuv::RGB24ToARGB) rgb24_to_argb;
  decltype(&libyuv::ARGBToRGB24) argb_to_rgb24;
  decltype(&libyuv::MaskCpuFlags) mask_cpu_flags;
  const libyuv::YuvConstants* bt601;
  const libyuv::YuvConstants* bt709;
};

inline const Libyuv& LinkedLibyuv() {
  static const Libyuv linked = {
      libyuv::I420ToARGBMatrix,  libyuv::I420ToRGB24,
      libyuv::ARGBToI420,        libyuv::ARGBToJ420,
      libyuv::RGB24ToARGB,       libyuv::ARGBToRGB24,
      libyuv::MaskCpuFlags,      &libyuv::kYuvI601Constants,
      &libyuv::kYuvH709Constants};
  return linked;
}

template <typename T>
bool ResolveSymbol(void* lib, const char* name, T* out) {
  *out = reinterpret_cast<T>(dlsym(lib, name));
  return *out != nullptr;
}

// The system's libyuv, bound to its own definitions (RTLD_DEEPBIND), not to
// the linked copy's; nullptr when it is not installed or is the linked one.
inline const Libyuv* SystemLibyuv() {
#if defined(TINTWELL_SYSTEM_LIBYUV_PATH) && !TINTWELL_LIBYUV_LINKED_IS_SYSTEM
  static Libyuv system;
  static const bool loaded = [] {
    void* lib = dlopen(TINTWELL_SYSTEM_LIBYUV_PATH,
                       RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    return lib != nullptr &&
           ResolveSymbol(lib, "I420ToARGBMatrix",
                         &system.i420_to_argb_matrix) &&
           ResolveSymbol(lib, "I420ToRGB24", &system.i420_to_rgb24) &&
           ResolveSymbol(lib, "ARGBToI420", &system.argb_to_i420) &&
           ResolveSymbol(lib, "ARGBToJ420", &system.argb_to_j420) &&
           ResolveSymbol(lib, "RGB24ToARGB", &system.rgb24_to_argb) &&
           ResolveSymbol(lib, "ARGBToRGB24", &system.argb_to_rgb24) &&
           ResolveSymbol(lib, "MaskCpuFlags", &system.mask_cpu_flags) &&
           ResolveSymbol(lib, "kYuvI601Constants", &system.bt601) &&
           ResolveSymbol(lib, "kYuvH709Constants", &system.bt709);
  }();
  return loaded ? &system : nullptr;
#else
  return nullptr;
#endif
}

// Every flag of libyuv's AVX-512 rows; masking them leaves its AVX2 ones.
constexpr int kLibyuvAvx512Flags =
    libyuv::kCpuHasAVX512BW | libyuv::kCpuHasAVX512VL |
    libyuv::kCpuHasAVX512VNNI | libyuv::kCpuHasAVX512VBMI |
    libyuv::kCpuHasAVX512VBMI2 | libyuv::kCpuHasAVX512VBITALG |
    libyuv::kCpuHasAVX512VPOPCNTDQ;

struct LibyuvPeer {
  const char* name;
  const Libyuv* lib;
  bool held_to_avx2;
};

// The peers this build has, in the order above.
inline std::vector<LibyuvPeer> LibyuvPeers() {
#if TINTWELL_LIBYUV_LINKED_IS_SYSTEM
  std::vector<LibyuvPeer> peers = {
      {"libyuv_debian", &LinkedLibyuv(), false},
      {"libyuv_debian_avx2", &LinkedLibyuv(), true}};
#else
  std::vector<LibyuvPeer> peers = {
      {"libyuv_clang", &LinkedLibyuv(), false},
      {"libyuv_clang_avx2", &LinkedLibyuv(), true}};
  if (const Libyuv* system = SystemLibyuv()) {
    peers.push_back({"libyuv_debian", system, false});
  }
#endif
  return peers;
}

// Holds a peer's build to AVX2 while it lives, when the peer asks for it;
// the flags are detected afresh afterwards. Masking runs libyuv's processor
// detection, so it is done once per benchmark, not per call.
class PeerLevel {
 public:
  explicit PeerLevel(const LibyuvPeer& peer)
      : lib_(peer.held_to_avx2 ? peer.lib : nullptr) {
    if (lib_ != nullptr) lib_->mask_cpu_flags(~kLibyuvAvx512Flags);
  }
  ~PeerLevel() {
    if (lib_ != nullptr) lib_->mask_cpu_flags(-1);
  }
  PeerLevel(const PeerLevel&) = delete;
  PeerLevel& operator=(const PeerLevel&) = delete;

 private:
  const Libyuv* lib_;
};

}  // namespace tintwell_bench

#endif  // TINTWELL_BENCH_LIBYUV_PEERS_H_
