# Cross build for 64-bit ARM Linux with Debian's GCC cross compiler
# (g++-aarch64-linux-gnu); test programs run under qemu-aarch64 (qemu-user)
# when it is installed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(TINTWELL_AARCH64_TRIPLE aarch64-linux-gnu)
find_program(CMAKE_C_COMPILER NAMES ${TINTWELL_AARCH64_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${TINTWELL_AARCH64_TRIPLE}-g++ REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${TINTWELL_AARCH64_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs are linked statically, so the emulator needs no loader or
# libraries of the target: pointing it at the cross toolchain's sysroot
# (QEMU_LD_PREFIX) mixes that libc with a multiarch arm64 one where both are
# installed, and threaded programs then hang at exit. The shared library
# itself is linked as usual.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# (The linker's warning about getaddrinfo in static programs concerns
# GoogleTest's result streaming over a socket, which no test uses.)

find_program(TINTWELL_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static)
if(TINTWELL_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TINTWELL_QEMU_AARCH64})
  # Hosts that load or link the shared library cannot be static programs:
  # they are linked as usual (tintwell_dynamic_host) and run with the cross
  # toolchain's loader and, searched first through the library path, its
  # libraries, so that no multiarch arm64 libc installed beside it is mixed
  # in.
  set(TINTWELL_TARGET_LIBRARY_PATH /usr/${TINTWELL_AARCH64_TRIPLE}/lib)
  set(TINTWELL_DYNAMIC_EMULATOR ${TINTWELL_QEMU_AARCH64}
    -L /usr/${TINTWELL_AARCH64_TRIPLE}
    -E LD_LIBRARY_PATH=${TINTWELL_TARGET_LIBRARY_PATH})
endif()
