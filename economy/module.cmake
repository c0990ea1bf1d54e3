# Resource sources, flying items, hand-in points, selling and printing.
vorn_library(vorn_economy economy DEPS vorn_core)
vorn_tests(vorn_economy_tests economy DEPS vorn_economy engine_testing)
