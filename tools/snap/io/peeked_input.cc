/*
 * Hands out the bytes already taken from the front of an input, then passes reads on to the input
 * itself.
 */
#include "io/peeked_input.h"

#include <algorithm>
#include <cstring>

namespace tintwell_tools {

PeekedInput::PeekedInput(std::unique_ptr<ByteInput> input,
                         std::vector<uint8_t> peeked)
    : input_(std::move(input)), peeked_(std::move(peeked)) {
  name_ = input_->name();
}

size_t PeekedInput::Read(uint8_t* data, size_t n) {
  if (at_ < peeked_.size()) {
    // Stops at the end of the peeked bytes instead of topping up from the input, since Read may
    // return fewer than asked.
    const size_t k = std::min(n, peeked_.size() - at_);
    std::memcpy(data, peeked_.data() + at_, k);
    at_ += k;
    return k;
  }
  return input_->Read(data, n);
}

bool PeekedInput::Seek(uint64_t offset) {
  // After a seek the input itself supplies the bytes, even at offsets among the peeked ones.
  at_ = peeked_.size();
  return input_->Seek(offset);
}

std::vector<uint8_t> Peek(std::unique_ptr<ByteInput>* input, size_t n) {
  std::vector<uint8_t> head(n);
  // Cut to the count read, so a short input leaves no zero padding to be read back as data.
  head.resize(ReadFully(**input, head.data(), n));
  *input = std::make_unique<PeekedInput>(std::move(*input), head);
  return head;
}

}  // namespace tintwell_tools
