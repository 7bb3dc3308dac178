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
//                      installed or is the linked one;
//   libyuv_1962        upstream libyuv 1962 built from its sources with
//                      clang -O2 (bench/peer_sources.cmake), loaded the same
//                      way, at the processor's full level;
//   libyuv_1962_avx2   the same held to AVX2; both only in builds configured
//                      with TINTWELL_PEER_SOURCES.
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
  // Every flag of this build's AVX-512 rows; masking them leaves its AVX2
  // ones. Releases number their flags differently.
  int avx512_flags;
};

// The AVX-512 flags of the libyuv these benchmarks are compiled against
// (the linked one, and Debian's of the same era).
constexpr int kLibyuvAvx512Flags =
    libyuv::kCpuHasAVX512BW | libyuv::kCpuHasAVX512VL |
    libyuv::kCpuHasAVX512VNNI | libyuv::kCpuHasAVX512VBMI |
    libyuv::kCpuHasAVX512VBMI2 | libyuv::kCpuHasAVX512VBITALG |
    libyuv::kCpuHasAVX512VPOPCNTDQ;

// libyuv 1962's: AVX512BW, VL, VNNI, VBMI, VBMI2, VBITALG, AVX10, AVX10.2,
// AMX-INT8 and AVX512BMM, from its cpu_id.h.
constexpr int kLibyuv1962Avx512Flags = 0x40000 | 0x80000 | 0x100000 | 0x200000 |
                                       0x400000 | 0x800000 | 0x1000000 |
                                       0x2000000 | 0x10000000 | 0x20000000;

inline const Libyuv& LinkedLibyuv() {
  static const Libyuv linked = {
      libyuv::I420ToARGBMatrix,   libyuv::I420ToRGB24,
      libyuv::ARGBToI420,         libyuv::ARGBToJ420,
      libyuv::RGB24ToARGB,        libyuv::ARGBToRGB24,
      libyuv::MaskCpuFlags,       &libyuv::kYuvI601Constants,
      &libyuv::kYuvH709Constants, kLibyuvAvx512Flags};
  return linked;
}

template <typename T>
bool ResolveSymbol(void* lib, const char* name, T* out) {
  *out = reinterpret_cast<T>(dlsym(lib, name));
  return *out != nullptr;
}

// A libyuv shared library at `path`, bound to its own definitions
// (RTLD_DEEPBIND), not to the linked copy's; false when it does not load.
inline bool LoadLibyuv(const char* path, int avx512_flags, Libyuv* out) {
  void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
  out->avx512_flags = avx512_flags;
  return lib != nullptr &&
         ResolveSymbol(lib, "I420ToARGBMatrix", &out->i420_to_argb_matrix) &&
         ResolveSymbol(lib, "I420ToRGB24", &out->i420_to_rgb24) &&
         ResolveSymbol(lib, "ARGBToI420", &out->argb_to_i420) &&
         ResolveSymbol(lib, "ARGBToJ420", &out->argb_to_j420) &&
         ResolveSymbol(lib, "RGB24ToARGB", &out->rgb24_to_argb) &&
         ResolveSymbol(lib, "ARGBToRGB24", &out->argb_to_rgb24) &&
         ResolveSymbol(lib, "MaskCpuFlags", &out->mask_cpu_flags) &&
         ResolveSymbol(lib, "kYuvI601Constants", &out->bt601) &&
         ResolveSymbol(lib, "kYuvH709Constants", &out->bt709);
}

// The system's libyuv; nullptr when it is not installed or is the linked
// one.
inline const Libyuv* SystemLibyuv() {
#if defined(TINTWELL_SYSTEM_LIBYUV_PATH) && !TINTWELL_LIBYUV_LINKED_IS_SYSTEM
  static Libyuv system;
  static const bool loaded =
      LoadLibyuv(TINTWELL_SYSTEM_LIBYUV_PATH, kLibyuvAvx512Flags, &system);
  return loaded ? &system : nullptr;
#else
  return nullptr;
#endif
}

// libyuv 1962 from its sources; nullptr in builds without them.
inline const Libyuv* Libyuv1962() {
#if defined(TINTWELL_PEER_LIBYUV_PATH)
  static Libyuv upstream;
  static const bool loaded =
      LoadLibyuv(TINTWELL_PEER_LIBYUV_PATH, kLibyuv1962Avx512Flags, &upstream);
  return loaded ? &upstream : nullptr;
#else
  return nullptr;
#endif
}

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
  if (const Libyuv* upstream = Libyuv1962()) {
    peers.push_back({"libyuv_1962", upstream, false});
    peers.push_back({"libyuv_1962_avx2", upstream, true});
  }
  return peers;
}

// Holds a peer's build to AVX2 while it lives, when the peer asks for it;
// the flags are detected afresh afterwards. Masking runs libyuv's processor
// detection, so it is done once per benchmark, not per call.
class PeerLevel {
 public:
  explicit PeerLevel(const LibyuvPeer& peer)
      : lib_(peer.held_to_avx2 ? peer.lib : nullptr) {
    if (lib_ != nullptr) lib_->mask_cpu_flags(~lib_->avx512_flags);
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
