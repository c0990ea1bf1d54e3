# The character's resources, steering, presentation, ragdoll, cameras and
# enemies. It sits above level generation (it starts on the start segment;
# the generator reaches it as level/LevelCharacter) and below the HUD (which
# reads it; the character drives its two notices through BackpackFullNotice
# and OxygenWarningNotice). The character and the economy use each other as
# their Parts describe them (the character collects from and sells to the
# economy's objects, which pay it and fly its blocks), so that edge is
# declared both ways. The flow above stays out of reach: the character asks
# core/GameFlow.
vorn_library(vorn_character character DEPS vorn_core vorn_world vorn_level vorn_economy)
vorn_tests(vorn_character_tests character DEPS vorn_character engine_testing engine_app vorn_testing)
