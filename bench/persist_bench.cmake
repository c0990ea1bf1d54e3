add_executable(persist_bench ${CMAKE_CURRENT_LIST_DIR}/persist_bench.cpp)
target_link_libraries(persist_bench PRIVATE engine_persist benchmark::benchmark)
