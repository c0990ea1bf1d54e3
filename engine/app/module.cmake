include(${CMAKE_CURRENT_LIST_DIR}/haptics/module.cmake)

# The platform's window, events and frame loop (SDL2). Only the executable
# links it; the game reaches the platform through engine headers only.
if(EMSCRIPTEN)
  # In the browser: the canvas, touch and page visibility through emscripten's
  # html5 API (no SDL); the page's store hooks reach the persistence module.
  set(vorn_platform engine_persist)
else()
  find_package(SDL2 REQUIRED)
  set(vorn_platform SDL2::SDL2)
endif()
vorn_library(engine_app engine/app DEPS engine_core engine_render engine_ui ${vorn_platform})
vorn_tests(engine_app_tests engine/app DEPS engine_app engine_testing)
