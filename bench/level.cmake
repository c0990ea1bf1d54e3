# Level generation of every shipped level, headless.
add_executable(level_bench ${CMAKE_CURRENT_LIST_DIR}/level_bench.cpp)
target_link_libraries(level_bench PRIVATE vorn_testing engine engine_testing benchmark::benchmark)
