// Simd's per-instruction-set entry points behind SimdPeer (simd_peer.h).
#include "simd_peer.h"

#include "Simd/SimdLib.h"

// Simd declares these only where its headers are compiled for the
// instruction set; this file is compiled for the baseline, as it runs on any
// processor.
#define TINTWELL_SIMD_DECLARE(Isa)                                            \
  namespace Simd {                                                            \
  namespace Isa {                                                             \
  void BgraToYuv420pV2(const uint8_t* bgra, size_t bgraStride, size_t width,  \
                       size_t height, uint8_t* y, size_t yStride, uint8_t* u, \
                       size_t uStride, uint8_t* v, size_t vStride,            \
                       SimdYuvType yuvType);                                  \
  void Yuv420pToBgrV2(const uint8_t* y, size_t yStride, const uint8_t* u,     \
                      size_t uStride, const uint8_t* v, size_t vStride,       \
                      size_t width, size_t height, uint8_t* bgr,              \
                      size_t bgrStride, SimdYuvType yuvType);                 \
  }                                                                           \
  }
// The parameter types must match the library's definitions exactly: C++ encodes them in the linked
// symbol name, so a differing type compiles here and then fails to link.
TINTWELL_SIMD_DECLARE(Avx512bw)
TINTWELL_SIMD_DECLARE(Avx2)
#undef TINTWELL_SIMD_DECLARE

namespace tintwell_bench {
namespace {

// Maps the peer interface's bool to Simd's enum for encoding: T.871 is the full-range form of
// BT.601 used by JPEG files.
SimdYuvType YuvType(bool full_range) {
  return full_range ? SimdYuvTrect871 : SimdYuvBt601;
}

// Isa is both pasted into the wrapper names and used as the namespace, so it must be spelled as
// Simd spells it: Avx2 gives EncodeAvx2, which calls Simd::Avx2. The signatures match the SimdPeer
// pointers, and decoding fixes the studio-range type because yuv420_to_bgr takes no range.
#define TINTWELL_SIMD_ENTRY(Isa)                                               \
  void Encode##Isa(const uint8_t* bgra, size_t bgra_stride, size_t width,      \
                   size_t height, uint8_t* y, size_t y_stride, uint8_t* u,     \
                   size_t u_stride, uint8_t* v, size_t v_stride,               \
                   bool full_range) {                                          \
    Simd::Isa::BgraToYuv420pV2(bgra, bgra_stride, width, height, y, y_stride,  \
                               u, u_stride, v, v_stride, YuvType(full_range)); \
  }                                                                            \
  void Decode##Isa(const uint8_t* y, size_t y_stride, const uint8_t* u,        \
                   size_t u_stride, const uint8_t* v, size_t v_stride,         \
                   size_t width, size_t height, uint8_t* bgr,                  \
                   size_t bgr_stride) {                                        \
    Simd::Isa::Yuv420pToBgrV2(y, y_stride, u, u_stride, v, v_stride, width,    \
                              height, bgr, bgr_stride, SimdYuvBt601);          \
  }

TINTWELL_SIMD_ENTRY(Avx512bw)
TINTWELL_SIMD_ENTRY(Avx2)
#undef TINTWELL_SIMD_ENTRY

}  // namespace

// Empty when neither check passes, in which case RegisterAll adds no Simd benchmarks.
std::vector<SimdPeer> SimdPeers() {
  std::vector<SimdPeer> peers;
  // Both features must be reported, as AVX-512BW does not imply the VL extension; with only one of
  // them this entry is left out.
  if (__builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vl")) {
    peers.push_back({"simd", EncodeAvx512bw, DecodeAvx512bw});
  }
  // A separate test, not an else: a processor with AVX-512 lists both peers, so the two can be
  // compared in one run.
  if (__builtin_cpu_supports("avx2")) {
    peers.push_back({"simd_avx2", EncodeAvx2, DecodeAvx2});
  }
  return peers;
}

}  // namespace tintwell_bench
