# Resource sources, flying items, hand-in points, selling and printing, and
# the land plots, which are hand-in points (so they live here, above world/).
# They act on the character (and it on them: see character/module.cmake) and
# hang their volumes on the world's trigger relays.
vorn_library(vorn_economy economy DEPS vorn_core vorn_world vorn_character)
vorn_tests(vorn_economy_tests economy DEPS vorn_economy engine_testing engine_app vorn_testing)
