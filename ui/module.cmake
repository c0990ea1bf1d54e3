# The screen manager with its animated switches, and the in-game HUD, which
# reads the character and hands it the stick (see character/module.cmake).
vorn_library(vorn_ui ui DEPS vorn_core vorn_world vorn_character)
vorn_tests(vorn_ui_tests ui DEPS vorn_ui engine_testing engine_app vorn_testing)
set_property(TARGET vorn_ui PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
