// AVX-512 repacking kernels (BW, VBMI byte permutes), 64 pixels per step.
// A row's last step (or a row under one step) reads and writes through
// masks that end with the row, so no byte outside it is touched.
#include <cstddef>
#include <cstdint>

#include "image/pixel_layout.h"
#include "packed/repack_rows.h"
#include "primitives/avx512_support.h"

namespace tintwell {
namespace {

using Reg = __m512i;

constexpr ptrdiff_t kStep = 64;

// BGR to BGRA, 16 pixels per register: output byte 4p + c (c < 3) takes
// source byte 3p + c of the 48 (or, with an offset of 16, of bytes 16..63),
// and the alpha bytes keep the 0xFF of the merge source.
struct WidenTables {
  Bytes64 spread, spread_high;
  uint64_t colour;  // bytes of B, G, R: every byte but 4p + 3
};
constexpr WidenTables MakeWidenTables() {
  WidenTables t{};
  for (int i = 0; i < 64; ++i) {
    const int p = i / 4, c = i % 4;
    t.spread.b[i] = static_cast<uint8_t>(c < 3 ? 3 * p + c : 0);
    t.spread_high.b[i] = static_cast<uint8_t>(c < 3 ? 16 + 3 * p + c : 0);
    if (c < 3) t.colour |= uint64_t{1} << i;
  }
  return t;
}
constexpr WidenTables kWiden = MakeWidenTables();

// BGRA to BGR: output register j (bytes 64j .. 64j + 63 of 192) takes
// byte 4p + c of pixel p = (64j + i) / 3, channel c = (64j + i) % 3, from
// source registers j and j + 1 (bytes 64j .. 64j + 127 of 256).
struct NarrowTables {
  Bytes64 pack[3];
};
constexpr NarrowTables MakeNarrowTables() {
  NarrowTables t{};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 64; ++i) {
      const int g = 64 * j + i, p = g / 3, c = g % 3;
      t.pack[j].b[i] = static_cast<uint8_t>(4 * p + c - 64 * j);
    }
  }
  return t;
}
constexpr NarrowTables kNarrow = MakeNarrowTables();

class Widen {
 public:
  // 64 whole pixels: three plain loads, and the fourth from byte 128 so it
  // ends with the step's 192 bytes.
  void Step(const uint8_t* src, uint8_t* dst) const {
    for (ptrdiff_t q = 0; q < 3; ++q) {
      Store(dst + 64 * q, spread_, _mm512_loadu_si512(src + 48 * q));
    }
    Store(dst + 192, spread_high_, _mm512_loadu_si512(src + 128));
  }
  // The first `pixels` (< 64) pixels, 16 at a time through masks.
  void Part(const uint8_t* src, uint8_t* dst, ptrdiff_t pixels) const {
    for (ptrdiff_t x = 0; x < pixels; x += 16) {
      const ptrdiff_t n = pixels - x < 16 ? pixels - x : 16;
      const Reg bgr = _mm512_maskz_loadu_epi8(FirstBits64(3 * n), src + 3 * x);
      _mm512_mask_storeu_epi8(dst + 4 * x, FirstBits64(4 * n),
                              Spread(spread_, bgr));
    }
  }

 private:
  Reg Spread(Reg table, Reg bgr) const {
    return _mm512_mask_permutexvar_epi8(alpha_, colour_, table, bgr);
  }
  void Store(uint8_t* dst, Reg table, Reg bgr) const {
    _mm512_storeu_si512(dst, Spread(table, bgr));
  }

  Reg spread_ = Load(kWiden.spread);
  Reg spread_high_ = Load(kWiden.spread_high);
  Reg alpha_ = _mm512_set1_epi8(static_cast<char>(0xFF));
  __mmask64 colour_ = _cvtu64_mask64(kWiden.colour);
};

class Narrow {
 public:
  void Step(const uint8_t* src, uint8_t* dst) const {
    Reg in[4];
    for (ptrdiff_t q = 0; q < 4; ++q) in[q] = _mm512_loadu_si512(src + 64 * q);
    for (ptrdiff_t j = 0; j < 3; ++j) {
      _mm512_storeu_si512(dst + 64 * j,
                          _mm512_permutex2var_epi8(in[j], pack_[j], in[j + 1]));
    }
  }
  // The first `pixels` (< 64) pixels through masks: loads of 16 pixels, no
  // address formed for a register wholly past the row.
  void Part(const uint8_t* src, uint8_t* dst, ptrdiff_t pixels) const {
    Reg in[4];
    for (ptrdiff_t q = 0; q < 4; ++q) {
      const ptrdiff_t n = pixels - 16 * q;
      in[q] = n <= 0
                  ? _mm512_setzero_si512()
                  : _mm512_maskz_loadu_epi8(FirstBits64(4 * n), src + 64 * q);
    }
    for (ptrdiff_t j = 0; j < 3; ++j) {
      const ptrdiff_t n = 3 * pixels - 64 * j;
      if (n <= 0) break;
      _mm512_mask_storeu_epi8(
          dst + 64 * j, FirstBits64(n),
          _mm512_permutex2var_epi8(in[j], pack_[j], in[j + 1]));
    }
  }

 private:
  Reg pack_[3] = {Load(kNarrow.pack[0]), Load(kNarrow.pack[1]),
                  Load(kNarrow.pack[2])};
};

template <class Kernel>
void WalkRow(const Kernel& kernel, const uint8_t* src,
             ptrdiff_t src_pixel_bytes, uint8_t* dst, ptrdiff_t dst_pixel_bytes,
             ptrdiff_t width) {
  ptrdiff_t x = 0;
  for (; x + kStep <= width; x += kStep) {
    kernel.Step(src + src_pixel_bytes * x, dst + dst_pixel_bytes * x);
  }
  if (x < width) {
    kernel.Part(src + src_pixel_bytes * x, dst + dst_pixel_bytes * x,
                width - x);
  }
}

}  // namespace

void BGRToBGRARow_Avx512(const uint8_t* src_bgr, uint8_t* dst_bgra,
                         ptrdiff_t width) {
  WalkRow(Widen{}, src_bgr, kBgrPixelBytes, dst_bgra, kBgraPixelBytes, width);
}

void BGRAToBGRRow_Avx512(const uint8_t* src_bgra, uint8_t* dst_bgr,
                         ptrdiff_t width) {
  WalkRow(Narrow{}, src_bgra, kBgraPixelBytes, dst_bgr, kBgrPixelBytes, width);
}

}  // namespace tintwell
