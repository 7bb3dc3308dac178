/*
 * Maps anonymous memory for tests: GuardedBuffer aborts when the system refuses, while
 * WideStridePlanes leaves base_ unassigned and unmaps only a non-null base_.
 */
#include "support/guarded_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace tintwell {
namespace testing {

GuardedBuffer::GuardedBuffer(size_t size) : size_(size) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t usable = (size + page - 1) / page * page;
  mapping_size_ = usable + page;
  mapping_ = mmap(nullptr, mapping_size_, PROT_READ | PROT_WRITE,
                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED) std::abort();
  uint8_t* base = static_cast<uint8_t*>(mapping_);
  if (mprotect(base + usable, page, PROT_NONE) != 0) std::abort();
  // With 4096-byte pages, size 100 puts data_ at offset 3996, so data_[100] is the guard page's
  // first byte.
  data_ = base + usable - size;
}

GuardedBuffer::~GuardedBuffer() { munmap(mapping_, mapping_size_); }

// The last row gets only 4096 bytes, not a whole stride: 3 rows map 2 * kStride + 4096.
WideStridePlanes::WideStridePlanes(int rows)
    : size_(size_t(kStride) * size_t(rows - 1) + 4096) {
  void* p = mmap(nullptr, size_, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p != MAP_FAILED) base_ = static_cast<uint8_t*>(p);
}

WideStridePlanes::~WideStridePlanes() {
  if (base_ != nullptr) munmap(base_, size_);
}

}  // namespace testing
}  // namespace tintwell
