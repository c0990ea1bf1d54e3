# A shipped level drawn in a window (Xvfb and software GL here): the frame's
# cost with the sun's shadows and multisampling on against off, in one run.
add_executable(render_bench ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)
target_link_libraries(render_bench PRIVATE vorn_autoplay vorn_testing engine engine_testing)
