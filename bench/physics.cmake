# The physics world stepped through the engine against bare Bullet.
add_executable(physics_bench physics_bench.cpp)
target_link_libraries(physics_bench PRIVATE engine_physics benchmark::benchmark)
