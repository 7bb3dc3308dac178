// What the processor and the operating system let this process run, as far
// as the vector kernels care.
#ifndef TINTWELL_CPU_CPU_FEATURES_H_
#define TINTWELL_CPU_CPU_FEATURES_H_

namespace tintwell {

struct CpuFeatures {
  bool sse41 = false;  // with SSSE3 and SSE2, which the SSE4.1 kernels use too
  bool avx2 = false;   // with the AVX register state enabled by the OS
  bool avxvnni = false;  // AVX-VNNI (VEX vpdpwssd), with AVX2 as above
  // AVX-512 F, BW, VL, VNNI and VBMI, with the opmask and ZMM register
  // state enabled by the OS.
  bool avx512 = false;
};

// Queries CPUID (and XGETBV for the register state the OS saves). All false
// on processors or builds without the x86 vector paths.
CpuFeatures DetectCpuFeatures();

}  // namespace tintwell

#endif  // TINTWELL_CPU_CPU_FEATURES_H_
