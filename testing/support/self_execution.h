// Whether this test program can start itself again by its file name, as
// death tests in the "threadsafe" style do. An emulated program (an AArch64
// build run by qemu-aarch64 on an x86 machine) cannot where the kernel has
// no binfmt handler for its format; such tests skip there.
#ifndef TINTWELL_TESTING_SUPPORT_SELF_EXECUTION_H_
#define TINTWELL_TESTING_SUPPORT_SELF_EXECUTION_H_

namespace tintwell {
namespace testing {

// Tried once per process, in a child that runs the program again to list
// no tests. POSIX only.
bool CanExecuteItself();

}  // namespace testing
}  // namespace tintwell

#endif  // TINTWELL_TESTING_SUPPORT_SELF_EXECUTION_H_
