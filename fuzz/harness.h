// Shared machinery of the fuzz targets: call arguments read from the
// fuzzer's bytes, buffers sized to exactly what a call may touch and fenced
// by unmapped pages, and the checks that compare a buffer with its contents
// before the call.
#ifndef TINTWELL_FUZZ_HARNESS_H_
#define TINTWELL_FUZZ_HARNESS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tintwell_fuzz {

// Frames at or above either side take the banded path.
constexpr int32_t kLargeWidth = 1920;
constexpr int32_t kLargeHeight = 1080;

// Upper bound of any one buffer, so that every run stays quick. Inputs that
// need more are skipped, unless the call must refuse them untouched.
constexpr int64_t kMaxBufferBytes = int64_t{4} << 20;

// Largest frame area a run converts. Frames of ordinary sizes above it are
// shortened, so a row at the banded-path width comes with few rows and a
// frame at the banded-path height is narrow.
constexpr int64_t kMaxPixels = int64_t{1} << 16;

// Shortens `*height` (keeping its sign) so that width * |height| stays
// within kMaxPixels. Extreme sizes are left as they are: calls must refuse
// those, or the input is skipped.
void LimitArea(int32_t width, int32_t* height);

// Reads call arguments from the front of the fuzzer's input. Reads past the
// end give zeros, so every input is a valid argument set.
class ArgReader {
 public:
  ArgReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint8_t Byte();
  uint16_t Word();

  // A width or height: mostly small, sometimes just around `threshold` (the
  // banded-path limit of that side), sometimes zero, negative or extreme.
  int32_t Dimension(int32_t threshold);

  // A row stride for rows of `row_bytes`: mostly exact or padded, sometimes
  // smaller (rows overlap), zero, negative or extreme.
  int32_t Stride(int64_t row_bytes);

  // A colour-matrix selector: mostly 0..3, sometimes out of range.
  int32_t Selector();

  // Index of the one pointer (of `pointer_count`) to pass as null, or -1.
  int NullChoice(int pointer_count);

  const uint8_t* rest() const { return data_ + used_; }
  size_t rest_size() const { return size_ - used_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t used_ = 0;
};

// Content for buffers: the fuzzer's remaining bytes first, then a
// pseudo-random sequence seeded from them.
class ByteSource {
 public:
  ByteSource(const uint8_t* data, size_t size);
  uint8_t Next();

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  uint64_t state_;
};

// Rows of a plane or packed image as a call touches them: row r covers bytes
// [r * stride, r * stride + span). Rows may overlap when stride < span.
struct RowSpans {
  int64_t count;
  int64_t stride;
  int64_t span;

  // Bytes from the first row's start to the end of the furthest row.
  int64_t Extent() const;
  bool Contains(int64_t offset) const;
  // Whether two rows share a byte, so the order of writes decides values.
  bool Overlapping() const { return count > 1 && stride < span; }
};

// A buffer of exactly `size` bytes, mapped on its own pages and placed
// against an unmapped page: reads or writes one byte past its end (or, when
// placed at the start, before its start) fault even in code built without
// sanitizers, such as libyuv's. The rest of the page is poisoned for
// AddressSanitizer. A size of 0 gives a pointer to the fence itself, so any
// access faults.
class ExactBuffer {
 public:
  enum class Placement { kEndAtFence, kStartAtFence };

  ExactBuffer(int64_t size, Placement placement);
  ~ExactBuffer();
  ExactBuffer(const ExactBuffer&) = delete;
  ExactBuffer& operator=(const ExactBuffer&) = delete;

  uint8_t* data() const { return data_; }
  int64_t size() const { return size_; }
  uint8_t before(int64_t offset) const { return before_[offset]; }

  // Fills the buffer and remembers its contents for the checks below.
  void Fill(ByteSource& source);
  bool Unchanged() const;
  // Offset of the first byte outside `written` whose value changed, or -1.
  int64_t FirstChangeOutside(const RowSpans& written) const;

 private:
  uint8_t* mapping_ = nullptr;
  size_t mapping_bytes_ = 0;
  uint8_t* data_ = nullptr;
  int64_t size_;
  std::vector<uint8_t> before_;
};

// Bytes to allocate for a buffer a call touches as `rows`: the extent when
// it is within kMaxBufferBytes; 0 when it is larger and the call must refuse
// without touching anything; -1 when it is larger and the call would run,
// which means the input is skipped.
int64_t BufferBytes(const RowSpans& rows, bool call_runs);

// Placement for buffer number `index`, from a fuzzer-chosen byte.
ExactBuffer::Placement PlacementFrom(uint8_t choice, int index);

// Prints the call when TINTWELL_FUZZ_TRACE is set, to see what inputs mean.
void TraceCall(const char* call);

// Prints the failure and aborts, which libFuzzer records as a crash.
[[noreturn]] void Fail(const char* format, ...)
    __attribute__((format(printf, 1, 2)));

// Checks shared by every target after a call with the expected result.
// `inputs` must be unchanged after any call; `outputs` unchanged after a 0.
void CheckUntouchedOnFailure(const char* call, int32_t result,
                             const std::vector<const ExactBuffer*>& outputs);
void CheckInputsUnchanged(const char* call,
                          const std::vector<const ExactBuffer*>& inputs);
void CheckOnlyRowsWritten(const char* call, const char* name,
                          const ExactBuffer& buffer, const RowSpans& written);

// Checks after a call that should return `expected`: the result itself,
// unchanged inputs, and unchanged outputs when the result is 0.
void CheckResult(const char* call, int32_t result, int32_t expected,
                 const std::vector<const ExactBuffer*>& inputs,
                 const std::vector<const ExactBuffer*>& outputs);

}  // namespace tintwell_fuzz

#endif  // TINTWELL_FUZZ_HARNESS_H_
