# The cameras: the manager that switches the four phase cameras on the flow's
# events, and the game camera with its two follow behaviours. They sit below
# the character and know nothing of it (they follow a body, read the settings
# and listen to the flow's events); the character reads which behaviour is on,
# the HUD places its notices by the game camera, and the flow waits for the
# manager's switch.
vorn_library(vorn_camera character/camera DEPS vorn_core)
vorn_tests(vorn_camera_tests character/camera DEPS vorn_camera engine_testing)
