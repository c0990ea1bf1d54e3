# Start-up of the shipped game to its first frame, and the files it reads.
add_executable(startup_bench ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
target_link_libraries(startup_bench PRIVATE vorn_flow engine engine_testing benchmark::benchmark)
