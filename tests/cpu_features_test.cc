// Detection from the raw CPUID answers and XCR0 of processors users have,
// not only the one the tests run on: each row gives what a processor (or an
// operating system or firmware setting on it) answers, the features that
// grants and the best level it runs. The bits are laid out as the Intel and
// AMD manuals give them; the feature sets are each processor's own. One
// row was read on the machine the table was written on and is checked
// against this processor's answers where it is that processor.
#include "cpu/cpu_features.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "cpu/processor_level.h"

namespace tintwell {
namespace {

#if defined(TINTWELL_X86_SIMD)
constexpr bool kX86Build = true;
#else
constexpr bool kX86Build = false;
#endif

struct Processor {
  const char* name;
  // Leaf 0 EAX; leaf 1 EAX, ECX, EDX; leaf 7 sub-leaf 0 EAX, EBX, ECX;
  // leaf 7 sub-leaf 1 EAX; XCR0.
  CpuidLeaves leaves;
  bool xgetbv;           // XGETBV runs: the OS has enabled XSAVE
  CpuFeatures features;  // SSE4.1, AVX2, AVX-VNNI, AVX-512
  const char* best;      // the best level, in x86 builds
};

// Read here: AMD EPYC, family 1Ah model 02h (Zen 5), under a hypervisor
// that hides some features (RDSEED, PKU, LA57) and sets the hypervisor bit.
constexpr Processor kRecordedHere = {"EPYC 9005 (Zen 5) under a hypervisor",
                                     {0x1C, 0xB00F21, 0xFFFA3203, 0x178BFBFD, 1,
                                      0xF1BF07AB, 0x00405FC6, 0x30, 0xE7},
                                     true,
                                     {true, true, true, true},
                                     "avx512"};

// Both AVX-VNNI (leaf 7 sub-leaf 1 EAX bit 4) and AVX512_BF16 (bit 5) occur
// without the other (Alder Lake, Zen 4), and AVX-512 without AVX-VNNI
// (Skylake-SP to Ice Lake, Zen 4).
constexpr Processor kProcessors[] = {
    {"Core 2 Duo E6600 (Conroe): SSSE3 without SSE4.1",
     {0xA, 0x6F6, 0x0000E3BD, 0xBFEBFBFF, 0, 0, 0, 0, 0},
     false,
     {false, false, false, false},
     "baseline"},
    {"Core 2 Duo E8400 (Penryn): SSE4.1 without AVX",
     {0xD, 0x1067A, 0x0C08E3FD, 0xBFEBFBFF, 0, 0, 0, 0, 0x3},
     true,
     {true, false, false, false},
     "sse4.1"},
    {"Core i7-2600 (Sandy Bridge): AVX without AVX2",
     {0xD, 0x206A7, 0x1FBAE3FF, 0xBFEBFBFF, 0, 0, 0, 0, 0x7},
     true,
     {true, false, false, false},
     "sse4.1"},
    {"Core i7-4770K (Haswell)",
     {0xD, 0x306C3, 0x7FFAFBFF, 0xBFEBFBFF, 0, 0x000027AB, 0, 0, 0x7},
     true,
     {true, true, false, false},
     "avx2"},
    // IA32_MISC_ENABLE bit 22: leaf 0 reports 2, and leaf 7 answers with
    // leaf 2's cache descriptors, whose bit 5 looks like AVX2.
    {"Haswell with the firmware's CPUID limit",
     {0x2, 0x306C3, 0x7FFAFBFF, 0xBFEBFBFF, 0x76036301, 0x00F0B5FF, 0,
      0x76036301, 0x7},
     true,
     {true, false, false, false},
     "sse4.1"},
    {"Xeon Gold 6148 (Skylake-SP): AVX-512 without VBMI or VNNI",
     {0x16, 0x50654, 0x7FFEFBFF, 0xBFEBFBFF, 0, 0xD39FFFFB, 0x00000018, 0,
      0x2E7},
     true,
     {true, true, false, false},
     "avx2"},
    {"Xeon Gold 6248 (Cascade Lake): AVX-512 VNNI without VBMI",
     {0x16, 0x50657, 0x7FFEFBFF, 0xBFEBFBFF, 0, 0xD39FFFFB, 0x00000818, 0,
      0x2E7},
     true,
     {true, true, false, false},
     "avx2"},
    {"Core i3-8121U (Cannon Lake): AVX-512 VBMI without VNNI",
     {0x14, 0x60663, 0x7FFAFBFF, 0xBFEBFBFF, 0, 0xF2BF67EB, 0x00000006, 0,
      0xE7},
     true,
     {true, true, false, false},
     "avx2"},
    {"Xeon Platinum 8380 (Ice Lake server): AVX-512 without AVX-VNNI",
     {0x1B, 0x606A6, 0x7FFEFBFF, 0xBFEBFBFF, 0, 0xF3BFBFFF, 0x40417F5E, 0,
      0x2E7},
     true,
     {true, true, false, true},
     "avx512"},
    {"Core i9-12900K (Alder Lake): AVX-VNNI without AVX-512 or BF16",
     {0x20, 0x90672, 0x7FFAFBFF, 0xBFEBFBFF, 1, 0x239C27EB, 0x98C007BC,
      0x00401C10, 0x207},
     true,
     {true, true, true, false},
     "avxvnni"},
    {"Xeon Platinum 8480+ (Sapphire Rapids): AVX-512, AVX-VNNI and BF16",
     {0x20, 0x806F8, 0x7FFEFBFF, 0xBFEBFBFF, 2, 0xF3BFBFFF, 0xFB417FFE,
      0x00001C30, 0x602E7},
     true,
     {true, true, true, true},
     "avx512"},
    {"Ryzen 9 3900X (Zen 2)",
     {0x10, 0x870F10, 0x7ED8320B, 0x178BFBFF, 0, 0x219C91A9, 0x00400004, 0,
      0x7},
     true,
     {true, true, false, false},
     "avx2"},
    {"Ryzen 9 7950X (Zen 4): AVX-512 and BF16 without AVX-VNNI",
     {0x10, 0xA60F12, 0x7EF8320B, 0x178BFBFF, 1, 0xF1BF97A9, 0x00415FDE, 0x20,
      0x2E7},
     true,
     {true, true, false, true},
     "avx512"},
    {"Ryzen 9 9950X (Zen 5)",
     {0x10, 0xB40F40, 0x7EF8320B, 0x178BFBFF, 1, 0xF1BF97A9, 0x18415FDE, 0x30,
      0x2E7},
     true,
     {true, true, true, true},
     "avx512"},
    kRecordedHere,
    // A hypervisor may report fewer leaves (QEMU's level property); leaf 7
    // is there when the highest leaf is 7.
    {"Zen 2 with leaf 7 the highest leaf reported",
     {0x7, 0x870F10, 0x7ED8320B, 0x178BFBFF, 0, 0x219C91A9, 0x00400004, 0, 0x7},
     true,
     {true, true, false, false},
     "avx2"},
    // The register state the operating system saves (XCR0) decides as
    // much as the processor: no XSAVE at all, XMM state only, or no
    // AVX-512 state (as before AVX-512 support, e.g. Windows 7).
    {"Sapphire Rapids, an OS without XSAVE (OSXSAVE clear)",
     {0x20, 0x806F8, 0x77FEFBFF, 0xBFEBFBFF, 2, 0xF3BFBFFF, 0xFB417FFE,
      0x00001C30, 0},
     false,
     {true, false, false, false},
     "sse4.1"},
    {"Sapphire Rapids, an OS saving x87 and SSE state only",
     {0x20, 0x806F8, 0x7FFEFBFF, 0xBFEBFBFF, 2, 0xF3BFBFFF, 0xFB417FFE,
      0x00001C30, 0x3},
     true,
     {true, false, false, false},
     "sse4.1"},
    {"Sapphire Rapids, an OS saving no AVX-512 state",
     {0x20, 0x806F8, 0x7FFEFBFF, 0xBFEBFBFF, 2, 0xF3BFBFFF, 0xFB417FFE,
      0x00001C30, 0x7},
     true,
     {true, true, true, false},
     "avxvnni"},
    {"Zen 4, an OS saving no AVX-512 state",
     {0x10, 0xA60F12, 0x7EF8320B, 0x178BFBFF, 1, 0xF1BF97A9, 0x00415FDE, 0x20,
      0x7},
     true,
     {true, true, false, false},
     "avx2"},
};

// Hypervisors hide features from their guests (QEMU's -cpu host,-avx2; a
// cloud's CPU models), one at a time where they like: this machine's
// processor with one feature bit cleared, as the manuals place it.
struct HiddenFeature {
  const char* feature;
  uint32_t CpuidLeaves::*reg;
  int bit;
  CpuFeatures features;
  const char* best;
};
const HiddenFeature kHiddenFeatures[] = {
    {"SSE2", &CpuidLeaves::leaf1_edx, 26, {}, "baseline"},
    {"SSSE3", &CpuidLeaves::leaf1_ecx, 9, {}, "baseline"},
    {"SSE4.1", &CpuidLeaves::leaf1_ecx, 19, {}, "baseline"},
    {"AVX", &CpuidLeaves::leaf1_ecx, 28, {true}, "sse4.1"},
    {"AVX2", &CpuidLeaves::leaf7_ebx, 5, {true}, "sse4.1"},
    {"AVX512F", &CpuidLeaves::leaf7_ebx, 16, {true, true, true}, "avxvnni"},
    {"AVX512BW", &CpuidLeaves::leaf7_ebx, 30, {true, true, true}, "avxvnni"},
    {"AVX512VL", &CpuidLeaves::leaf7_ebx, 31, {true, true, true}, "avxvnni"},
    {"AVX512_VBMI", &CpuidLeaves::leaf7_ecx, 1, {true, true, true}, "avxvnni"},
    {"AVX512_VNNI", &CpuidLeaves::leaf7_ecx, 11, {true, true, true}, "avxvnni"},
    {"AVX-VNNI",
     &CpuidLeaves::leaf7_1_eax,
     4,
     {true, true, false, true},
     "avx512"},
    {"AVX512_BF16",
     &CpuidLeaves::leaf7_1_eax,
     5,
     {true, true, true, true},
     "avx512"},
};

std::string Listed(const CpuFeatures& f) {
  std::string out;
  if (f.sse41) out += " sse4.1";
  if (f.avx2) out += " avx2";
  if (f.avxvnni) out += " avxvnni";
  if (f.avx512) out += " avx512";
  return out.empty() ? "none" : out.substr(1);
}

// The leaves as a row of the table above.
std::string AsRow(const CpuidLeaves& l) {
  char row[160];
  std::snprintf(row, sizeof(row),
                "{0x%" PRIX32 ", 0x%" PRIX32 ", 0x%08" PRIX32 ", 0x%08" PRIX32
                ", %" PRIu32 ", 0x%08" PRIX32 ", 0x%08" PRIX32 ", 0x%" PRIX32
                ", 0x%" PRIX64 "}",
                l.max_leaf, l.signature, l.leaf1_ecx, l.leaf1_edx, l.leaf7_eax,
                l.leaf7_ebx, l.leaf7_ecx, l.leaf7_1_eax, l.xcr0);
  return row;
}

// The features and the best level, where the build has x86 levels.
void ExpectGranted(const CpuidLeaves& leaves, const CpuFeatures& features,
                   const char* best, const std::string& what) {
  const CpuFeatures got = FeaturesFromCpuid(leaves);
  EXPECT_EQ(Listed(got), Listed(features)) << what;
  if (kX86Build) {
    EXPECT_STREQ(ProcessorLevelName(BestLevelFor(got)), best) << what;
  }
}

TEST(CpuFeatures, EachProcessorGetsItsFeaturesAndBestLevel) {
  for (const Processor& p : kProcessors) {
    EXPECT_EQ(Xcr0Readable(p.leaves), p.xgetbv) << p.name;
    ExpectGranted(p.leaves, p.features, p.best, p.name);
  }
}

TEST(CpuFeatures, AFeatureAHypervisorHidesIsNotUsed) {
  for (const HiddenFeature& h : kHiddenFeatures) {
    CpuidLeaves leaves = kRecordedHere.leaves;
    leaves.*h.reg &= ~(1u << h.bit);
    ExpectGranted(leaves, h.features, h.best,
                  std::string(h.feature) + " hidden");
  }
}

TEST(CpuFeatures, TheRowReadHereIsWhatThisProcessorAnswers) {
  if (!kX86Build) GTEST_SKIP() << "no CPUID in this build";
  const CpuidLeaves live = ReadCpuidLeaves();
  // A row for this processor, should it be new to the table.
  std::printf("[ cpuid    ] %s: %s\n", AsRow(live).c_str(),
              Listed(FeaturesFromCpuid(live)).c_str());
  if (live.signature != kRecordedHere.leaves.signature) {
    GTEST_SKIP() << "the row was read on signature 0x" << std::hex
                 << kRecordedHere.leaves.signature << ", this processor is 0x"
                 << live.signature;
  }
  // Bits detection does not read (the hypervisor's, APIC and cache
  // fields) may differ between machines of one model, so the row is held
  // to what it grants.
  EXPECT_EQ(Listed(FeaturesFromCpuid(live)), Listed(kRecordedHere.features))
      << "this processor answers " << AsRow(live) << ", the row recorded is "
      << AsRow(kRecordedHere.leaves);
  EXPECT_EQ(Listed(DetectCpuFeatures()), Listed(FeaturesFromCpuid(live)));
}

}  // namespace
}  // namespace tintwell
