# The platform's window, events and frame loop (SDL2). Only the executable
# links it; the game reaches the platform through engine headers only.
find_package(SDL2 REQUIRED)
vorn_library(engine_app engine/app DEPS engine_core engine_render SDL2::SDL2)
vorn_tests(engine_app_tests engine/app DEPS engine_app engine_testing)
