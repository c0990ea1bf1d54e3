# The disk writer runs on a thread of its own on the desktop; the browser
# build has no threads and writes in place.
if(NOT EMSCRIPTEN)
  find_package(Threads REQUIRED)
  target_link_libraries(engine_persist PUBLIC Threads::Threads)
endif()

# Fuzzing the object-graph reader (libFuzzer, clang only): tools/fuzz.sh.
option(VORN_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(VORN_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES Clang)
  add_executable(persist_fuzz ${CMAKE_CURRENT_LIST_DIR}/ObjectGraphReader_fuzz.cpp)
  target_compile_options(persist_fuzz PRIVATE -fsanitize=fuzzer,address)
  target_link_options(persist_fuzz PRIVATE -fsanitize=fuzzer,address)
  target_link_libraries(persist_fuzz PRIVATE engine_persist)
  set_target_properties(persist_fuzz PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  # Coverage feedback from the reader itself, not only from the entry point.
  target_compile_options(engine_persist PRIVATE -fsanitize=fuzzer-no-link,address)
elseif(VORN_FUZZ)
  message(WARNING "VORN_FUZZ needs clang; persist_fuzz is not built")
endif()
