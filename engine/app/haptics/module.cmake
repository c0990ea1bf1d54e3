# Short vibrations: a runtime module the game reaches through the engine (the
# browser's vibration call, nothing on the desktop). A room of its own inside
# the platform layer, as the game links it while only the executable links
# the window and the loop around it.
vorn_library(engine_haptics engine/app/haptics DEPS engine_core engine_content)
target_link_libraries(engine INTERFACE engine_haptics)
vorn_tests(engine_haptics_tests engine/app/haptics DEPS engine_haptics engine_testing)
