# Programs that load or link the shared library (the host tests, the C
# host) in cross builds whose other programs are static (AArch64, see its
# toolchain file): linked dynamically and run on the target's own loader
# and libraries (TINTWELL_DYNAMIC_EMULATOR). Nothing elsewhere.

# The static flag is a directory's: every program of the calling directory
# loses it, so only directories of hosts call this.
macro(tintwell_dynamic_hosts_directory)
  if(TINTWELL_DYNAMIC_EMULATOR)
    string(REPLACE "-static" "" CMAKE_EXE_LINKER_FLAGS
      "${CMAKE_EXE_LINKER_FLAGS}")
  endif()
endmacro()

# Tests that start `target` run it through that emulator.
function(tintwell_dynamic_host target)
  if(TINTWELL_DYNAMIC_EMULATOR)
    set_target_properties(${target} PROPERTIES
      CROSSCOMPILING_EMULATOR "${TINTWELL_DYNAMIC_EMULATOR}")
  endif()
endfunction()
