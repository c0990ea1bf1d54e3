# The save-data manager reading the largest land-data file its reader takes.
add_executable(save_bench ${CMAKE_CURRENT_LIST_DIR}/save_bench.cpp)
target_link_libraries(save_bench PRIVATE vorn_game engine engine_testing benchmark::benchmark)
