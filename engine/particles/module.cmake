# Particle systems: simulation in Update, camera-facing quads in the draw list.
vorn_library(engine_particles engine/particles DEPS engine_core engine_content engine_draw)
target_link_libraries(engine INTERFACE engine_particles)
vorn_tests(engine_particles_tests engine/particles DEPS engine_particles engine_testing)
