# The library's libyuv and OpenCV core: built from source by default
# (TintwellBuiltDependencies), else the installed ones, located by header
# and library: Debian ships no CMake package for libyuv, and OpenCV's comes
# only with the full libopencv-dev. Tests and benchmarks also use the
# system's OpenCV imgproc and imgcodecs when they are installed; the
# library never links them.
include(TintwellBuiltDependencies)
if(NOT TARGET libyuv::libyuv)
  find_path(LIBYUV_INCLUDE_DIR libyuv.h REQUIRED)
  find_library(LIBYUV_LIBRARY NAMES yuv REQUIRED)
  add_library(libyuv::libyuv UNKNOWN IMPORTED)
  set_target_properties(libyuv::libyuv PROPERTIES
    IMPORTED_LOCATION "${LIBYUV_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${LIBYUV_INCLUDE_DIR}")
endif()

# Where the system's OpenCV comes with its own CMake package (vcpkg on
# Windows, whose library names carry a version suffix), its targets are
# used instead.
if(NOT TINTWELL_OPENCV_FROM_SOURCE)
  find_package(OpenCV CONFIG QUIET)
  foreach(module core imgproc imgcodecs)
    if(TARGET opencv_${module} AND NOT TARGET opencv::${module})
      add_library(opencv::${module} INTERFACE IMPORTED)
      target_link_libraries(opencv::${module} INTERFACE opencv_${module})
    endif()
  endforeach()
endif()

find_path(OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4)
foreach(module core imgproc imgcodecs)
  if(TARGET opencv::${module} OR NOT OPENCV_INCLUDE_DIR)
    continue()
  endif()
  find_library(OPENCV_${module}_LIBRARY NAMES opencv_${module})
  if(OPENCV_${module}_LIBRARY)
    add_library(opencv::${module} UNKNOWN IMPORTED)
    set_target_properties(opencv::${module} PROPERTIES
      IMPORTED_LOCATION "${OPENCV_${module}_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${OPENCV_INCLUDE_DIR}")
  endif()
endforeach()
if(NOT TARGET opencv::core)
  message(FATAL_ERROR "OpenCV core not found (Debian: libopencv-core-dev)")
endif()
