# The content check of a level list of ten thousand levels.
add_executable(contentcheck_bench ${CMAKE_CURRENT_LIST_DIR}/contentcheck_bench.cpp)
target_link_libraries(contentcheck_bench PRIVATE vorn_flow engine engine_testing benchmark::benchmark)
