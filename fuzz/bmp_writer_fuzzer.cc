// SaveARGB32ToBMP under hostile arguments and paths. Files go to a private
// temporary directory and are read back: every header field, and the pixel
// rows bottom-up. A 0 result must leave no file behind; the pixel buffer
// holds exactly the frame's rows, whatever the stride.
//
// Input: path kind (1), name length and five name characters (6), long
// path length (1), width, height (3 bytes each), stride (2), null choice
// (pixels), buffer placement bits, then pixel bytes.
#include <limits.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "harness.h"
#include "tintwell.h"

using namespace tintwell_fuzz;
namespace fs = std::filesystem;

namespace {

fs::path g_directory;

enum class PathKind {
  kInDirectory,
  kLongPath,
  kNull,
  kMissingDirectory,
  kDeviceFull
};

PathKind KindFrom(uint8_t value) {
  switch (value % 8) {
    case 4:
      return PathKind::kLongPath;
    case 5:
      return PathKind::kNull;
    case 6:
      return PathKind::kMissingDirectory;
    case 7:
      return PathKind::kDeviceFull;
    default:
      return PathKind::kInDirectory;
  }
}

// File-name characters: ASCII, and code points that take two, three and
// four bytes in UTF-8.
constexpr wchar_t kNameChars[] =
    L"abcdefghijklmnopqrstuvwxyz0123456789_- .\u00e9\u03a9\u65e5\U0001F600";
constexpr int kValidNameChars = sizeof(kNameChars) / sizeof(wchar_t) - 1;
// Values no UTF-8 name can carry: a lone surrogate, one past the last code
// point, and a negative wchar_t.
constexpr wchar_t kInvalidNameChars[] = {static_cast<wchar_t>(0xD800),
                                         static_cast<wchar_t>(0x110000),
                                         static_cast<wchar_t>(-1)};

#if defined(PATH_MAX)
constexpr int64_t kPathLimit = PATH_MAX;
#else
constexpr int64_t kPathLimit = 4096;
#endif

std::string Utf8(const std::wstring& text) {
  std::string out;
  for (wchar_t ch : text) {
    const uint32_t c = static_cast<uint32_t>(ch);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::wstring Wide(const std::string& ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

uint32_t ReadLE(const std::vector<uint8_t>& file, size_t offset, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | file[offset + i];
  return value;
}

std::vector<fs::path> DirectoryEntries() {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(g_directory)) {
    entries.push_back(entry.path());
  }
  return entries;
}

void EmptyDirectory() {
  for (const fs::path& entry : DirectoryEntries()) fs::remove_all(entry);
}

void RemoveDirectory() { fs::remove_all(g_directory); }

void CheckFile(const char* call, const fs::path& path, const uint8_t* pixels,
               int32_t width, int32_t stride, int32_t height) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  const int64_t row_bytes = int64_t{width} * 4;
  const int64_t image_bytes = row_bytes * height;
  if (static_cast<int64_t>(file.size()) != 54 + image_bytes) {
    Fail("%s wrote %zu bytes, expected %lld", call, file.size(),
         static_cast<long long>(54 + image_bytes));
  }
  struct Field {
    size_t offset;
    int bytes;
    uint32_t value;
    const char* name;
  };
  const Field fields[] = {
      {0, 2, 0x4D42, "signature"},
      {2, 4, static_cast<uint32_t>(54 + image_bytes), "file size"},
      {6, 4, 0, "reserved"},
      {10, 4, 54, "pixel offset"},
      {14, 4, 40, "info header size"},
      {18, 4, static_cast<uint32_t>(width), "width"},
      {22, 4, static_cast<uint32_t>(height), "height"},
      {26, 2, 1, "planes"},
      {28, 2, 32, "bits per pixel"},
      {30, 4, 0, "compression"},
      {34, 4, static_cast<uint32_t>(image_bytes), "image size"},
      {38, 4, 0, "horizontal resolution"},
      {42, 4, 0, "vertical resolution"},
      {46, 4, 0, "colours used"},
      {50, 4, 0, "important colours"},
  };
  for (const Field& f : fields) {
    const uint32_t got = ReadLE(file, f.offset, f.bytes);
    if (got != f.value) {
      Fail("%s: header %s is %u, expected %u", call, f.name, got, f.value);
    }
  }
  for (int64_t i = 0; i < height && row_bytes > 0; ++i) {
    const uint8_t* row = pixels + (height - 1 - i) * int64_t{stride};
    const uint8_t* stored = file.data() + 54 + i * row_bytes;
    for (int64_t b = 0; b < row_bytes; ++b) {
      if (stored[b] != row[b]) {
        Fail("%s: file row %lld byte %lld is %d, frame row has %d", call,
             static_cast<long long>(i), static_cast<long long>(b), stored[b],
             row[b]);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/tintwell-bmp-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp %s", pattern.c_str());
  g_directory = pattern;
  std::atexit(RemoveDirectory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ArgReader args(data, size);
  PathKind kind = KindFrom(args.Byte());
  const int name_length = args.Byte() % 6;
  std::wstring chars;
  bool name_valid = true;
  for (int i = 0; i < 5; ++i) {
    const int pick = args.Byte() % (kValidNameChars + 3);
    if (i >= name_length) continue;
    if (pick < kValidNameChars) {
      chars += kNameChars[pick];
    } else {
      chars += kInvalidNameChars[pick - kValidNameChars];
      name_valid = false;
    }
  }
  const std::wstring name = L"f" + chars + L".bmp";
  // Long paths end within a few bytes of the path limit, so that a
  // multi-byte character can straddle it.
  const int64_t long_path_bytes = kPathLimit - 8 + args.Byte() % 16;
  const int32_t width = args.Dimension(kLargeWidth);
  int32_t height = args.Dimension(kLargeHeight);
  LimitArea(width, &height);
  const int32_t stride = args.Stride(width > 0 ? int64_t{width} * 4 : 0);
  const bool null_pixels = args.NullChoice(1) == 0;
  const uint8_t placement = args.Byte();

  if (kind == PathKind::kDeviceFull && access("/dev/full", W_OK) != 0) {
    kind = PathKind::kInDirectory;
  }
  const fs::path missing = g_directory / "missing";
  std::wstring path;
  switch (kind) {
    case PathKind::kInDirectory:
      path = Wide(g_directory.string()) + L"/" + name;
      break;
    case PathKind::kMissingDirectory:
      path = Wide(missing.string()) + L"/" + name;
      break;
    case PathKind::kLongPath: {
      // Directories named after the characters, which do not exist (or,
      // for dots only, climb to a directory): nothing can be created.
      const std::wstring segment = (chars.empty() ? L"d" : chars) + L"/";
      path = Wide(g_directory.string()) + L"/";
      int64_t bytes = static_cast<int64_t>(Utf8(path).size());
      for (size_t i = 0; bytes < long_path_bytes; ++i) {
        const wchar_t ch = segment[i % segment.size()];
        path += ch;
        bytes += static_cast<int64_t>(Utf8(std::wstring(1, ch)).size());
      }
      break;
    }
    case PathKind::kDeviceFull:
      path = L"/dev/full";
      break;
    case PathKind::kNull:
      break;
  }

  const bool has_rows = width > 0 && height > 0;
  // Both sizes of the header are 32-bit fields: width * height * 4 and 54
  // more for the file.
  const int64_t kFieldLimit = std::numeric_limits<uint32_t>::max();
  const bool header_fits =
      width >= 0 && height >= 0 &&
      (width == 0 || height <= (kFieldLimit - 54) / 4 / width);
  const int64_t image_bytes = header_fits ? int64_t{width} * height * 4 : 0;
  const bool valid =
      kind != PathKind::kNull && header_fits && !(null_pixels && has_rows);
  // Open questions the target leaves to the library, checked for soundness
  // only: a null pixel pointer with rows of no bytes, and a negative stride.
  const bool writes_file = valid && kind == PathKind::kInDirectory;
  const bool either = (null_pixels && width == 0 && height > 0) ||
                      (stride < 0 && has_rows && valid) ||
                      (writes_file && !name_valid);
  const int32_t expected = writes_file ? 1 : 0;
  if (writes_file && 54 + image_bytes > kMaxBufferBytes) return 0;

  // The frame's rows lie at pixels + r * stride, below the pointer when the
  // stride is negative.
  const int64_t step = stride < 0 ? -int64_t{stride} : stride;
  const RowSpans frame_rows{has_rows ? height : 0, step, int64_t{width} * 4};
  const int64_t frame_bytes = BufferBytes(frame_rows, valid);
  if (frame_bytes < 0) return 0;
  ByteSource source(args.rest(), args.rest_size());
  ExactBuffer frame(frame_bytes, PlacementFrom(placement, 0));
  frame.Fill(source);
  const uint8_t* pixels =
      frame.data() + (stride < 0 && has_rows ? (height - 1) * step : 0);

  char call[300];
  std::snprintf(call, sizeof(call), "SaveARGB32ToBMP(%s, pixels%s, %d, %d, %d)",
                kind == PathKind::kNull ? "null" : Utf8(path).c_str(),
                null_pixels ? "=null" : "", width, stride, height);
  TraceCall(call);
  const int32_t result =
      SaveARGB32ToBMP(kind == PathKind::kNull ? nullptr : path.c_str(),
                      null_pixels ? nullptr : pixels, width, stride, height);

  if (result != expected && !(either && (result == 0 || writes_file))) {
    Fail("%s returned %d, expected %d", call, result, expected);
  }
  CheckInputsUnchanged(call, {&frame});
  std::vector<fs::path> entries = DirectoryEntries();
  if (result == 0) {
    if (!entries.empty()) {
      Fail("%s returned 0 but left %s behind", call,
           entries.front().filename().c_str());
    }
    return 0;
  }
  // A name with no UTF-8 form may be stored under any name.
  const fs::path expected_file = g_directory / Utf8(name);
  if (entries.size() != 1 || (name_valid && entries.front() != expected_file)) {
    Fail("%s returned 1 but %s is not the only file written", call,
         expected_file.c_str());
  }
  CheckFile(call, entries.front(), null_pixels ? nullptr : pixels, width,
            stride, height);
  EmptyDirectory();
  return 0;
}
