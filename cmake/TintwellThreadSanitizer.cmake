# The ThreadSanitizer build (the tsan preset's flags). OpenCV's banded
# conversions then run on std::thread instead of its TBB pool, whose
# hand-offs the sanitizer cannot see (testing/tsan_parallel_backend.cc says
# why), in every program of the build that converts in bands: the test
# programs and the tool the host tests run.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=thread")
  set(TINTWELL_THREAD_SANITIZER ON)
else()
  set(TINTWELL_THREAD_SANITIZER OFF)
endif()

# Gives `target` the std::thread backend in the ThreadSanitizer build;
# nothing otherwise.
function(tintwell_bands_on_sanitizer_threads target)
  if(NOT TINTWELL_THREAD_SANITIZER OR NOT TARGET ${target})
    return()
  endif()
  target_link_libraries(${target} PRIVATE tintwell_tsan_backend)
  if(TARGET opencv::core)
    target_link_libraries(${target} PRIVATE opencv::core)
  endif()
endfunction()
