# Level generation: level data, segment chaining, grids and colour meshes. It
# sits below the character, which starts on the start segment; the generator
# switches the character off while it builds through level/LevelCharacter.
vorn_library(vorn_level level DEPS vorn_core)
vorn_tests(vorn_level_tests level DEPS vorn_level engine_testing vorn_testing)
