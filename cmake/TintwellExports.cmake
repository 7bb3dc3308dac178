# The library's exported functions, the one list of them: the version script
# that keeps the shared library to exactly these, and the tests that read
# the ELF and DLL export tables, are all made from it. A core-only build has
# the packed-pixel ones alone.
set(TINTWELL_PACKED_EXPORTS BGRToBGRA BGRAToBGR SaveARGB32ToBMP)
set(TINTWELL_YUV_EXPORTS YUV420ToBGR YUV420ToBGRA BGRAToYUV420)
set(TINTWELL_EXPORTS ${TINTWELL_PACKED_EXPORTS})
if(NOT TINTWELL_CORE_ONLY)
  list(APPEND TINTWELL_EXPORTS ${TINTWELL_YUV_EXPORTS})
endif()
# The same names separated by commas, for a command line or a C string.
list(JOIN TINTWELL_EXPORTS "," TINTWELL_EXPORTS_TEXT)
