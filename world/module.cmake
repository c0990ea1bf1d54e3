# Tethers, interactables, trigger relays, motion helpers and self-cleaning
# effects.
vorn_library(vorn_world world DEPS vorn_core)
vorn_tests(vorn_world_tests world DEPS vorn_world engine_testing vorn_testing)
