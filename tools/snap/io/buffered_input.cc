/*
 * Serves reads, lines and skips out of one block of bytes, refilled from the wrapped input when it
 * runs out. The unread bytes lie between at_ and end_, and the wrapped input stands at
 * buffer_start_ + end_. Whatever replaces or bypasses the block therefore has to move
 * buffer_start_ with it, or position() and Seek would go wrong.
 */
#include "io/buffered_input.h"

#include <algorithm>
#include <cstring>

namespace tintwell_tools {
namespace {

constexpr size_t kBufferBytes = size_t{64} << 10;

}  // namespace

BufferedInput::BufferedInput(std::unique_ptr<ByteInput> input, uint64_t offset)
    : input_(std::move(input)), buffer_(kBufferBytes), buffer_start_(offset) {
  name_ = input_->name();
}

bool BufferedInput::Fill() {
  // The old block's length has to be added before end_ is cleared, or position() would fall a
  // block behind.
  buffer_start_ += end_;
  at_ = end_ = 0;
  end_ = input_->Read(buffer_.data(), buffer_.size());
  return end_ > 0;
}

size_t BufferedInput::Read(uint8_t* data, size_t n) {
  if (at_ == end_) {
    // A large read goes straight into the caller's bytes.
    if (n >= buffer_.size()) {
      buffer_start_ += end_;
      at_ = end_ = 0;
      const size_t got = input_->Read(data, n);
      // These bytes never enter the buffer, so the offset moves by the count read while at_ and
      // end_ stay 0.
      buffer_start_ += got;
      return got;
    }
    if (!Fill()) return 0;
  }
  const size_t k = std::min(n, end_ - at_);
  std::memcpy(data, buffer_.data() + at_, k);
  at_ += k;
  return k;
}

bool BufferedInput::Seek(uint64_t offset) {
  // An offset just past the block also counts as inside: at_ then equals end_ and the next read
  // refills from where the input already stands.
  if (offset >= buffer_start_ && offset - buffer_start_ <= end_) {
    at_ = static_cast<size_t>(offset - buffer_start_);
    return true;
  }
  if (!input_->Seek(offset)) return false;
  buffer_start_ = offset;
  at_ = end_ = 0;
  return true;
}

BufferedInput::Line BufferedInput::ReadLine(size_t max, std::string* line) {
  line->clear();
  for (;;) {
    if (at_ == end_ && !Fill()) return line->empty() ? Line::kEnd : Line::kCut;
    const uint8_t* from = buffer_.data() + at_;
    const size_t available = end_ - at_;
    const void* feed = std::memchr(from, '\n', available);
    const size_t taken =
        feed != nullptr ? static_cast<const uint8_t*>(feed) - from : available;
    // A line of exactly `max` bytes still passes. With max 1024 and 1000 bytes held, 30 more
    // before the line feed append 24, and the other 6 stay unread.
    if (line->size() + taken > max) {
      const size_t room = max - line->size();
      line->append(reinterpret_cast<const char*>(from), room);
      at_ += room;
      return Line::kTooLong;
    }
    line->append(reinterpret_cast<const char*>(from), taken);
    at_ += taken;
    if (feed != nullptr) {
      ++at_;
      return Line::kLine;
    }
  }
}

uint64_t BufferedInput::Skip(uint64_t n) {
  const uint64_t in_buffer = std::min<uint64_t>(n, end_ - at_);
  at_ += static_cast<size_t>(in_buffer);
  uint64_t done = in_buffer;
  if (done == n) return n;
  // The target is held to the file's length so that the result counts bytes that exist: at offset
  // 90 of a 100-byte file, Skip(50) returns 10. When the length is unknown or the seek fails, the
  // loop below reads its way forward.
  if (length() >= 0) {
    const uint64_t length = static_cast<uint64_t>(this->length());
    const uint64_t here = position();
    const uint64_t to =
        here + std::min(n - done, length - std::min(here, length));
    if (Seek(to)) return done + (to - here);
  }
  while (done < n && Fill()) {
    const size_t k = static_cast<size_t>(std::min<uint64_t>(n - done, end_));
    at_ = k;
    done += k;
  }
  return done;
}

}  // namespace tintwell_tools
