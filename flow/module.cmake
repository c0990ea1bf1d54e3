# What drives a level: the preload scene, the level manager, the four states,
# the code-built scenes and the registration of every authored type. Only the
# executables sit above it.
vorn_library(vorn_flow flow
  DEPS vorn_core vorn_world vorn_level vorn_economy vorn_camera vorn_character vorn_ui)
vorn_tests(vorn_flow_tests flow DEPS vorn_flow engine_testing vorn_testing)
