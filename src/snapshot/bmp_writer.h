// Writes a packed 32-bit frame as an uncompressed BMP file.
#ifndef TINTWELL_SNAPSHOT_BMP_WRITER_H_
#define TINTWELL_SNAPSHOT_BMP_WRITER_H_

#include <cstdint>
#include <cwchar>

namespace tintwell {

int32_t WriteBGRAToBMP(const wchar_t* path, const uint8_t* bgra, int32_t width,
                       int32_t stride, int32_t height);

}  // namespace tintwell

#endif  // TINTWELL_SNAPSHOT_BMP_WRITER_H_
