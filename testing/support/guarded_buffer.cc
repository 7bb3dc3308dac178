/*
 * Maps whole pages for both buffer types, with one implementation for Windows and one for POSIX.
 * GuardedBuffer pushes its bytes up against a trailing no-access page and aborts when the system
 * refuses. WideStridePlanes instead leaves base_ null on failure, so callers must check ok()
 * before touching a plane.
 */
#include "support/guarded_buffer.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdlib>

namespace tintwell {
namespace testing {

#if defined(_WIN32)

namespace {

size_t PageSize() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}

}  // namespace

GuardedBuffer::GuardedBuffer(size_t size) : size_(size) {
  const size_t page = PageSize();
  // Protection works on whole pages, so the size is rounded up. With 4096-byte pages a size of
  // 5000 gives usable = 8192: the guard starts there and data_ sits at offset 3192, so data_ is
  // often not page-aligned.
  const size_t usable = (size + page - 1) / page * page;
  mapping_size_ = usable + page;
  mapping_ = VirtualAlloc(nullptr, mapping_size_, MEM_RESERVE | MEM_COMMIT,
                          PAGE_READWRITE);
  if (mapping_ == nullptr) std::abort();
  uint8_t* base = static_cast<uint8_t*>(mapping_);
  DWORD old_protection;
  if (!VirtualProtect(base + usable, page, PAGE_NOACCESS, &old_protection)) {
    std::abort();
  }
  data_ = base + usable - size;
}

GuardedBuffer::~GuardedBuffer() { VirtualFree(mapping_, 0, MEM_RELEASE); }

// Windows commits memory explicitly: the whole span is reserved, and the
// bytes of each row that may be touched are committed.
WideStridePlanes::WideStridePlanes(int rows)
    : size_(size_t(kStride) * size_t(rows - 1) + kRowBytes) {
  void* p = VirtualAlloc(nullptr, size_, MEM_RESERVE, PAGE_NOACCESS);
  if (p == nullptr) return;
  base_ = static_cast<uint8_t*>(p);
  for (int row = 0; row < rows; ++row) {
    if (VirtualAlloc(base_ + size_t(row) * kStride, kRowBytes, MEM_COMMIT,
                     PAGE_READWRITE) == nullptr) {
      // Releasing the reservation also frees the rows committed so far. MEM_RELEASE takes the
      // original base and a size of 0.
      VirtualFree(base_, 0, MEM_RELEASE);
      base_ = nullptr;
      return;
    }
  }
}

WideStridePlanes::~WideStridePlanes() {
  if (base_ != nullptr) VirtualFree(base_, 0, MEM_RELEASE);
}

#else

GuardedBuffer::GuardedBuffer(size_t size) : size_(size) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t usable = (size + page - 1) / page * page;
  mapping_size_ = usable + page;
  mapping_ = mmap(nullptr, mapping_size_, PROT_READ | PROT_WRITE,
                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED) std::abort();
  uint8_t* base = static_cast<uint8_t*>(mapping_);
  if (mprotect(base + usable, page, PROT_NONE) != 0) std::abort();
  data_ = base + usable - size;
}

GuardedBuffer::~GuardedBuffer() { munmap(mapping_, mapping_size_); }

WideStridePlanes::WideStridePlanes(int rows)
    : size_(size_t(kStride) * size_t(rows - 1) + kRowBytes) {
  // MAP_NORESERVE asks the system not to set swap aside for the huge gaps between rows. The size
  // needs rows to be at least 1; three rows map 2 * 2^30 + 4096 bytes.
  void* p = mmap(nullptr, size_, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p != MAP_FAILED) base_ = static_cast<uint8_t*>(p);
}

WideStridePlanes::~WideStridePlanes() {
  if (base_ != nullptr) munmap(base_, size_);
}

#endif

}  // namespace testing
}  // namespace tintwell
