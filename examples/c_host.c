/*
 * A host written in C that loads Tintwell at run time, the way capture and
 * streaming programs load a conversion plug-in: it opens the shared library,
 * looks up the six exports by name, and converts one frame.
 *
 *   c_host [library] [snapshot.bmp]
 *
 * library defaults to the name the system loader searches for
 * (libtintwell.so.1, tintwell.dll or libtintwell.1.dylib).
 */
#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tintwell.h"

#if defined(_WIN32)
#define DEFAULT_LIBRARY "tintwell.dll"
#elif defined(__APPLE__)
#define DEFAULT_LIBRARY "libtintwell.1.dylib"
#else
#define DEFAULT_LIBRARY "libtintwell.so.1"
#endif

typedef int32_t (*BGRToBGRAFn)(uint8_t*, int32_t, int32_t, const uint8_t*,
                               int32_t, int32_t);
typedef int32_t (*BGRAToBGRFn)(uint8_t*, int32_t, int32_t, const uint8_t*,
                               int32_t, int32_t);
typedef int32_t (*SaveARGB32ToBMPFn)(const wchar_t*, const uint8_t*, int32_t,
                                     int32_t, int32_t);
typedef int32_t (*YUV420ToBGRFn)(uint8_t*, int32_t, int32_t, const uint8_t*,
                                 int32_t, const uint8_t*, int32_t,
                                 const uint8_t*, int32_t);
typedef int32_t (*YUV420ToBGRAFn)(uint8_t*, int32_t, int32_t, const uint8_t*,
                                  int32_t, const uint8_t*, int32_t,
                                  const uint8_t*, int32_t, int32_t);
typedef int32_t (*BGRAToYUV420Fn)(uint8_t*, int32_t, uint8_t*, int32_t,
                                  uint8_t*, int32_t, const uint8_t*, int32_t,
                                  int32_t, int32_t);

/* Each pointer type must match the header's declaration: comparing pointers
 * of incompatible types does not compile. sizeof leaves the comparison
 * unevaluated, so nothing here links against the library. */
#define CHECK_MATCHES_HEADER(name) ((void)sizeof(&name == (name##Fn)NULL))

struct Exports {
  BGRToBGRAFn BGRToBGRA;
  BGRAToBGRFn BGRAToBGR;
  SaveARGB32ToBMPFn SaveARGB32ToBMP;
  YUV420ToBGRFn YUV420ToBGR;
  YUV420ToBGRAFn YUV420ToBGRA;
  BGRAToYUV420Fn BGRAToYUV420;
};

/* Any function pointer converts to another function pointer type and back;
 * the lookups below return this one. */
typedef void (*AnyFunction)(void);

#if defined(_WIN32)
typedef HMODULE Library;
/* A path with a directory makes Windows look for the library's own
 * dependencies (OpenCV, libyuv) beside it; a bare name is searched for. */
static Library OpenLibrary(const char* path) {
  if (strchr(path, '\\') != NULL || strchr(path, '/') != NULL) {
    return LoadLibraryExA(path, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
  }
  return LoadLibraryA(path);
}
static AnyFunction FindFunction(Library lib, const char* name) {
  return (AnyFunction)GetProcAddress(lib, name);
}
static void CloseLibrary(Library lib) { FreeLibrary(lib); }
static const char* LoadError(void) { return "LoadLibrary failed"; }
#else
typedef void* Library;
static Library OpenLibrary(const char* path) {
  return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}
/* dlsym returns functions as object pointers; copying the bytes converts
 * without the object-to-function cast that ISO C leaves undefined. */
static AnyFunction FindFunction(Library lib, const char* name) {
  void* symbol = dlsym(lib, name);
  AnyFunction function = NULL;
  if (symbol != NULL) memcpy(&function, &symbol, sizeof function);
  return function;
}
static void CloseLibrary(Library lib) { dlclose(lib); }
static const char* LoadError(void) { return dlerror(); }
#endif

#define RESOLVE(lib, exports, name)                            \
  do {                                                         \
    AnyFunction function = FindFunction(lib, #name);           \
    if (function == NULL) {                                    \
      fprintf(stderr, "c_host: export %s not found\n", #name); \
      return 0;                                                \
    }                                                          \
    (exports)->name = (name##Fn)function;                      \
  } while (0)

static int ResolveExports(Library lib, struct Exports* exports) {
  CHECK_MATCHES_HEADER(BGRToBGRA);
  CHECK_MATCHES_HEADER(BGRAToBGR);
  CHECK_MATCHES_HEADER(SaveARGB32ToBMP);
  CHECK_MATCHES_HEADER(YUV420ToBGR);
  CHECK_MATCHES_HEADER(YUV420ToBGRA);
  CHECK_MATCHES_HEADER(BGRAToYUV420);
  RESOLVE(lib, exports, BGRToBGRA);
  RESOLVE(lib, exports, BGRAToBGR);
  RESOLVE(lib, exports, SaveARGB32ToBMP);
  RESOLVE(lib, exports, YUV420ToBGR);
  RESOLVE(lib, exports, YUV420ToBGRA);
  RESOLVE(lib, exports, BGRAToYUV420);
  return 1;
}

enum { kWidth = 64, kHeight = 48 };
enum { kChromaWidth = kWidth / 2, kChromaHeight = kHeight / 2 };

/* A BGR frame, as a camera delivers it, of uniform 2x2 blocks whose colours
 * sweep all three channels: the 4:2:0 round trip then differs from the
 * source by rounding only. */
static void MakeFrame(uint8_t* bgr) {
  int row, col;
  for (row = 0; row < kHeight; ++row) {
    for (col = 0; col < kWidth; ++col) {
      uint8_t* px = bgr + ((size_t)row * kWidth + col) * 3;
      const int bx = col / 2, by = row / 2;
      px[0] = (uint8_t)(32 + bx * 6);
      px[1] = (uint8_t)(40 + by * 7);
      px[2] = (uint8_t)(200 - bx * 3 - by * 2);
    }
  }
}

static int WorstError(const uint8_t* a, const uint8_t* b) {
  int worst = 0;
  size_t i;
  for (i = 0; i < (size_t)kWidth * kHeight * 3; ++i) {
    const int d = abs((int)a[i] - (int)b[i]);
    if (d > worst) worst = d;
  }
  return worst;
}

/* Fails the run with a message when an export returns 0. */
#define CALL(expr)                                       \
  do {                                                   \
    if ((expr) != 1) {                                   \
      fprintf(stderr, "c_host: %s returned 0\n", #expr); \
      return 0;                                          \
    }                                                    \
  } while (0)

/* A capture-to-stream round trip through all six exports: BGR is widened to
 * BGRA, encoded to 4:2:0, and decoded back by both decoders. */
static int Convert(const struct Exports* tw, const char* snapshot) {
  static uint8_t bgr[kWidth * kHeight * 3];
  static uint8_t bgra[kWidth * kHeight * 4];
  static uint8_t y[kWidth * kHeight];
  static uint8_t u[kChromaWidth * kChromaHeight];
  static uint8_t v[kChromaWidth * kChromaHeight];
  static uint8_t decoded_bgra[kWidth * kHeight * 4];
  static uint8_t decoded_bgr[kWidth * kHeight * 3];
  int worst_bgr, worst_bgra;

  MakeFrame(bgr);
  CALL(tw->BGRToBGRA(bgra, kWidth, kHeight, bgr, kWidth, kHeight));

  CALL(tw->BGRAToYUV420(y, kWidth, u, kChromaWidth, v, kChromaWidth, bgra,
                        kWidth, kHeight, TINTWELL_BT601));
  CALL(tw->YUV420ToBGR(decoded_bgr, kWidth, kHeight, y, kWidth, u, kChromaWidth,
                       v, kChromaWidth));
  worst_bgr = WorstError(bgr, decoded_bgr);

  CALL(tw->YUV420ToBGRA(decoded_bgra, kWidth, kHeight, y, kWidth, u,
                        kChromaWidth, v, kChromaWidth, TINTWELL_BT601));
  CALL(tw->BGRAToBGR(decoded_bgr, kWidth, kHeight, decoded_bgra, kWidth,
                     kHeight));
  worst_bgra = WorstError(bgr, decoded_bgr);

  printf(
      "%dx%d BGR -> BGRA -> 4:2:0 (BT.601) and back: worst error %d "
      "levels decoding to BGR, %d decoding to BGRA\n",
      kWidth, kHeight, worst_bgr, worst_bgra);
  if (worst_bgr > 2 || worst_bgra > 3) {
    fprintf(stderr, "c_host: round trip error too large\n");
    return 0;
  }

  if (snapshot != NULL) {
    wchar_t wide[4096];
    const size_t n = mbstowcs(wide, snapshot, sizeof wide / sizeof wide[0]);
    if (n == (size_t)-1 || n == sizeof wide / sizeof wide[0]) {
      fprintf(stderr, "c_host: cannot use the path %s\n", snapshot);
      return 0;
    }
    CALL(tw->SaveARGB32ToBMP(wide, decoded_bgra, kWidth, kWidth * 4, kHeight));
    printf("wrote %s\n", snapshot);
  }
  return 1;
}

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : DEFAULT_LIBRARY;
  struct Exports exports;
  Library lib;
  int ok;

  setlocale(LC_CTYPE, ""); /* mbstowcs converts paths in the user's encoding */
  lib = OpenLibrary(path);
  if (lib == NULL) {
    fprintf(stderr, "c_host: cannot load %s: %s\n", path, LoadError());
    return 1;
  }
  ok = ResolveExports(lib, &exports);
  if (ok) {
    printf("loaded %s, resolved the six exports\n", path);
    ok = Convert(&exports, argc > 2 ? argv[2] : NULL);
  }
  CloseLibrary(lib);
  return ok ? 0 : 1;
}
