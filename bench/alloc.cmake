# Heap allocations per frame of play, the game's frame and the bot's apart,
# counted by the binary's own operator new and malloc.
add_executable(alloc_bench ${CMAKE_CURRENT_LIST_DIR}/alloc_bench.cpp)
target_link_libraries(alloc_bench PRIVATE vorn_autoplay vorn_testing engine engine_testing
                                          engine_alloc_counter)
