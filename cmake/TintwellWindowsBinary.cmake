# What every Windows binary that ships gets: a version resource, and its
# debug information moved into a file of its own.
#
# tintwell_windows_binary(<target> <description>) gives <target> a
# VERSIONINFO resource (file and product version from the project's version,
# the product name and <description>), and, with MinGW, splits the linked
# file after each link: the symbols and debug sections go to <file>.debug
# beside it, the binary itself is stripped and names that file in a
# .gnu_debuglink section, so that it stays small and a debugger or
# addr2line can still symbolize its addresses. The .debug file is installed
# beside the binary. Does nothing on other platforms.
function(tintwell_windows_binary target description)
  if(NOT WIN32)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    set(file_type VFT_DLL)
  else()
    set(file_type VFT_APP)
  endif()
  file(READ ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version_info.rc.in rc)
  string(CONFIGURE "${rc}" rc @ONLY)
  set(rc_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_info.rc)
  # The original file name is known only once the target is generated.
  file(GENERATE OUTPUT ${rc_file} CONTENT "${rc}")
  target_sources(${target} PRIVATE ${rc_file})

  if(NOT MINGW)
    return()
  endif()
  set(file $<TARGET_FILE:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${file} ${file}.debug
    COMMAND ${CMAKE_STRIP} --strip-all ${file}
    COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=${file}.debug ${file}
    VERBATIM)
  # The core-only build installs no library.
  if(NOT (type STREQUAL "SHARED_LIBRARY" AND TINTWELL_CORE_ONLY))
    include(GNUInstallDirs)
    install(FILES ${file}.debug DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endfunction()
