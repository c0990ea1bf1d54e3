# Virtual cameras and the brain that drives the main camera from them.
vorn_library(engine_camera engine/camera DEPS engine_core)
target_link_libraries(engine INTERFACE engine_camera)
vorn_tests(engine_camera_tests engine/camera DEPS engine_camera engine_testing)
