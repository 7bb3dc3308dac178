/* A host built the way an MSVC or clang-cl project builds one: compiled for
 * the MSVC ABI with the public header, linked by lld-link against
 * tintwell.lib, and loading tintwell.dll through its import table. It has
 * no C runtime, so that no Windows SDK is needed: its entry point is
 * HostMain, and it calls KERNEL32 alone, through the few declarations below.
 *
 * Calls each of the six exports once on a small frame whose bytes are known
 * from the formulas, with sizes and strides chosen so that arguments passed
 * in the wrong place give other bytes. Prints one line per export and exits
 * 0 when every export returned 1 and wrote exactly the expected bytes, 1
 * otherwise. */
#include <stdint.h>
#include <tintwell.h>

/* KERNEL32, as declared by the SDK; x64 has a single calling convention. */
typedef void* HANDLE;
typedef unsigned long DWORD;
#define STD_OUTPUT_HANDLE ((DWORD)-11)
#define GENERIC_READ 0x80000000ul
#define OPEN_EXISTING 3ul
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
__declspec(dllimport) HANDLE GetStdHandle(DWORD which);
__declspec(dllimport) int WriteFile(HANDLE file, const void* data, DWORD size,
                                    DWORD* written, void* overlapped);
__declspec(dllimport) HANDLE
    CreateFileW(const wchar_t* name, DWORD access, DWORD share, void* security,
                DWORD disposition, DWORD flags, HANDLE template_file);
__declspec(dllimport) int ReadFile(HANDLE file, void* data, DWORD size,
                                   DWORD* read, void* overlapped);
__declspec(dllimport) int CloseHandle(HANDLE file);
__declspec(dllimport) int DeleteFileW(const wchar_t* name);
__declspec(dllimport) __declspec(noreturn) void ExitProcess(unsigned code);

static void Print(const char* text) {
  DWORD length = 0, written = 0;
  while (text[length] != 0) ++length;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, length, &written, 0);
}

/* Stores through a volatile pointer, so that the compiler makes no call to
 * a memset of a C runtime this program does not have. */
static void Fill(volatile uint8_t* bytes, int count, uint8_t value) {
  for (int i = 0; i < count; ++i) bytes[i] = value;
}

static int Same(const uint8_t* have, const uint8_t* want, int count) {
  for (int i = 0; i < count; ++i) {
    if (have[i] != want[i]) return 0;
  }
  return 1;
}

static int failures = 0;

/* Called once the export has returned: C leaves the order in which a
 * call's arguments are evaluated open. */
static void Report(const char* name, int32_t result, int bytes_ok) {
  const int ok = result == 1 && bytes_ok;
  Print(name);
  Print(ok ? ": returned 1, bytes as expected\n"
           : (result == 1 ? ": returned 1, wrong bytes\n"
                          : ": did not return 1\n"));
  if (!ok) ++failures;
}

enum { kUntouched = 0xEE };

/* A 3x2 BGR source into a 2x3 BGRA canvas: the 2x2 overlap gets the source
 * bytes and alpha 255, the canvas's third row keeps its bytes. Then the
 * canvas's first row back into a 3x1 BGR image: two pixels copied, the third
 * kept. */
static void Repack(void) {
  static const uint8_t bgr[2 * 9] = {1,  2,  3,  4,  5,  6,  7,  8,  9,
                                     11, 12, 13, 14, 15, 16, 17, 18, 19};
  static const uint8_t want_bgra[3 * 8] = {
      1,          2,          3,          255,        4,          5,
      6,          255,        11,         12,         13,         255,
      14,         15,         16,         255,        kUntouched, kUntouched,
      kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched};
  static const uint8_t want_bgr[9] = {1, 2,          3,          4,         5,
                                      6, kUntouched, kUntouched, kUntouched};
  static uint8_t bgra[3 * 8], back[9];
  Fill(bgra, sizeof bgra, kUntouched);
  const int32_t widened = BGRToBGRA(bgra, 2, 3, bgr, 3, 2);
  Report("BGRToBGRA", widened, Same(bgra, want_bgra, sizeof bgra));
  Fill(back, sizeof back, kUntouched);
  const int32_t narrowed = BGRAToBGR(back, 3, 1, bgra, 2, 3);
  Report("BGRAToBGR", narrowed, Same(back, want_bgr, sizeof back));
}

/* A 4x2 frame of two uniform 2x2 blocks, blue and red, encoded with BT.709
 * into a Y plane of stride 6 (its last two bytes of each row untouched). */
static void Encode(void) {
  static const uint8_t blue_red[2 * 16] = {
      255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255,
      255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  static const uint8_t want_y[2 * 6] = {32, 32, 63, 63, kUntouched, kUntouched,
                                        32, 32, 63, 63, kUntouched, kUntouched};
  static const uint8_t want_u[2] = {240, 102}, want_v[2] = {117, 240};
  static uint8_t y[2 * 6], u[2], v[2];
  Fill(y, sizeof y, kUntouched);
  const int32_t result =
      BGRAToYUV420(y, 6, u, 2, v, 2, blue_red, 4, 2, TINTWELL_BT709);
  Report("BGRAToYUV420", result,
         Same(y, want_y, sizeof y) && Same(u, want_u, 2) && Same(v, want_v, 2));
}

/* Two 2x2 blocks, (Y, U, V) = (128, 64, 192) and (100, 160, 90), decoded to
 * BGRA with BT.709 and to BGR with studio-range BT.601. */
static void Decode(void) {
  static const uint8_t y[2 * 4] = {128, 128, 100, 100, 128, 128, 100, 100};
  static const uint8_t u[2] = {64, 160}, v[2] = {192, 90};
  static const uint8_t want_bgra[2 * 16] = {
      2, 110, 245, 255, 2, 110, 245, 255, 162, 111, 29, 255, 162, 111, 29, 255,
      2, 110, 245, 255, 2, 110, 245, 255, 162, 111, 29, 255, 162, 111, 29, 255};
  static const uint8_t want_bgr[2 * 12] = {
      1, 103, 233, 1, 103, 233, 162, 116, 37, 162, 116, 37,
      1, 103, 233, 1, 103, 233, 162, 116, 37, 162, 116, 37};
  static uint8_t bgra[2 * 16], bgr[2 * 12];
  const int32_t to_bgra =
      YUV420ToBGRA(bgra, 4, 2, y, 4, u, 2, v, 2, TINTWELL_BT709);
  Report("YUV420ToBGRA", to_bgra, Same(bgra, want_bgra, sizeof bgra));
  const int32_t to_bgr = YUV420ToBGR(bgr, 4, 2, y, 4, u, 2, v, 2);
  Report("YUV420ToBGR", to_bgr, Same(bgr, want_bgr, sizeof bgr));
}

/* A 2x2 frame with a row stride of three pixels saved as a BMP file and read
 * back: 70 bytes, the headers' size fields, and the frame's second row
 * first. */
static void Save(void) {
  static const wchar_t name[] = L"msvc_host.bmp";
  static const uint8_t frame[2 * 12] = {
      1,  2,  3,          4,          5,          6,
      7,  8,  kUntouched, kUntouched, kUntouched, kUntouched,
      11, 12, 13,         14,         15,         16,
      17, 18, kUntouched, kUntouched, kUntouched, kUntouched};
  static const uint8_t want_pixels[16] = {11, 12, 13, 14, 15, 16, 17, 18,
                                          1,  2,  3,  4,  5,  6,  7,  8};
  static uint8_t file[80];
  const int32_t result = SaveARGB32ToBMP(name, frame, 2, 12, 2);
  DWORD size = 0;
  HANDLE handle = CreateFileW(name, GENERIC_READ, 0, 0, OPEN_EXISTING, 0, 0);
  if (handle != INVALID_HANDLE_VALUE) {
    ReadFile(handle, file, sizeof file, &size, 0);
    CloseHandle(handle);
    DeleteFileW(name);
  }
  const int headers_ok = size == 70 && file[0] == 'B' && file[1] == 'M' &&
                         file[2] == 70 && file[10] == 54 && file[18] == 2 &&
                         file[22] == 2 && file[28] == 32;
  Report("SaveARGB32ToBMP", result,
         headers_ok && Same(file + 54, want_pixels, 16));
}

void HostMain(void) {
  Repack();
  Encode();
  Decode();
  Save();
  Print(failures == 0 ? "all six exports called through tintwell.lib\n"
                      : "some exports failed\n");
  ExitProcess(failures == 0 ? 0 : 1);
}
