// What the processor and the operating system let this process run, as far
// as the vector kernels care, and how that follows from the processor's
// CPUID answers and the register state the OS saves.
#ifndef TINTWELL_CPU_CPU_FEATURES_H_
#define TINTWELL_CPU_CPU_FEATURES_H_

#include <cstdint>

namespace tintwell {

struct CpuFeatures {
  bool sse41 = false;  // with SSSE3 and SSE2, which the SSE4.1 kernels use too
  bool avx2 = false;   // with the AVX register state enabled by the OS
  bool avxvnni = false;  // AVX-VNNI (VEX vpdpwssd), with AVX2 as above
  // AVX-512 F, BW, VL, VNNI and VBMI, with the opmask and ZMM register
  // state enabled by the OS.
  bool avx512 = false;
};

// The answers detection reads, as the processor gives them: CPUID leaves 0,
// 1 and 7 (sub-leaves 0 and 1) whatever the highest leaf it reports, and
// XCR0, the register state the OS saves (0 where leaf 1 does not report
// OSXSAVE: XGETBV cannot run there).
struct CpuidLeaves {
  uint32_t max_leaf = 0;  // leaf 0 EAX: the highest basic leaf
  // Leaf 1 EAX: family, model and stepping. Names the processor; no
  // feature depends on it.
  uint32_t signature = 0;
  uint32_t leaf1_ecx = 0;
  uint32_t leaf1_edx = 0;
  uint32_t leaf7_eax = 0;  // sub-leaf 0 EAX: the highest sub-leaf
  uint32_t leaf7_ebx = 0;
  uint32_t leaf7_ecx = 0;
  uint32_t leaf7_1_eax = 0;  // sub-leaf 1 EAX
  uint64_t xcr0 = 0;
};

// Whether XGETBV runs: the OS has enabled XSAVE, as leaf 1 reports
// (OSXSAVE); it faults otherwise.
bool Xcr0Readable(const CpuidLeaves& leaves);

// The features these answers grant. A leaf above the highest one reported,
// or a sub-leaf above leaf 7's highest, is not looked at: processors answer
// those with another leaf's data.
CpuFeatures FeaturesFromCpuid(const CpuidLeaves& leaves);

// This processor's answers; all 0 on builds without the x86 vector paths.
CpuidLeaves ReadCpuidLeaves();

// FeaturesFromCpuid(ReadCpuidLeaves()): all false on processors or builds
// without the x86 vector paths.
CpuFeatures DetectCpuFeatures();

}  // namespace tintwell

#endif  // TINTWELL_CPU_CPU_FEATURES_H_
