# Level generation: level data, segment chaining, grids and colour meshes. It
# places the character at the start segment.
vorn_library(vorn_level level DEPS vorn_core vorn_character)
vorn_tests(vorn_level_tests level DEPS vorn_level engine_testing vorn_testing)
set_property(TARGET vorn_level PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
