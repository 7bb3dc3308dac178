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

#if defined(_WIN32)
typedef HMODULE Library;
static Library OpenLibrary(const char* path) { return LoadLibraryA(path); }
static void* FindSymbol(Library lib, const char* name) {
  return (void*)GetProcAddress(lib, name);
}
static void CloseLibrary(Library lib) { FreeLibrary(lib); }
static const char* LoadError(void) { return "LoadLibrary failed"; }
#else
typedef void* Library;
static Library OpenLibrary(const char* path) {
  return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}
static void* FindSymbol(Library lib, const char* name) {
  return dlsym(lib, name);
}
static void CloseLibrary(Library lib) { dlclose(lib); }
static const char* LoadError(void) { return dlerror(); }
#endif

/* Converting the looked-up object pointer to a function pointer is how both
 * dlsym and GetProcAddress are meant to be used; memcpy keeps it clean of
 * the object-to-function cast ISO C does not define. */
#define RESOLVE(lib, exports, name)                               \
  do {                                                            \
    void* symbol = FindSymbol(lib, #name);                        \
    if (symbol == NULL) {                                         \
      fprintf(stderr, "c_host: export %s not found\n", #name);    \
      return 0;                                                   \
    }                                                             \
    memcpy(&(exports)->name, &symbol, sizeof(exports)->name);     \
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

/* A frame of uniform 2x2 blocks whose colours sweep all three channels, so
 * the 4:2:0 round trip differs from the source by rounding only. */
static void MakeFrame(uint8_t* bgra) {
  int row, col;
  for (row = 0; row < kHeight; ++row) {
    for (col = 0; col < kWidth; ++col) {
      uint8_t* px = bgra + ((size_t)row * kWidth + col) * 4;
      const int bx = col / 2, by = row / 2;
      px[0] = (uint8_t)(32 + bx * 6);
      px[1] = (uint8_t)(40 + by * 7);
      px[2] = (uint8_t)(200 - bx * 3 - by * 2);
      px[3] = 255;
    }
  }
}

static int WorstError(const uint8_t* bgra, const uint8_t* bgr) {
  int worst = 0;
  size_t p;
  int c;
  for (p = 0; p < (size_t)kWidth * kHeight; ++p) {
    for (c = 0; c < 3; ++c) {
      const int d = abs((int)bgra[p * 4 + c] - (int)bgr[p * 3 + c]);
      if (d > worst) worst = d;
    }
  }
  return worst;
}

static int Convert(const struct Exports* tw) {
  enum { kChromaWidth = kWidth / 2, kChromaHeight = kHeight / 2 };
  static uint8_t bgra[kWidth * kHeight * 4];
  static uint8_t y[kWidth * kHeight];
  static uint8_t u[kChromaWidth * kChromaHeight];
  static uint8_t v[kChromaWidth * kChromaHeight];
  static uint8_t bgr[kWidth * kHeight * 3];
  int worst;

  MakeFrame(bgra);
  if (tw->BGRAToYUV420(y, kWidth, u, kChromaWidth, v, kChromaWidth, bgra,
                       kWidth, kHeight, TINTWELL_BT601) != 1) {
    fprintf(stderr, "c_host: BGRAToYUV420 failed\n");
    return 0;
  }
  if (tw->YUV420ToBGR(bgr, kWidth, kHeight, y, kWidth, u, kChromaWidth, v,
                      kChromaWidth) != 1) {
    fprintf(stderr, "c_host: YUV420ToBGR failed\n");
    return 0;
  }
  worst = WorstError(bgra, bgr);
  printf("BGRA -> 4:2:0 (BT.601) -> BGR, %dx%d: worst error %d levels\n",
         kWidth, kHeight, worst);
  if (worst > 2) {
    fprintf(stderr, "c_host: round trip error too large\n");
    return 0;
  }
  return 1;
}

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : DEFAULT_LIBRARY;
  struct Exports exports;
  Library lib;
  int ok;

  lib = OpenLibrary(path);
  if (lib == NULL) {
    fprintf(stderr, "c_host: cannot load %s: %s\n", path, LoadError());
    return 1;
  }
  ok = ResolveExports(lib, &exports);
  if (ok) {
    printf("loaded %s, resolved the six exports\n", path);
    ok = Convert(&exports);
  }
  CloseLibrary(lib);
  return ok ? 0 : 1;
}
