# One character physics step on a shipped level against the same two queries
# made with bare Bullet calls.
add_executable(character_bench ${CMAKE_CURRENT_LIST_DIR}/character_bench.cpp
                               ${CMAKE_SOURCE_DIR}/app/ContentTypes.cpp)
target_link_libraries(character_bench PRIVATE vorn_game engine engine_testing benchmark::benchmark)
target_compile_definitions(character_bench PRIVATE VORN_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")
