# Cross build for 64-bit x86 Windows with Debian's MinGW-w64 GCC
# (g++-mingw-w64-x86-64); test programs run under Wine (wine64) when it is
# installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(TINTWELL_MINGW_TRIPLE x86_64-w64-mingw32)
# The posix thread model, whose libstdc++ has std::thread; the win32 one of
# GCC 12 has none.
find_program(CMAKE_C_COMPILER NAMES ${TINTWELL_MINGW_TRIPLE}-gcc-posix
  ${TINTWELL_MINGW_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${TINTWELL_MINGW_TRIPLE}-g++-posix
  ${TINTWELL_MINGW_TRIPLE}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${TINTWELL_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TINTWELL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The GCC runtime, libstdc++ and winpthreads go into each program and the
# DLL, so nothing beside them has to be found at run time.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# Debian keeps wine64 out of PATH.
find_program(TINTWELL_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(TINTWELL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TINTWELL_WINE})
endif()
