/*
 * Turns fuzzer input into call arguments and guarded buffers, and aborts the process when a call
 * breaks a rule. An ArgReader consumes bytes from the front, and a ByteSource turns what is left
 * into buffer content. RowSpans works out how far a call may reach, BufferBytes turns that into a
 * size or a decision to skip, and ExactBuffer maps that many bytes between inaccessible pages.
 * Fill must run before the call under test, because the comparisons afterwards use the snapshot it
 * takes.
 */
#include "harness.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tintwell_fuzz {
namespace {

constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(
      std::min<int64_t>(std::max<int64_t>(value, kInt32Min), kInt32Max));
}

size_t PageBytes() {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

}  // namespace

void LimitArea(int32_t width, int32_t* height) {
  constexpr int64_t kOrdinary = 1 << 16;
  // Widened before negating, since the negative of kInt32Min does not fit in 32 bits.
  const int64_t rows = *height < 0 ? -int64_t{*height} : *height;
  if (width <= 0 || rows == 0 || width > kOrdinary || rows > kOrdinary ||
      width * rows <= kMaxPixels) {
    return;
  }
  const int64_t max_rows = std::max<int64_t>(1, kMaxPixels / width);
  // Wraps instead of clamping, so different tall heights still give different row counts. Width
  // 1920 allows 65536 / 1920 = 34 rows, and height 1080 becomes 1 + 1079 % 34 = 26.
  const int64_t cut = 1 + (rows - 1) % max_rows;
  *height = static_cast<int32_t>(*height < 0 ? -cut : cut);
}

// used_ stops at size_, so rest_size() cannot wrap below zero.
uint8_t ArgReader::Byte() { return used_ < size_ ? data_[used_++] : 0; }

uint16_t ArgReader::Word() {
  // Read in its own statement: within one expression the order of the two Byte() calls would be
  // unspecified.
  const uint16_t low = Byte();
  return static_cast<uint16_t>(low | (Byte() << 8));
}

// Takes three bytes whichever case is chosen, so the arguments that follow keep their place in the
// input.
int32_t ArgReader::Dimension(int32_t threshold) {
  // Sizes that overflow a 32-bit pitch (width * 3 or * 4) or a 32-bit
  // magnitude, and the largest that still fit.
  static constexpr int32_t kExtremes[] = {
      kInt32Min,
      kInt32Min + 1,
      kInt32Max,
      kInt32Max / 4,
      kInt32Max / 4 + 1,
      kInt32Max / 3,
      kInt32Max / 3 + 1,
      1 << 30,
      65535,
      65536,
      -1,
  };
  const uint8_t kind = Byte();
  const uint16_t value = Word();
  switch (kind % 16) {
    case 9:
    case 10:
      return value % 300;
    case 11:  // just below, at and above the banded-path limit
      return threshold - 4 + value % 9;
    case 12:  // twice the limit
      return 2 * threshold - 2 + value % 5;
    case 13:
      return -1 - value % 4;
    case 14: {
      const int32_t extreme =
          kExtremes[value % (sizeof(kExtremes) / sizeof(kExtremes[0]))];
      // The -1 entry is a marker for the negated threshold; a plain -1 comes from case 13.
      return extreme == -1 ? -threshold : extreme;
    }
    case 15:
      return static_cast<int16_t>(value);
    default:
      return value % 40;
  }
}

int32_t ArgReader::Stride(int64_t row_bytes) {
  const uint8_t kind = Byte();
  const uint8_t value = Byte();
  // May exceed 32 bits: width kInt32Max at four bytes a pixel is 8589934588, which the clamp below
  // turns into kInt32Max.
  const int64_t row = std::max<int64_t>(row_bytes, 0);
  switch (kind % 8) {
    case 4:
      return ClampToInt32(row + 1 + value % 64);
    case 5:  // shorter than a row: rows overlap
      // The test avoids a remainder by zero. The result is below both row and 256.
      return row > 0 ? ClampToInt32(value % row) : 0;
    case 6:
      return 0;
    case 7: {
      const int64_t extremes[] = {-1,        -row - 1,   kInt32Min,
                                  kInt32Max, row + 4096, 2 * row};
      return ClampToInt32(extremes[value % 6]);
    }
    default:
      return ClampToInt32(row);
  }
}

int32_t ArgReader::Selector() {
  static constexpr int32_t kOutOfRange[] = {-1, 4,   5,         7,
                                            9,  255, kInt32Min, kInt32Max};
  const uint8_t value = Byte();
  // 224 of the 256 byte values give 0 to 3; the other 32 hit each out-of-range entry four times.
  if (value < 224) return value % 4;
  return kOutOfRange[value % 8];
}

int ArgReader::NullChoice(int pointer_count) {
  const uint8_t value = Byte();
  if (value < 240) return -1;
  // With four pointers, 240 picks index 0, 243 index 3 and 244 index 0 again. pointer_count must
  // be positive.
  return (value - 240) % pointer_count;
}

ByteSource::ByteSource(const uint8_t* data, size_t size)
    : data_(data), size_(size), state_(0xcbf29ce484222325u) {
  // Every input byte feeds the seed, so a given input reproduces the same content on each run.
  for (size_t i = 0; i < size; ++i) {
    state_ = (state_ ^ data[i]) * 0x100000001b3u;
  }
  // Zero would stay zero through the shifts and xors in Next(), making every generated byte 0.
  if (state_ == 0) state_ = 1;
}

uint8_t ByteSource::Next() {
  if (pos_ < size_) return data_[pos_++];
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return static_cast<uint8_t>((state_ * 0x2545F4914F6CDD1Du) >> 56);
}

// Expects a stride of zero or more. Three rows of span 4 at stride 10 reach 2 * 10 + 4 = 24 bytes.
int64_t RowSpans::Extent() const {
  if (count <= 0 || span <= 0) return 0;
  // Saturates: extreme sizes only need to compare as too large.
  const int64_t most = std::numeric_limits<int64_t>::max();
  // Divides instead of multiplying, so the test itself cannot overflow.
  if (count > 1 && stride > (most - span) / (count - 1)) return most;
  return (count - 1) * stride + span;
}

bool RowSpans::Contains(int64_t offset) const {
  if (count <= 0 || span <= 0 || offset < 0) return false;
  // Without gaps between rows, one range covers them all. Past this line stride exceeds a positive
  // span, so the division is never by zero.
  if (count == 1 || stride <= span) return offset < Extent();
  const int64_t row = offset / stride;
  return row < count && offset - row * stride < span;
}

// With 4096-byte pages, 100 bytes take one data page and two fences. Placed at the end, data_ lies
// 3996 bytes into the data page and those 3996 bytes become the slack.
ExactBuffer::ExactBuffer(int64_t size, Placement placement) : size_(size) {
  const size_t page = PageBytes();
  const size_t data_pages = (static_cast<size_t>(size) + page - 1) / page;
  mapping_bytes_ = (data_pages + 2) * page;
  // Everything starts inaccessible; only the middle pages are opened below, which leaves the first
  // and last as fences.
  void* mapping = mmap(nullptr, mapping_bytes_, PROT_NONE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) Fail("mmap of %zu bytes failed", mapping_bytes_);
  mapping_ = static_cast<uint8_t*>(mapping);
  uint8_t* const first = mapping_ + page;
  const size_t usable = data_pages * page;
  if (usable > 0 && mprotect(first, usable, PROT_READ | PROT_WRITE) != 0) {
    Fail("mprotect of %zu bytes failed", usable);
  }
  data_ = placement == Placement::kEndAtFence ? first + usable - size : first;
  // The rest of the usable pages is poisoned so that instrumented code is
  // caught there too.
  uint8_t* const slack =
      placement == Placement::kEndAtFence ? first : data_ + size;
  ASAN_POISON_MEMORY_REGION(slack, usable - static_cast<size_t>(size));
}

ExactBuffer::~ExactBuffer() {
  // Poison marks belong to addresses, not to the mapping, so a later mapping at the same place
  // could inherit them if they stayed.
  ASAN_UNPOISON_MEMORY_REGION(mapping_, mapping_bytes_);
  munmap(mapping_, mapping_bytes_);
}

// Buffers filled from one source take consecutive bytes, so the order of Fill calls decides their
// contents.
void ExactBuffer::Fill(ByteSource& source) {
  for (int64_t i = 0; i < size_; ++i) data_[i] = source.Next();
  before_.assign(data_, data_ + size_);
}

bool ExactBuffer::Unchanged() const {
  // Needs an earlier Fill: until then before_ is empty and has nothing to compare with.
  return size_ == 0 || std::memcmp(data_, before_.data(), size_) == 0;
}

int64_t ExactBuffer::FirstChangeOutside(const RowSpans& written) const {
  // Walks the gaps between rows (and the bytes after the last one), the only
  // places a correct call leaves alone.
  auto first_change = [this](int64_t begin, int64_t end) -> int64_t {
    // The rows may describe more than was allocated, as when a call that must refuse gets a buffer
    // of 0 bytes.
    end = std::min(end, size_);
    if (begin >= end ||
        std::memcmp(data_ + begin, before_.data() + begin, end - begin) == 0) {
      return -1;
    }
    while (data_[begin] == before_[begin]) ++begin;
    return begin;
  };
  if (written.count <= 0 || written.span <= 0) return first_change(0, size_);
  if (written.count > 1 && written.stride > written.span) {
    // For three rows of span 4 at stride 10 this checks bytes 4 to 9 and 14 to 19; the last line
    // checks from 24 on.
    for (int64_t r = 0; r + 1 < written.count; ++r) {
      const int64_t at = first_change(r * written.stride + written.span,
                                      (r + 1) * written.stride);
      if (at >= 0) return at;
    }
  }
  return first_change(written.Extent(), size_);
}

// The -1 has to be caught before an ExactBuffer is built, because its constructor converts the
// size to size_t.
int64_t BufferBytes(const RowSpans& rows, bool call_runs) {
  const int64_t extent = rows.Extent();
  if (extent <= kMaxBufferBytes) return extent;
  return call_runs ? -1 : 0;
}

ExactBuffer::Placement PlacementFrom(uint8_t choice, int index) {
  // Bit `index` decides, so choice 2 puts only buffer 1 at the start. An exhausted input reads as
  // 0 and puts every buffer at the end.
  return (choice >> index) & 1 ? ExactBuffer::Placement::kStartAtFence
                               : ExactBuffer::Placement::kEndAtFence;
}

void TraceCall(const char* call) {
  // Looked up once, on the first call.
  static const bool trace = std::getenv("TINTWELL_FUZZ_TRACE") != nullptr;
  if (trace) std::fprintf(stderr, "%s\n", call);
}

void Fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  // Flushed here because abort() need not flush open streams.
  std::fflush(stderr);
  std::abort();
}

void CheckUntouchedOnFailure(const char* call, int32_t result,
                             const std::vector<const ExactBuffer*>& outputs) {
  if (result != 0) return;
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (!outputs[i]->Unchanged()) {
      Fail("%s returned 0 but changed output buffer %zu", call, i);
    }
  }
}

void CheckInputsUnchanged(const char* call,
                          const std::vector<const ExactBuffer*>& inputs) {
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (!inputs[i]->Unchanged()) {
      Fail("%s changed its input buffer %zu", call, i);
    }
  }
}

void CheckOnlyRowsWritten(const char* call, const char* name,
                          const ExactBuffer& buffer, const RowSpans& written) {
  const int64_t offset = buffer.FirstChangeOutside(written);
  if (offset >= 0) {
    Fail("%s changed %s byte %lld, outside the rows it may write", call, name,
         static_cast<long long>(offset));
  }
}

void CheckResult(const char* call, int32_t result, int32_t expected,
                 const std::vector<const ExactBuffer*>& inputs,
                 const std::vector<const ExactBuffer*>& outputs) {
  if (result != expected) {
    Fail("%s returned %d, expected %d", call, result, expected);
  }
  // Past the test above result equals expected, so the outputs are compared only when a refusal
  // was expected.
  CheckInputsUnchanged(call, inputs);
  CheckUntouchedOnFailure(call, result, outputs);
}

}  // namespace tintwell_fuzz
