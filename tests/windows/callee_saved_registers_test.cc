// The Windows x64 calling convention makes xmm6..xmm15 callee-saved, where
// the System V convention of the other builds saves none of them, so a
// vector kernel may clobber them unnoticed there. Every kernel of every
// processor level this machine runs is called here with a known value in
// each of those registers, and must hand all ten back unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "cpu/processor_level.h"
#include "packed/repack_rows.h"
#include "primitives/dispatch.h"

#if defined(__GNUC__) && defined(__x86_64__)

// Calls fn(args[0], ..., args[6]) with xmm6..xmm15 set to the sixteen bytes
// of kCanaries[0..9]; returns a mask of the registers (bit 0 = xmm6) that
// differ afterwards. The caller's own xmm6..xmm15 are saved and restored.
extern "C" uint32_t TintwellCallWithVectorCanaries(void (*fn)(),
                                                   const uint64_t args[7]);
// Clears xmm9, as a kernel that forgets the convention would.
extern "C" void TintwellClobberXmm9();

// The frame: 32 bytes of home space and three stack arguments for the
// callee at 0..55, the caller's xmm6..xmm15 at 64..223; 232 bytes keep the
// call 16-byte aligned after the two pushes.
asm(R"(
  .section .rdata,"dr"
  .p2align 4
tintwell_vector_canaries:
  .irp k, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
  .quad 0x0123456789abcdef + 0x0011001100110011 * \k
  .quad 0x7edcba9876543210 - 0x0101010101010101 * \k
  .endr

  .text
  .globl TintwellCallWithVectorCanaries
  .def TintwellCallWithVectorCanaries; .scl 2; .type 32; .endef
  .seh_proc TintwellCallWithVectorCanaries
TintwellCallWithVectorCanaries:
  pushq %rbx
  .seh_pushreg %rbx
  pushq %rsi
  .seh_pushreg %rsi
  subq $232, %rsp
  .seh_stackalloc 232
  movdqu %xmm6, 64(%rsp)
  movdqu %xmm7, 80(%rsp)
  movdqu %xmm8, 96(%rsp)
  movdqu %xmm9, 112(%rsp)
  movdqu %xmm10, 128(%rsp)
  movdqu %xmm11, 144(%rsp)
  movdqu %xmm12, 160(%rsp)
  movdqu %xmm13, 176(%rsp)
  movdqu %xmm14, 192(%rsp)
  movdqu %xmm15, 208(%rsp)
  .seh_endprologue
  movq %rcx, %rax
  movq %rdx, %rbx
  leaq tintwell_vector_canaries(%rip), %rsi
  movdqu 0(%rsi), %xmm6
  movdqu 16(%rsi), %xmm7
  movdqu 32(%rsi), %xmm8
  movdqu 48(%rsi), %xmm9
  movdqu 64(%rsi), %xmm10
  movdqu 80(%rsi), %xmm11
  movdqu 96(%rsi), %xmm12
  movdqu 112(%rsi), %xmm13
  movdqu 128(%rsi), %xmm14
  movdqu 144(%rsi), %xmm15
  movq 32(%rbx), %r10
  movq %r10, 32(%rsp)
  movq 40(%rbx), %r10
  movq %r10, 40(%rsp)
  movq 48(%rbx), %r10
  movq %r10, 48(%rsp)
  movq 0(%rbx), %rcx
  movq 8(%rbx), %rdx
  movq 16(%rbx), %r8
  movq 24(%rbx), %r9
  callq *%rax
  leaq tintwell_vector_canaries(%rip), %rsi
  xorl %ebx, %ebx
  .irp n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
  movdqu (%rsi), %xmm0
  addq $16, %rsi
  pcmpeqb %xmm\n, %xmm0
  pmovmskb %xmm0, %eax
  cmpl $0xffff, %eax
  je 1f
  orl $1 << (\n - 6), %ebx
1:
  .endr
  movl %ebx, %eax
  movdqu 64(%rsp), %xmm6
  movdqu 80(%rsp), %xmm7
  movdqu 96(%rsp), %xmm8
  movdqu 112(%rsp), %xmm9
  movdqu 128(%rsp), %xmm10
  movdqu 144(%rsp), %xmm11
  movdqu 160(%rsp), %xmm12
  movdqu 176(%rsp), %xmm13
  movdqu 192(%rsp), %xmm14
  movdqu 208(%rsp), %xmm15
  addq $232, %rsp
  popq %rsi
  popq %rbx
  ret
  .seh_endproc

  .globl TintwellClobberXmm9
  .def TintwellClobberXmm9; .scl 2; .type 32; .endef
TintwellClobberXmm9:
  pxor %xmm9, %xmm9
  ret
)");

namespace tintwell {
namespace {

// The callee-saved registers fn changes, by name ("" when none).
template <typename Fn>
std::string ChangedRegisters(Fn fn, std::initializer_list<uint64_t> list) {
  uint64_t args[7] = {};
  int i = 0;
  for (uint64_t a : list) args[i++] = a;
  const uint32_t mask =
      TintwellCallWithVectorCanaries(reinterpret_cast<void (*)()>(fn), args);
  std::string names;
  for (int r = 0; r < 10; ++r) {
    if (mask & (1u << r)) names += " xmm" + std::to_string(6 + r);
  }
  return names;
}

uint64_t Address(std::vector<uint8_t>& bytes) {
  return reinterpret_cast<uintptr_t>(bytes.data());
}

TEST(CalleeSavedRegisters, CheckSeesAClobberedRegister) {
  EXPECT_EQ(ChangedRegisters(TintwellClobberXmm9, {}), " xmm9");
  EXPECT_EQ(
      ChangedRegisters(
          PrimitivesForLevel(ProcessorLevel::kBaseline)->decode_bt601_to_bgr,
          {}),
      "");
}

// Rows of several vector steps and a tail, so every path of a kernel runs.
TEST(CalleeSavedRegisters, EveryKernelOfEveryLevelKeepsThem) {
  constexpr int kPairs = 75;
  std::vector<uint8_t> in0(8 * kPairs, 0x40), in1(8 * kPairs, 0xC0);
  std::vector<uint8_t> out0(8 * kPairs), out1(8 * kPairs);
  std::vector<uint8_t> out2(kPairs), out3(kPairs);
  for (int l = 0; l < kProcessorLevelCount; ++l) {
    const ProcessorLevel level = static_cast<ProcessorLevel>(l);
    const PrimitiveTable* t = PrimitivesForLevel(level);
    const RepackRows* rows = RepackRowsForLevel(level);
    if (t == nullptr && rows == nullptr) continue;
    SCOPED_TRACE(ProcessorLevelName(level));
    if (t != nullptr) {
      for (DecodeRowFn decode :
           {t->decode_bt601_to_bgr, t->decode_bt601_to_bgr_streaming}) {
        EXPECT_EQ(
            ChangedRegisters(
                decode, {Address(in0), Address(in1), Address(out2),
                         Address(out3), Address(out0), Address(out1), kPairs}),
            "")
            << "decoder";
      }
      for (EncodeRowFn encode : {t->encode_bt709, t->encode_bt709_full,
                                 t->encode_bt601, t->encode_bt601_full}) {
        EXPECT_EQ(
            ChangedRegisters(
                encode, {Address(in0), Address(in1), Address(out0),
                         Address(out1), Address(out2), Address(out3), kPairs}),
            "")
            << "encoder";
      }
    }
    if (rows != nullptr) {
      EXPECT_EQ(ChangedRegisters(rows->bgr_to_bgra,
                                 {Address(in0), Address(out0), 2 * kPairs}),
                "")
          << "BGR to BGRA";
      EXPECT_EQ(ChangedRegisters(rows->bgra_to_bgr,
                                 {Address(in0), Address(out0), 2 * kPairs}),
                "")
          << "BGRA to BGR";
    }
  }
}

}  // namespace
}  // namespace tintwell

#else

TEST(CalleeSavedRegisters, NeedsGnuAssembly) {
  GTEST_SKIP() << "the register check is written for GCC and Clang";
}

#endif
