# Virtual cameras and the brain that drives the main camera from them.
# A virtual camera carries the lens of the render camera it drives.
vorn_library(engine_camera engine/camera DEPS engine_core engine_content engine_render)
target_link_libraries(engine INTERFACE engine_camera)
# The types test registers the render types too (the lens record is theirs).
vorn_tests(engine_camera_tests engine/camera DEPS engine_camera engine_render engine_testing)
