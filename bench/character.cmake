# One character physics step on a shipped level against the same two queries
# made with bare Bullet calls.
add_executable(character_bench ${CMAKE_CURRENT_LIST_DIR}/character_bench.cpp)
target_link_libraries(character_bench PRIVATE vorn_testing vorn_flow engine engine_testing
                                              benchmark::benchmark)
