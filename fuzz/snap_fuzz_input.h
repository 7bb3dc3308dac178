// A byte input over memory for the tool's fuzz targets: reads split at
// points chosen from a seed, as a pipe would deliver them, and seeks for
// inputs that stand for regular files.
#ifndef TINTWELL_FUZZ_SNAP_FUZZ_INPUT_H_
#define TINTWELL_FUZZ_SNAP_FUZZ_INPUT_H_

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "io/input_file.h"

namespace tintwell_fuzz {

class MemoryInput : public tintwell_tools::ByteInput {
 public:
  // split_seed 0 reads whole; otherwise each read returns 1..64 bytes.
  MemoryInput(std::vector<uint8_t> bytes, uint64_t split_seed,
              bool regular_file = true)
      : bytes_(std::move(bytes)), state_(split_seed), regular_(regular_file) {
    name_ = "'input'";
  }
  size_t Read(uint8_t* data, size_t n) override {
    size_t k = std::min(n, bytes_.size() - at_);
    if (state_ != 0) {
      state_ = state_ * 6364136223846793005u + 1442695040888963407u;
      k = std::min<size_t>(k, 1 + (state_ >> 58));
    }
    if (k == 0) return 0;
    std::memcpy(data, bytes_.data() + at_, k);
    at_ += k;
    furthest_ = std::max<uint64_t>(furthest_, at_);
    return k;
  }
  bool failed() const override { return false; }
  int64_t length() const override {
    return regular_ ? static_cast<int64_t>(bytes_.size()) : -1;
  }
  bool Seek(uint64_t offset) override {
    if (!regular_) return false;
    at_ = static_cast<size_t>(std::min<uint64_t>(offset, bytes_.size()));
    return true;
  }
  uint64_t furthest() const { return furthest_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
  uint64_t state_;
  bool regular_;
  uint64_t furthest_ = 0;
};

// An input that starts with an 8-byte split seed: false when it is too
// short to hold one.
inline bool TakeSplitSeed(const uint8_t* data, size_t size, uint64_t* seed,
                          std::vector<uint8_t>* bytes) {
  if (size < 8) return false;
  std::memcpy(seed, data, 8);
  bytes->assign(data + 8, data + size);
  return true;
}

}  // namespace tintwell_fuzz

#endif  // TINTWELL_FUZZ_SNAP_FUZZ_INPUT_H_
