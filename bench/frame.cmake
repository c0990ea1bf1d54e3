# A shipped level in motion, headless, with the bot playing it: frame cost
# and the physics part against a bare Bullet world with the same bodies.
add_executable(frame_bench ${CMAKE_CURRENT_LIST_DIR}/frame_bench.cpp)
target_link_libraries(frame_bench PRIVATE vorn_autoplay vorn_testing engine engine_testing)
