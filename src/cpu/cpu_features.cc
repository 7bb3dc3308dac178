/*
 * Works out which x86 vector instruction levels may be used, keeping the reading of the processor
 * apart from the judging of what was read. ReadCpuidLeaves gathers raw register values into a
 * CpuidLeaves, and FeaturesFromCpuid turns those into flags without touching the hardware, so it
 * gives the same answer for the same values on any machine. Both rely on Xcr0Readable, so the XCR0
 * value is consulted under the same condition that it was read.
 */
#include "cpu/cpu_features.h"

#if defined(TINTWELL_X86_SIMD)
#if defined(_MSC_VER)
#include <immintrin.h>
#include <intrin.h>
#else
#include <cpuid.h>
#endif
#endif

namespace tintwell {
namespace {

// Feature bits, by leaf and register.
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
constexpr uint32_t kLeaf7Sub1EaxAvxVnni = 1u << 4;  // bit 5 is AVX512_BF16
constexpr uint64_t kXcr0SseAndAvxState = 0x6;       // XMM and YMM state
// Opmask, upper halves of ZMM0-15 and ZMM16-31, with XMM and YMM.
constexpr uint64_t kXcr0Avx512State = 0xE6;

template <typename Reg>
constexpr bool HasAll(Reg reg, Reg bits) {
  // Comparing with the whole mask demands every bit: XCR0 of 0x7 passes 0x6, but against 0xE6 it
  // leaves 0x6 and fails.
  return (reg & bits) == bits;
}

#if defined(TINTWELL_X86_SIMD)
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

uint64_t ReadXcr0() {
#if defined(_MSC_VER)
  return _xgetbv(0);
#else
  uint32_t lo = 0, hi = 0;
  __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  return (static_cast<uint64_t>(hi) << 32) | lo;
#endif
}
#endif  // TINTWELL_X86_SIMD

}  // namespace

// XGETBV raises an invalid-opcode fault unless the OSXSAVE bit is set, so this must hold before
// ReadXcr0 runs.
bool Xcr0Readable(const CpuidLeaves& l) {
  return l.max_leaf >= 1 && HasAll(l.leaf1_ecx, kLeaf1EcxOsxsave);
}

CpuFeatures FeaturesFromCpuid(const CpuidLeaves& l) {
  CpuFeatures f;
  if (l.max_leaf < 1) return f;
  f.sse41 = HasAll(l.leaf1_edx, kLeaf1EdxSse2) &&
            HasAll(l.leaf1_ecx, kLeaf1EcxSsse3 | kLeaf1EcxSse41);
  // Answers for leaves above max_leaf are meaningless, so leaf 7 is not consulted below that
  // limit.
  if (!f.sse41 || l.max_leaf < 7) return f;
  if (!Xcr0Readable(l) || !HasAll(l.leaf1_ecx, kLeaf1EcxAvx)) return f;
  // The processor having AVX2 is not enough: the operating system must also save the YMM registers
  // across context switches.
  f.avx2 =
      HasAll(l.xcr0, kXcr0SseAndAvxState) && HasAll(l.leaf7_ebx, kLeaf7EbxAvx2);
  // For leaf 7, subleaf 0 returns the highest valid subleaf in EAX, which must reach 1 before
  // subleaf 1 counts.
  f.avxvnni =
      f.avx2 && l.leaf7_eax >= 1 && HasAll(l.leaf7_1_eax, kLeaf7Sub1EaxAvxVnni);
  // One flag stands for all five AVX-512 subsets, so a processor lacking just VBMI or VNNI gets
  // false.
  f.avx512 = f.avx2 && HasAll(l.xcr0, kXcr0Avx512State) &&
             HasAll(l.leaf7_ebx,
                    kLeaf7EbxAvx512F | kLeaf7EbxAvx512Bw | kLeaf7EbxAvx512Vl) &&
             HasAll(l.leaf7_ecx, kLeaf7EcxAvx512Vbmi | kLeaf7EcxAvx512Vnni);
  return f;
}

CpuidLeaves ReadCpuidLeaves() {
  CpuidLeaves l;
#if defined(TINTWELL_X86_SIMD)
  // CPUID answers every leaf, valid or not; which answers count is
  // FeaturesFromCpuid's to judge.
  const CpuidRegs leaf0 = Cpuid(0, 0), leaf1 = Cpuid(1, 0);
  const CpuidRegs leaf7 = Cpuid(7, 0), leaf7_1 = Cpuid(7, 1);
  l.max_leaf = leaf0.eax;
  l.signature = leaf1.eax;
  l.leaf1_ecx = leaf1.ecx;
  l.leaf1_edx = leaf1.edx;
  l.leaf7_eax = leaf7.eax;
  l.leaf7_ebx = leaf7.ebx;
  l.leaf7_ecx = leaf7.ecx;
  l.leaf7_1_eax = leaf7_1.eax;
  if (Xcr0Readable(l)) l.xcr0 = ReadXcr0();
#endif
  return l;
}

CpuFeatures DetectCpuFeatures() { return FeaturesFromCpuid(ReadCpuidLeaves()); }

}  // namespace tintwell
