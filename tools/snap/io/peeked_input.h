// An input with bytes already read from it put back in front, for formats
// told apart by their first bytes.
#ifndef TINTWELL_TOOLS_SNAP_IO_PEEKED_INPUT_H_
#define TINTWELL_TOOLS_SNAP_IO_PEEKED_INPUT_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/input_file.h"

namespace tintwell_tools {

class PeekedInput : public ByteInput {
 public:
  PeekedInput(std::unique_ptr<ByteInput> input, std::vector<uint8_t> peeked);

  size_t Read(uint8_t* data, size_t n) override;
  bool failed() const override { return input_->failed(); }
  std::string failure() const override { return input_->failure(); }
  int64_t length() const override { return input_->length(); }
  bool Seek(uint64_t offset) override;

 private:
  std::unique_ptr<ByteInput> input_;
  std::vector<uint8_t> peeked_;
  size_t at_ = 0;
};

// Reads up to n first bytes of `input` and puts them back: `*input` becomes
// a PeekedInput that starts with them.
std::vector<uint8_t> Peek(std::unique_ptr<ByteInput>* input, size_t n);

}  // namespace tintwell_tools

#endif  // TINTWELL_TOOLS_SNAP_IO_PEEKED_INPUT_H_
