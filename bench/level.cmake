# Level generation of every shipped level, headless.
add_executable(level_bench ${CMAKE_CURRENT_LIST_DIR}/level_bench.cpp
                           ${CMAKE_SOURCE_DIR}/app/ContentRoot.cpp)
target_link_libraries(level_bench PRIVATE vorn_game engine engine_testing benchmark::benchmark)
target_compile_definitions(level_bench PRIVATE VORN_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")
