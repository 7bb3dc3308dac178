/*
 * Checks a BMP's headers in three steps, each building on the last: the shared header fields, the
 * place of each channel in a pixel, then the place of the rows in the file. The resulting
 * BmpHeader drives RowToBgra for a seekable input, a stream and a file in memory alike.
 * ReadBmpHeader has to run before ReadBmpPixels on the same input, because a stream is not
 * rewound: the first bytes it gave are kept in the header and used up before more is read.
 */
#include "formats/bmp_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tintwell_tools {
namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;  // BITMAPINFOHEADER
// A V3 header (56 bytes) or longer holds an alpha mask.
constexpr uint32_t kInfoHeaderWithAlpha = kInfoHeaderBytes + 16;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;
constexpr uint32_t kCompressionAlphaBitFields = 6;

uint32_t Le32(const uint8_t* p) {
  // Each byte is widened to unsigned before its shift: as a plain int, a top byte of 0x80 or more
  // would run into the sign bit.
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
         uint32_t{p[3]} << 24;
}
uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
int32_t LeSigned32(const uint8_t* p) {
  const uint32_t u = Le32(p);
  // Values above INT32_MAX go by way of their complement, which fits an int32_t: 0xFFFFFFFE has
  // complement 1 and gives -1 - 1 = -2, and 0x80000000 gives INT32_MIN without overflow.
  return u <= INT32_MAX ? static_cast<int32_t>(u)
                        : -static_cast<int32_t>(~u) - 1;
}

// Byte position (0..3) of an 8-bit channel mask, or -1 if the mask is not
// one whole byte.
int MaskByte(uint32_t mask) {
  for (int b = 0; b < 4; ++b) {
    // 0x00FF0000 gives 2; an empty mask or one such as 0x0000F800 matches no byte.
    if (mask == uint32_t{0xFF} << (8 * b)) return b;
  }
  return -1;
}

void RowToBgra(const BmpHeader& h, const uint8_t* src, uint8_t* dst) {
  for (int c = 0; c < h.width; ++c) {
    const uint8_t* s = src + static_cast<size_t>(c) * h.bytes_per_pixel;
    uint8_t* d = dst + static_cast<size_t>(c) * 4;
    for (int k = 0; k < 3; ++k) d[k] = s[h.byte_of[k]];
    d[3] = h.has_alpha ? s[h.byte_of[3]] : 255;
  }
}

// What the file and info headers say, before the channels are placed.
struct InfoHeader {
  uint32_t data_offset = 0;
  uint32_t info_bytes = 0;
  int32_t width = 0;
  int64_t height = 0;  // the number of rows
  bool top_down = false;
  uint16_t bits = 0;
  uint32_t compression = 0;
  uint64_t headers_end = 0;  // where the headers (and masks) end
};

// The file header and the fields of the info header every kind shares.
bool ParseInfoHeader(const uint8_t* f, size_t head_bytes, uint64_t file_bytes,
                     int max_side, InfoHeader* info, std::string* error) {
  // These 54 bytes cover every fixed offset read below, and keep file_bytes - kFileHeaderBytes
  // from wrapping as long as head_bytes is no larger than file_bytes.
  if (head_bytes < kFileHeaderBytes + kInfoHeaderBytes || f[0] != 'B' ||
      f[1] != 'M') {
    *error = "not a BMP file";
    return false;
  }
  info->data_offset = Le32(f + 10);
  info->info_bytes = Le32(f + 14);
  if (info->info_bytes < kInfoHeaderBytes ||
      info->info_bytes > file_bytes - kFileHeaderBytes) {
    *error =
        "BMP header of an unsupported kind (only Windows BMP headers of "
        "40 bytes or more)";
    return false;
  }
  const uint8_t* p = f + kFileHeaderBytes;
  info->width = LeSigned32(p + 4);
  const int32_t signed_height = LeSigned32(p + 8);
  const uint16_t planes = Le16(p + 12);
  info->bits = Le16(p + 14);
  info->compression = Le32(p + 16);
  if (info->bits != 24 && info->bits != 32) {
    *error = "BMP with " + std::to_string(info->bits) +
             " bits per pixel; only 24 and 32 are supported";
    return false;
  }
  if (planes != 1) {
    *error = "BMP with " + std::to_string(planes) + " planes";
    return false;
  }
  // A negative height stores rows top-down.
  info->top_down = signed_height < 0;
  // Widened before the sign is turned, since -2147483648 has no positive int32_t; the side check
  // below then refuses it.
  info->height = info->top_down ? -int64_t{signed_height} : signed_height;
  if (info->width < 1 || info->height < 1 || info->width > max_side ||
      info->height > max_side) {
    *error = "BMP of " + std::to_string(info->width) + "x" +
             std::to_string(info->height) + " pixels; each side must be 1.." +
             std::to_string(max_side);
    return false;
  }
  info->headers_end = kFileHeaderBytes + info->info_bytes;
  return true;
}

// Where B, G, R and A sit in a stored pixel: in order, or where the
// bit-field masks put them.
bool ParseChannels(const uint8_t* f, size_t head_bytes, InfoHeader* info,
                   BmpHeader* h, std::string* error) {
  const uint32_t compression = info->compression;
  // The defaults of BmpHeader stand: B, G, R in bytes 0 to 2 and no alpha, so the fourth byte of a
  // 32-bit pixel is ignored and alpha becomes 255.
  if (compression == kCompressionNone) return true;
  if (compression != kCompressionBitFields &&
      compression != kCompressionAlphaBitFields) {
    *error = "compressed BMP (compression " + std::to_string(compression) +
             "); only uncompressed files are supported";
    return false;
  }
  if (info->bits != 32) {
    *error = "BMP with bit-field masks on 24-bit pixels";
    return false;
  }
  // The masks follow a 40-byte header, or sit inside a longer one.
  const size_t masks_at = kFileHeaderBytes + kInfoHeaderBytes;
  const bool with_alpha = compression == kCompressionAlphaBitFields ||
                          info->info_bytes >= kInfoHeaderWithAlpha;
  const size_t mask_count = with_alpha ? 4 : 3;
  // With alpha 54 + 16 = 70 bytes are needed, exactly kBmpHeadBytes; without it, 66.
  if (head_bytes < masks_at + 4 * mask_count) {
    *error = "BMP truncated in its colour masks";
    return false;
  }
  // Masks after a 40-byte header push the earliest pixel offset from 54 to 66 or 70; masks inside
  // a longer header are already counted in info_bytes.
  if (info->info_bytes == kInfoHeaderBytes) {
    info->headers_end += 4 * mask_count;
  }
  const uint32_t red = Le32(f + masks_at);
  const uint32_t green = Le32(f + masks_at + 4);
  const uint32_t blue = Le32(f + masks_at + 8);
  const uint32_t alpha = with_alpha ? Le32(f + masks_at + 12) : 0;
  h->byte_of[0] = MaskByte(blue);
  h->byte_of[1] = MaskByte(green);
  h->byte_of[2] = MaskByte(red);
  // -2 marks a missing alpha mask, apart from the -1 of a malformed one; it also differs from
  // every valid byte, so the distinctness check below passes. Red 0x00FF0000, green 0x0000FF00,
  // blue 0x000000FF and alpha 0 give byte_of = 0, 1, 2, -2.
  h->byte_of[3] = alpha != 0 ? MaskByte(alpha) : -2;
  h->has_alpha = alpha != 0;
  bool distinct = true;
  for (int a = 0; a < 4; ++a) {
    for (int b = a + 1; b < 4; ++b) {
      distinct = distinct && h->byte_of[a] != h->byte_of[b];
    }
  }
  if (h->byte_of[0] < 0 || h->byte_of[1] < 0 || h->byte_of[2] < 0 ||
      h->byte_of[3] == -1 || !distinct) {
    *error = "BMP with colour masks other than one byte per channel";
    return false;
  }
  if (!h->has_alpha) h->byte_of[3] = 0;
  return true;
}

// The rows: after the headers, padded to 4 bytes, all inside the file.
bool PlacePixels(const InfoHeader& info, uint64_t file_bytes, BmpHeader* h,
                 std::string* error) {
  if (info.data_offset < info.headers_end) {
    *error = "BMP pixel data offset " + std::to_string(info.data_offset) +
             " points inside its headers, which end at byte " +
             std::to_string(info.headers_end);
    return false;
  }
  h->bytes_per_pixel = info.bits / 8;
  // Rounds up to a multiple of 4: 3 pixels of 24 bits take 9 bytes, stored as (9 + 3) / 4 * 4 =
  // 12.
  h->row_bytes =
      (static_cast<size_t>(info.width) * h->bytes_per_pixel + 3) / 4 * 4;
  const uint64_t pixel_bytes = uint64_t{h->row_bytes} * uint64_t(info.height);
  // The offset is compared first so that the subtraction cannot wrap. A stream comes with
  // UINT64_MAX as its size, so a cut in it is noticed only when its rows are read.
  if (info.data_offset > file_bytes ||
      file_bytes - info.data_offset < pixel_bytes) {
    *error = "BMP truncated: " + std::to_string(file_bytes) +
             " bytes hold fewer than the " + std::to_string(info.height) +
             " rows its header announces";
    return false;
  }
  h->width = info.width;
  h->height = static_cast<int>(info.height);
  h->top_down = info.top_down;
  h->data_offset = info.data_offset;
  return true;
}

}  // namespace

bool ParseBmpHeader(const uint8_t* f, size_t head_bytes, uint64_t file_bytes,
                    int max_side, BmpHeader* header, std::string* error) {
  // Parsing into locals leaves *header untouched on failure. ParseChannels has to come before
  // PlacePixels because it may move headers_end past the masks.
  InfoHeader info;
  BmpHeader h;
  if (!ParseInfoHeader(f, head_bytes, file_bytes, max_side, &info, error) ||
      !ParseChannels(f, head_bytes, &info, &h, error) ||
      !PlacePixels(info, file_bytes, &h, error)) {
    return false;
  }
  *header = h;
  return true;
}

bool ReadBmpHeader(ByteInput& input, int max_side, BmpHeader* header,
                   std::string* error) {
  uint8_t head[kBmpHeadBytes];
  // Fewer than kBmpHeadBytes is no error by itself: a 1x1 24-bit file can be just 54 + 4 = 58
  // bytes long.
  const size_t got = ReadFully(input, head, sizeof head);
  if (input.failed()) {
    *error = "cannot read " + input.name();
    return false;
  }
  // A stream's length is found as it is read.
  const uint64_t file_bytes =
      input.length() >= 0 ? static_cast<uint64_t>(input.length()) : UINT64_MAX;
  if (!ParseBmpHeader(head, got, file_bytes, max_side, header, error)) {
    *error = input.name() + ": " + *error;
    return false;
  }
  // Has to follow ParseBmpHeader, which overwrites the whole header and would clear these bytes.
  std::memcpy(header->head, head, got);
  header->head_read = got;
  return true;
}

namespace {

// A stream's pixels, read on from the end of its headers.
bool ReadStreamPixels(ByteInput& input, const BmpHeader& header,
                      std::vector<uint8_t>* bgra, std::string* error) {
  const auto cut = [&] {
    *error = "cannot read " + input.name() +
             (input.failed() ? "" : ": it ends before its last row");
    return false;
  };
  // Pixels among the bytes read with the headers come first.
  size_t from_head = 0;
  if (header.data_offset < header.head_read) {
    // With pixels at 54 and 70 bytes read, 16 pixel bytes are already here.
    from_head = header.head_read - static_cast<size_t>(header.data_offset);
  } else {
    const uint64_t gap = header.data_offset - header.head_read;
    if (DiscardBytes(input, gap) != gap) return cut();
  }
  const uint8_t* head_pixels = header.head + header.head_read - from_head;
  const size_t out_row = static_cast<size_t>(header.width) * 4;
  std::vector<uint8_t> stored(header.row_bytes);
  for (int r = 0; r < header.height; ++r) {
    // Those bytes may span several rows: with 12-byte rows, 16 of them fill the first row and 4
    // bytes of the second, whose other 8 come from the input.
    const size_t early = std::min(from_head, stored.size());
    std::memcpy(stored.data(), head_pixels, early);
    head_pixels += early;
    from_head -= early;
    const size_t rest = stored.size() - early;
    if (ReadFully(input, stored.data() + early, rest) != rest) return cut();
    // Grown only after a row has arrived, so a header announcing a huge image does not claim
    // memory the stream never fills; data() is fetched again because resize may move the buffer.
    bgra->resize((static_cast<size_t>(r) + 1) * out_row);
    RowToBgra(header, stored.data(), bgra->data() + r * out_row);
  }
  // The rows arrived bottom row first, unless the file stores them top-down.
  for (int r = 0; !header.top_down && r < header.height / 2; ++r) {
    // The middle row of an odd height stays put: 5 rows swap 0 with 4 and 1 with 3.
    uint8_t* a = bgra->data() + r * out_row;
    std::swap_ranges(a, a + out_row,
                     bgra->data() + (header.height - 1 - r) * out_row);
  }
  return true;
}

}  // namespace

bool ReadBmpPixels(ByteInput& input, const BmpHeader& header,
                   std::vector<uint8_t>* bgra, std::string* error) {
  if (input.length() < 0) return ReadStreamPixels(input, header, bgra, error);
  if (!input.Seek(header.data_offset)) {
    *error = "cannot seek in " + input.name();
    return false;
  }
  const size_t out_row = static_cast<size_t>(header.width) * 4;
  // The whole frame can be sized at once, as the header was checked against the input's length.
  bgra->resize(out_row * static_cast<size_t>(header.height));
  std::vector<uint8_t> stored(header.row_bytes);
  for (int r = 0; r < header.height; ++r) {
    if (ReadFully(input, stored.data(), stored.size()) != stored.size()) {
      *error = "cannot read " + input.name() +
               (input.failed() ? "" : ": it was cut short while it was read");
      return false;
    }
    const int row = header.top_down ? r : header.height - 1 - r;
    RowToBgra(header, stored.data(), bgra->data() + row * out_row);
  }
  return true;
}

bool ParseBmp(const std::vector<uint8_t>& file, int max_side, BmpImage* image,
              std::string* error) {
  BmpHeader h;
  if (!ParseBmpHeader(file.data(), std::min(file.size(), kBmpHeadBytes),
                      file.size(), max_side, &h, error)) {
    return false;
  }
  const size_t out_row = static_cast<size_t>(h.width) * 4;
  image->width = h.width;
  image->height = h.height;
  image->bgra.resize(out_row * static_cast<size_t>(h.height));
  // PlacePixels has already shown that these rows lie inside the file, so the loop does no bounds
  // checks.
  for (int r = 0; r < h.height; ++r) {
    const int row = h.top_down ? r : h.height - 1 - r;
    RowToBgra(h, file.data() + h.data_offset + r * h.row_bytes,
              image->bgra.data() + row * out_row);
  }
  return true;
}

}  // namespace tintwell_tools
