# A level played by the bot against a disk whose every sync takes 20 ms:
# the longest frame with saves written in place and with the disk writer.
add_executable(slowdisk_bench ${CMAKE_CURRENT_LIST_DIR}/slowdisk_bench.cpp)
target_link_libraries(slowdisk_bench PRIVATE vorn_autoplay vorn_testing engine engine_testing)
