# The phone-browser build: emscripten's toolchain, plus where the web builds of
# the third-party libraries live (tools/web.sh makes them, in build/web-deps).
#
# Bullet and SQLite are found there by CMake's own find modules; the
# header-only libraries are linked into the same prefix one folder each, so the
# host's /usr/include never reaches the compiler.

if(DEFINED ENV{EMSCRIPTEN})
  set(VORN_EMSCRIPTEN_ROOT "$ENV{EMSCRIPTEN}")
else()
  set(VORN_EMSCRIPTEN_ROOT /usr/share/emscripten)
endif()
include("${VORN_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

get_filename_component(VORN_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../../build/web-deps/prefix" ABSOLUTE)
set(VORN_WEB_DEPS "${VORN_WEB_DEPS}" CACHE PATH "Web builds of the third-party libraries")
list(APPEND CMAKE_FIND_ROOT_PATH "${VORN_WEB_DEPS}")
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/find")

# -mtail-call: coroutines resume by tail call, which wasm must be told it has.
# -fno-optimize-sibling-calls: only those (musttail) stay tail calls. This
#   compiler turns ordinary calls in tail position into wasm tail calls after
#   releasing the stack frame an argument still points into (a string_view
#   key copied into the frame, for one); tools/check_tail_calls.py proves on
#   the machine code that no such call is left.
# -fexceptions: the runtime catches what escapes a component's callback.
# The coroutine header of this toolchain is the experimental one, on purpose.
# LibcxxCompat.h fills in what its standard library lacks.
set(vorn_web_flags "-isystem ${VORN_WEB_DEPS}/include -mtail-call -fno-optimize-sibling-calls -fexceptions")
string(APPEND vorn_web_flags " -Wno-deprecated-experimental-coroutine")
string(APPEND vorn_web_flags " -include ${CMAKE_CURRENT_LIST_DIR}/LibcxxCompat.h")
set(CMAKE_C_FLAGS_INIT "-isystem ${VORN_WEB_DEPS}/include -fexceptions")
set(CMAKE_CXX_FLAGS_INIT "${vorn_web_flags}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-mtail-call -fexceptions")
# A phone downloads the code before the first frame: it is built for size,
# which costs a little frame time (see README, "Play on a phone"). Set in the
# cache, since CMake would append its own -O3 to an initial value.
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG" CACHE STRING "Release C flags of the browser build")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG" CACHE STRING "Release C++ flags of the browser build")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Oz" CACHE STRING "Release link flags of the browser build")
