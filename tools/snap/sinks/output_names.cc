/*
 * Finds the format a path's extension names by searching a fixed table from the top, and hands
 * back a pointer to the matching row.
 */
#include "sinks/output_names.h"

#include "io/path_names.h"

namespace tintwell_tools {
namespace {

using F = OutputFormat;

// Rows with only two fields take the defaults of NamedFormat: written is false, yet format still
// reads kYuv420, so test written before using format.
constexpr NamedFormat kNamedFormats[] = {
    {".yuv", "raw 4:2:0 frames", true, F::kYuv420},
    {".y4m", "a y4m stream", true, F::kY4m},
    {".bgra", "raw BGRA frames", true, F::kBgra},
    {".bgr", "raw BGR frames", true, F::kBgr24},
    {".bmp", "a BMP image", true, F::kBmp},
    {".png", "a PNG image", true, F::kPng},
    {".rgb", "raw RGB frames"},
    {".rgba", "raw RGBA frames"},
    {".nv12", "raw NV12 frames"},
    {".nv21", "raw NV21 frames"},
    {".yuyv", "raw YUYV frames"},
    {".uyvy", "raw UYVY frames"},
    {".jpg", "a JPEG image"},
    {".jpeg", "a JPEG image"},
    {".gif", "a GIF image"},
    {".tif", "a TIFF image"},
    {".tiff", "a TIFF image"},
    {".webp", "a WebP image"},
    {".mkv", "a Matroska video"},
    {".webm", "a WebM video"},
    {".mp4", "an MP4 video"},
    {".m4v", "an MP4 video"},
    {".mov", "a QuickTime video"},
    {".avi", "an AVI video"},
    {".ts", "an MPEG transport stream"},
    {".mpg", "an MPEG video"},
    {".mpeg", "an MPEG video"},
    {".flv", "a Flash video"},
    {".wmv", "a Windows Media video"},
    {".h264", "an H.264 stream"},
    {".264", "an H.264 stream"},
    {".h265", "an H.265 stream"},
    {".hevc", "an H.265 stream"},
    {".ivf", "an IVF video"},
};

}  // namespace

const NamedFormat* FormatNamedBy(const std::string& path) {
  const std::string extension = Extension(path);
  for (const NamedFormat& f : kNamedFormats) {
    // An exact comparison: it relies on Extension returning the dot and lower case, as the rows
    // are spelled. The row is static, so the pointer stays valid and the caller must not free it.
    if (extension == f.extension) return &f;
  }
  return nullptr;
}

}  // namespace tintwell_tools
