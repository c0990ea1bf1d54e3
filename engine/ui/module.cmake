# The UI: canvases, rectangle layout, images, labels, sliders, buttons and
# pointer dispatch; it fills the screen and world-canvas parts of the draw list.
vorn_library(engine_ui engine/ui DEPS engine_core engine_content engine_draw)
target_link_libraries(engine INTERFACE engine_ui)
vorn_tests(engine_ui_tests engine/ui DEPS engine_ui engine_testing)
