# The screen manager with its animated switches, and the in-game HUD. It sits
# above the character: it reads it, hands it the stick and implements the two
# notices the character drives (character/BackpackFullNotice.h,
# character/OxygenWarningNotice.h).
vorn_library(vorn_ui ui DEPS vorn_core vorn_world vorn_camera vorn_character)
target_compile_definitions(vorn_ui PRIVATE VORN_VERSION="${PROJECT_VERSION}")
vorn_tests(vorn_ui_tests ui DEPS vorn_ui engine_testing engine_app vorn_testing)
