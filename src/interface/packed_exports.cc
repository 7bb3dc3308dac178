// The three exports of the packed-pixel utilities: repacking between BGR
// and BGRA, and the BMP writer. They need neither OpenCV nor libyuv.
#include "packed/repack.h"
#include "snapshot/bmp_writer.h"
#include "tintwell.h"

extern "C" {

TINTWELL_API int32_t BGRToBGRA(uint8_t* dst_bgra, int32_t dst_width,
                               int32_t dst_height, const uint8_t* src_bgr,
                               int32_t src_width, int32_t src_height) {
  return tintwell::RepackBGRToBGRA(dst_bgra, dst_width, dst_height, src_bgr,
                                   src_width, src_height);
}

TINTWELL_API int32_t BGRAToBGR(uint8_t* dst_bgr, int32_t dst_width,
                               int32_t dst_height, const uint8_t* src_bgra,
                               int32_t src_width, int32_t src_height) {
  return tintwell::RepackBGRAToBGR(dst_bgr, dst_width, dst_height, src_bgra,
                                   src_width, src_height);
}

TINTWELL_API int32_t SaveARGB32ToBMP(const wchar_t* path, const uint8_t* bgra,
                                     int32_t width, int32_t stride,
                                     int32_t height) {
  return tintwell::WriteBGRAToBMP(path, bgra, width, stride, height);
}

}  // extern "C"
