/*
 * Tintwell: exact conversions between packed 8-bit BGR/BGRA frames and
 * planar YCbCr 4:2:0, and a BMP snapshot writer.
 *
 * Every function returns 1 on success and 0 when the call was rejected or
 * the conversion could not run; a 0 result means no output byte was written
 * (except a BMP file whose writing failed part-way, see SaveARGB32ToBMP).
 * All buffers belong to the caller and must stay valid for the duration of
 * the call. Calls on distinct buffers may run on several threads at once.
 *
 * Packed images have contiguous rows: the pitch is width * 3 (BGR) or
 * width * 4 (BGRA). Planar 4:2:0 images are three (plane, stride) pairs in
 * the order Y, U (Cb), V (Cr); chroma sample (i, j) covers pixel columns
 * 2i, 2i+1 of rows 2j, 2j+1.
 *
 * Colour matrix selector: 0 BT.709 studio range, 1 BT.709 full range,
 * 2 BT.601 studio range, 3 BT.601 full range. Other values mean BT.601 when
 * decoding to BGRA and BT.709 when encoding.
 */
#ifndef TINTWELL_H_
#define TINTWELL_H_

#include <stdint.h>
#include <wchar.h>

#if defined(_WIN32)
#if defined(TINTWELL_BUILDING)
#define TINTWELL_API __declspec(dllexport)
#elif defined(TINTWELL_STATIC)
#define TINTWELL_API
#else
#define TINTWELL_API __declspec(dllimport)
#endif
#else
#define TINTWELL_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Colour matrix selector values. */
enum {
  TINTWELL_BT709 = 0,
  TINTWELL_BT709_FULL = 1,
  TINTWELL_BT601 = 2,
  TINTWELL_BT601_FULL = 3
};

/* Copies the top-left overlap of a BGR image into a BGRA image, alpha 255. */
TINTWELL_API int32_t BGRToBGRA(uint8_t* dst_bgra, int32_t dst_width,
                               int32_t dst_height, const uint8_t* src_bgr,
                               int32_t src_width, int32_t src_height);

/* Copies the top-left overlap of a BGRA image into a BGR image. */
TINTWELL_API int32_t BGRAToBGR(uint8_t* dst_bgr, int32_t dst_width,
                               int32_t dst_height, const uint8_t* src_bgra,
                               int32_t src_width, int32_t src_height);

/* Writes a BGRA frame (top row first, caller stride) as a 32-bit BMP file.
 * Returns 0 and creates nothing for a null or unopenable path, null pixels
 * with rows to write, a negative size, or a file that would pass 2^31 - 1
 * bytes. Returns 0 when a write or the close fails; the incomplete file is
 * left in place. */
TINTWELL_API int32_t SaveARGB32ToBMP(const wchar_t* path, const uint8_t* bgra,
                                     int32_t width, int32_t stride,
                                     int32_t height);

/* Decodes studio-range BT.601 4:2:0 into BGR (pitch width * 3). */
TINTWELL_API int32_t YUV420ToBGR(uint8_t* dst_bgr, int32_t width,
                                 int32_t height, const uint8_t* y,
                                 int32_t y_stride, const uint8_t* u,
                                 int32_t u_stride, const uint8_t* v,
                                 int32_t v_stride);

/* Decodes 4:2:0 into BGRA (pitch width * 4) with the chosen colour matrix. */
TINTWELL_API int32_t YUV420ToBGRA(uint8_t* dst_bgra, int32_t width,
                                  int32_t height, const uint8_t* y,
                                  int32_t y_stride, const uint8_t* u,
                                  int32_t u_stride, const uint8_t* v,
                                  int32_t v_stride, int32_t color_matrix);

/* Encodes BGRA (pitch width * 4) into 4:2:0 with the chosen colour matrix. */
TINTWELL_API int32_t BGRAToYUV420(uint8_t* y, int32_t y_stride, uint8_t* u,
                                  int32_t u_stride, uint8_t* v,
                                  int32_t v_stride, const uint8_t* src_bgra,
                                  int32_t width, int32_t height,
                                  int32_t color_matrix);

#ifdef __cplusplus
}
#endif

#endif /* TINTWELL_H_ */
