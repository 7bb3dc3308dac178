// Test buffers that end exactly at an inaccessible page, so a conversion
// that reads or writes one byte past what it may touch faults at once.
#ifndef TINTWELL_TESTING_SUPPORT_GUARDED_BUFFER_H_
#define TINTWELL_TESTING_SUPPORT_GUARDED_BUFFER_H_

#include <cstddef>
#include <cstdint>

namespace tintwell {
namespace testing {

// `size` writable bytes directly followed by a page with no access. A size
// of 0 gives a non-null pointer to the guard page itself: any access faults.
class GuardedBuffer {
 public:
  explicit GuardedBuffer(size_t size);
  ~GuardedBuffer();
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;

  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  void* mapping_ = nullptr;
  size_t mapping_size_ = 0;
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// Three planes Y, U, V with a stride of 2^30 bytes, so the offsets of rows
// 2 and up pass 2^31. They share one mapping, each at its own column offset,
// of which only the first kRowBytes of each row may be touched; only those
// pages use memory (committed on first touch, or up front on Windows).
class WideStridePlanes {
 public:
  static constexpr int32_t kStride = 1 << 30;
  static constexpr size_t kRowBytes = 4096;

  explicit WideStridePlanes(int rows);
  ~WideStridePlanes();
  WideStridePlanes(const WideStridePlanes&) = delete;
  WideStridePlanes& operator=(const WideStridePlanes&) = delete;

  // False when the system refuses the mapping.
  bool ok() const { return base_ != nullptr; }
  // Plane 0, 1, 2 = Y, U, V.
  uint8_t* plane(int p) const { return base_ + 64 * p; }
  uint8_t& at(int p, int row, int x) const {
    return plane(p)[size_t(row) * kStride + x];
  }

 private:
  uint8_t* base_ = nullptr;
  size_t size_ = 0;
};

}  // namespace testing
}  // namespace tintwell

#endif  // TINTWELL_TESTING_SUPPORT_GUARDED_BUFFER_H_
