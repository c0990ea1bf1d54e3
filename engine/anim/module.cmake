# The animator: parameters, state machines with layers, keyframed clips on
# child transforms, replaceable controllers and their variants.
vorn_library(engine_anim engine/anim DEPS engine_core engine_content)
target_link_libraries(engine INTERFACE engine_anim)
vorn_tests(engine_anim_tests engine/anim DEPS engine_anim engine_testing)
