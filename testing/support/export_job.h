// One call of an export on made-up input of a given size and selector,
// repeatable: the output buffer is filled with kUnwritten first, so bytes
// a call must leave alone compare too. The host-thread tests run many of
// them at once and compare each with the same call made alone.
#ifndef TINTWELL_TESTING_SUPPORT_EXPORT_JOB_H_
#define TINTWELL_TESTING_SUPPORT_EXPORT_JOB_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/planar_frame.h"

namespace tintwell {
namespace testing {

// Every output byte starts as this.
constexpr uint8_t kUnwritten = 0xA5;

enum class Export {
  kYUV420ToBGR,
  kYUV420ToBGRA,
  kBGRAToYUV420,
  kBGRToBGRA,
  kBGRAToBGR
};

// Repacking copies into a canvas of another size: wider and taller when
// widening, one column narrower when narrowing.
constexpr int kWidenExtraColumns = 3, kWidenExtraRows = 1;

// A negative height decodes bottom-up.
struct ExportSize {
  int width, height;
};

struct ExportJob {
  Export what;
  int width, height, selector;
  PlanarFrame planes;           // input of the decoders
  std::vector<uint8_t> packed;  // input of the encoder and the repacking
  std::vector<uint8_t> expected;

  // Random input from `seed`; planes with padded strides, so rows do not
  // simply follow one another.
  ExportJob(Export what, ExportSize s, int selector, uint32_t seed);

  size_t OutputSize() const;

  // One call into `out` (OutputSize bytes, first set to kUnwritten).
  int32_t Run(std::vector<uint8_t>& out) const;

  // The export, the size and the selector, for messages.
  std::string Name() const;
};

}  // namespace testing
}  // namespace tintwell

#endif  // TINTWELL_TESTING_SUPPORT_EXPORT_JOB_H_
