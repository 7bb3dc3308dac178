// The Simd library's encoder and decoder as peers, from its sources
// (peer_sources.cmake): its entry points of one instruction set each, so a
// benchmark can hold it to AVX2 as libyuv is held with MaskCpuFlags.
//   simd       its AVX-512BW code, on processors with AVX-512BW;
//   simd_avx2  its AVX2 code.
// Only in builds configured with TINTWELL_PEER_SOURCES
// (TINTWELL_BENCH_SIMD).
#ifndef TINTWELL_BENCH_SIMD_PEER_H_
#define TINTWELL_BENCH_SIMD_PEER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tintwell_bench {

struct SimdPeer {
  const char* name;
  // BT.601 studio range, or with `full_range` its full-range form.
  void (*bgra_to_yuv420)(const uint8_t* bgra, size_t bgra_stride, size_t width,
                         size_t height, uint8_t* y, size_t y_stride, uint8_t* u,
                         size_t u_stride, uint8_t* v, size_t v_stride,
                         bool full_range);
  // BT.601 studio range.
  void (*yuv420_to_bgr)(const uint8_t* y, size_t y_stride, const uint8_t* u,
                        size_t u_stride, const uint8_t* v, size_t v_stride,
                        size_t width, size_t height, uint8_t* bgr,
                        size_t bgr_stride);
};

// The instruction sets of Simd this processor runs, widest first.
std::vector<SimdPeer> SimdPeers();

}  // namespace tintwell_bench

#endif  // TINTWELL_BENCH_SIMD_PEER_H_
