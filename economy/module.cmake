# Resource sources, flying items, hand-in points, selling and printing, and
# the land plots, which are hand-in points (so they live here, above world/).
# They hang their volumes on the world's trigger relays. The character sits
# above: the economy pays it, takes from it and flies to it through
# EconomyCharacter, its own view of the character, which derives from the
# level generator's view (so level/ is declared for that one base).
vorn_library(vorn_economy economy DEPS vorn_core vorn_world vorn_level)
# The tests play the economy against the real character.
vorn_tests(vorn_economy_tests economy
  DEPS vorn_economy vorn_character engine_testing engine_app vorn_testing)
