#include "cpu/cpu_features.h"

#include <cstdint>

#if defined(TINTWELL_X86_SIMD)
#if defined(_MSC_VER)
#include <immintrin.h>
#include <intrin.h>
#else
#include <cpuid.h>
#endif
#endif

namespace tintwell {

#if defined(TINTWELL_X86_SIMD)
namespace {

struct CpuidRegs {
  uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

CpuidRegs Cpuid(uint32_t leaf, uint32_t subleaf) {
  CpuidRegs r;
#if defined(_MSC_VER)
  int regs[4];
  __cpuidex(regs, static_cast<int>(leaf), static_cast<int>(subleaf));
  r.eax = static_cast<uint32_t>(regs[0]);
  r.ebx = static_cast<uint32_t>(regs[1]);
  r.ecx = static_cast<uint32_t>(regs[2]);
  r.edx = static_cast<uint32_t>(regs[3]);
#else
  __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
#endif
  return r;
}

// XCR0: which register states the OS saves on a context switch. Only valid
// when CPUID reports OSXSAVE.
uint64_t ReadXcr0() {
#if defined(_MSC_VER)
  return _xgetbv(0);
#else
  uint32_t lo = 0, hi = 0;
  __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  return (static_cast<uint64_t>(hi) << 32) | lo;
#endif
}

constexpr uint32_t kLeaf1EcxSsse3 = 1u << 9;
constexpr uint32_t kLeaf1EcxSse41 = 1u << 19;
constexpr uint32_t kLeaf1EcxOsxsave = 1u << 27;
constexpr uint32_t kLeaf1EcxAvx = 1u << 28;
constexpr uint32_t kLeaf1EdxSse2 = 1u << 26;
constexpr uint32_t kLeaf7EbxAvx2 = 1u << 5;
constexpr uint32_t kLeaf7EbxAvx512F = 1u << 16;
constexpr uint32_t kLeaf7EbxAvx512Bw = 1u << 30;
constexpr uint32_t kLeaf7EbxAvx512Vl = 1u << 31;
constexpr uint32_t kLeaf7EcxAvx512Vbmi = 1u << 1;
constexpr uint32_t kLeaf7EcxAvx512Vnni = 1u << 11;
constexpr uint32_t kLeaf7Sub1EaxAvxVnni = 1u << 4;
constexpr uint64_t kXcr0SseAndAvxState = 0x6;  // XMM and YMM state
// Opmask, upper halves of ZMM0-15 and ZMM16-31, with XMM and YMM.
constexpr uint64_t kXcr0Avx512State = 0xE6;

constexpr bool HasAll(uint32_t reg, uint32_t bits) {
  return (reg & bits) == bits;
}

}  // namespace

CpuFeatures DetectCpuFeatures() {
  CpuFeatures f;
  const uint32_t max_leaf = Cpuid(0, 0).eax;
  if (max_leaf < 1) return f;
  const CpuidRegs l1 = Cpuid(1, 0);
  f.sse41 = (l1.edx & kLeaf1EdxSse2) && (l1.ecx & kLeaf1EcxSsse3) &&
            (l1.ecx & kLeaf1EcxSse41);
  if (!f.sse41 || max_leaf < 7) return f;
  if (!HasAll(l1.ecx, kLeaf1EcxOsxsave | kLeaf1EcxAvx)) return f;
  const uint64_t xcr0 = ReadXcr0();
  const CpuidRegs l7 = Cpuid(7, 0);
  f.avx2 = (xcr0 & kXcr0SseAndAvxState) == kXcr0SseAndAvxState &&
           HasAll(l7.ebx, kLeaf7EbxAvx2);
  // Leaf 7 sub-leaf 0 EAX: the highest sub-leaf.
  f.avxvnni =
      f.avx2 && l7.eax >= 1 && HasAll(Cpuid(7, 1).eax, kLeaf7Sub1EaxAvxVnni);
  f.avx512 = f.avx2 && (xcr0 & kXcr0Avx512State) == kXcr0Avx512State &&
             HasAll(l7.ebx,
                    kLeaf7EbxAvx512F | kLeaf7EbxAvx512Bw | kLeaf7EbxAvx512Vl) &&
             HasAll(l7.ecx, kLeaf7EcxAvx512Vbmi | kLeaf7EcxAvx512Vnni);
  return f;
}

#else

CpuFeatures DetectCpuFeatures() { return CpuFeatures{}; }

#endif  // TINTWELL_X86_SIMD

}  // namespace tintwell
