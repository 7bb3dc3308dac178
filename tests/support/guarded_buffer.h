// Test buffers that end exactly at an inaccessible page, so a conversion
// that reads or writes one byte past what it may touch faults at once.
#ifndef TINTWELL_TESTS_SUPPORT_GUARDED_BUFFER_H_
#define TINTWELL_TESTS_SUPPORT_GUARDED_BUFFER_H_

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

// A large, lazily committed anonymous mapping (only touched pages use
// memory), for strides whose row offsets pass 2^31. data() is null when the
// system refuses the mapping.
class SparseMapping {
 public:
  explicit SparseMapping(size_t size);
  ~SparseMapping();
  SparseMapping(const SparseMapping&) = delete;
  SparseMapping& operator=(const SparseMapping&) = delete;

  uint8_t* data() const { return data_; }

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace testing
}  // namespace tintwell

#endif  // TINTWELL_TESTS_SUPPORT_GUARDED_BUFFER_H_
