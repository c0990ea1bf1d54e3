# The character's resources, steering, presentation and ragdoll, and the
# enemies. It sits above level generation (it starts on the start segment;
# the generator reaches it as level/LevelCharacter), above the economy (it
# carries the economy's blocks, sells to its monetizers, feeds its printers
# and collects from its sources; the economy reaches it back only as
# economy/EconomyCharacter) and above its cameras (character/camera), and
# below the HUD (which reads it; the character drives its two notices through
# BackpackFullNotice and OxygenWarningNotice). The flow above stays out of
# reach: the character asks core/GameFlow.
include(${CMAKE_CURRENT_LIST_DIR}/camera/module.cmake)
vorn_library(vorn_character character
  DEPS vorn_core vorn_world vorn_level vorn_economy vorn_camera)
vorn_tests(vorn_character_tests character DEPS vorn_character engine_testing engine_app vorn_testing)
