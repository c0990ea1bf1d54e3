# A storm of flying chunks around one character against the same bodies in
# bare Bullet.
add_executable(chunk_bench ${CMAKE_CURRENT_LIST_DIR}/chunk_bench.cpp)
target_link_libraries(chunk_bench PRIVATE vorn_testing vorn_economy vorn_character engine
                                          engine_testing benchmark::benchmark)
