# The character's resources, steering, presentation, ragdoll, cameras and
# enemies.
vorn_library(vorn_character character DEPS vorn_core)
vorn_tests(vorn_character_tests character DEPS vorn_character engine_testing)
