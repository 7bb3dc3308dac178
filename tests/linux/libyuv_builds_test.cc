// The BGRA decoder gives the same bytes whichever libyuv build it links:
// YUV420ToBGRA (through the libyuv linked into the library) against the
// system's shared libyuv called directly, loaded with dlopen and bound to
// its own definitions, on every (Y, U, V) triple of every colour matrix and
// on odd sizes with padded strides.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <libyuv/convert_argb.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/planar_frame.h"
#include "tintwell.h"

namespace {

using tintwell::testing::PlanarFrame;

struct SystemLibyuv {
  decltype(&libyuv::I420ToARGBMatrix) i420_to_argb_matrix = nullptr;
  const libyuv::YuvConstants* sets[4] = {};  // by colour-matrix selector
  bool ok = false;
};

const SystemLibyuv& System() {
  static const SystemLibyuv lib = [] {
    SystemLibyuv l;
    void* h = dlopen(TINTWELL_SYSTEM_LIBYUV_PATH,
                     RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    if (h == nullptr) return l;
    l.i420_to_argb_matrix = reinterpret_cast<decltype(l.i420_to_argb_matrix)>(
        dlsym(h, "I420ToARGBMatrix"));
    const char* names[4] = {"kYuvH709Constants", "kYuvF709Constants",
                            "kYuvI601Constants", "kYuvJPEGConstants"};
    l.ok = l.i420_to_argb_matrix != nullptr;
    for (int m = 0; m < 4; ++m) {
      l.sets[m] = static_cast<const libyuv::YuvConstants*>(dlsym(h, names[m]));
      l.ok = l.ok && l.sets[m] != nullptr;
    }
    return l;
  }();
  return lib;
}

// Mismatching pixels between the export and the system's libyuv.
long long Mismatches(const PlanarFrame& f, int matrix) {
  const size_t pitch = static_cast<size_t>(f.width) * 4;
  std::vector<uint8_t> got(pitch * f.height, 1), want(pitch * f.height, 2);
  EXPECT_EQ(
      YUV420ToBGRA(got.data(), f.width, f.height, f.y.data(), f.y_stride,
                   f.u.data(), f.uv_stride, f.v.data(), f.uv_stride, matrix),
      1);
  EXPECT_EQ(System().i420_to_argb_matrix(
                f.y.data(), f.y_stride, f.u.data(), f.uv_stride, f.v.data(),
                f.uv_stride, want.data(), f.width * 4, System().sets[matrix],
                f.width, f.height),
            0);
  long long n = 0;
  for (size_t px = 0; px < got.size(); px += 4) {
    if (std::memcmp(&got[px], &want[px], 4) != 0) ++n;
  }
  return n;
}

TEST(LibyuvBuilds, EveryTripleOfEverySetDecodesAsTheSystemsLibyuv) {
  ASSERT_TRUE(System().ok) << "cannot load " << TINTWELL_SYSTEM_LIBYUV_PATH;
  // Chroma column i carries V = i; block row j carries Y = 4j .. 4j+3; one
  // frame per U value.
  PlanarFrame f(512, 128);
  for (int r = 0; r < f.height; ++r) {
    for (int x = 0; x < f.width; ++x) {
      f.y[static_cast<size_t>(r) * f.width + x] =
          static_cast<uint8_t>(4 * (r / 2) + 2 * (r % 2) + x % 2);
    }
  }
  for (int j = 0; j < f.chroma_height; ++j) {
    for (int i = 0; i < f.chroma_width; ++i) f.v[j * f.uv_stride + i] = i;
  }
  for (int matrix = 0; matrix < 4; ++matrix) {
    long long mismatches = 0;
    for (int u = 0; u < 256; ++u) {
      std::fill(f.u.begin(), f.u.end(), static_cast<uint8_t>(u));
      mismatches += Mismatches(f, matrix);
    }
    EXPECT_EQ(mismatches, 0) << "selector " << matrix;
  }
}

TEST(LibyuvBuilds, OddSizesAndPaddedStridesDecodeAsTheSystemsLibyuv) {
  ASSERT_TRUE(System().ok) << "cannot load " << TINTWELL_SYSTEM_LIBYUV_PATH;
  struct Size {
    int width, height, y_stride, uv_stride;
  };
  const Size sizes[] = {{1, 1, 0, 0},    {3, 5, 0, 0},      {33, 7, 40, 20},
                        {63, 9, 0, 0},   {65, 3, 0, 40},    {127, 2, 131, 0},
                        {1919, 9, 0, 0}, {1918, 1078, 0, 0}};
  for (const Size& s : sizes) {
    PlanarFrame f(s.width, s.height, s.y_stride, s.uv_stride);
    f.FillRandom(s.width * 7919 + s.height);
    for (int matrix = 0; matrix < 4; ++matrix) {
      EXPECT_EQ(Mismatches(f, matrix), 0)
          << s.width << "x" << s.height << " selector " << matrix;
    }
  }
}

}  // namespace
