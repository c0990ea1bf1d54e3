# The screen manager with its animated switches, and the in-game HUD.
vorn_library(vorn_ui ui DEPS vorn_core)
vorn_tests(vorn_ui_tests ui DEPS vorn_ui engine_testing)
