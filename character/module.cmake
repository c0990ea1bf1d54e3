# The character's resources, steering, presentation, ragdoll, cameras and
# enemies. The character and the economy, the HUD and level generation use
# each other as their Parts describe them (the character collects from and
# sells to the economy's objects, which pay it; it drives its HUD notices,
# which read it; the generator switches it off while it builds and the
# character starts on the start segment), so those edges are declared both
# ways. The flow above stays out of reach: the character asks core/GameFlow.
vorn_library(vorn_character character DEPS vorn_core vorn_world vorn_level vorn_economy vorn_ui)
vorn_tests(vorn_character_tests character DEPS vorn_character engine_testing engine_app vorn_testing)
# Static libraries that use each other are repeated on the link line until
# every symbol is found.
set_property(TARGET vorn_character PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
