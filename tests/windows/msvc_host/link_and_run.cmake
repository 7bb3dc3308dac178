# Builds host.c the way an MSVC project builds a host, and runs it: clang-cl
# compiles it for the MSVC ABI with the given public header, lld-link links
# it against the given tintwell.lib and an import library of KERNEL32 made
# from kernel32.def (no C runtime, no Windows SDK), and Wine runs it beside
# the given tintwell.dll. Fails unless the host exits 0. Run with cmake -P
# and -DCLANG= -DLLD_LINK= -DDLLTOOL= -DWINE= -DINCLUDE_DIR=<tintwell.h's>
# -DIMPORT_LIBRARY=<tintwell.lib> -DDLL=<tintwell.dll> -DWORK_DIR=<scratch>.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../../../testing/support/run_or_fail.cmake)

set(here ${CMAKE_CURRENT_LIST_DIR})
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(run_directory "${WORK_DIR}")

run(${DLLTOOL} -m i386:x86-64 -d ${here}/kernel32.def -l kernel32.lib)
# /Zl: no C runtime named in the object. Paths follow "--", where clang-cl
# takes nothing for an option, "/work/..." included.
run(${CLANG} --driver-mode=cl --target=x86_64-pc-windows-msvc /nologo /c /O2
  /W4 /WX /GS- /Zl /X -imsvc ${here}/no_crt -I ${INCLUDE_DIR} /Fohost.obj
  -- ${here}/host.c)
run(${LLD_LINK} /nologo /entry:HostMain /subsystem:console /nodefaultlib
  /out:host.exe host.obj ${IMPORT_LIBRARY} kernel32.lib)

# The system finds the DLL in the host's own directory.
file(COPY_FILE "${DLL}" "${WORK_DIR}/tintwell.dll")
run(${WINE} host.exe)
message(STATUS "host linked by lld-link against ${IMPORT_LIBRARY}, "
  "under Wine:\n${run_output}")
