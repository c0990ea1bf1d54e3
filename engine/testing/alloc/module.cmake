# The allocation counter: replaces the binary's allocator, so it is linked
# (as objects, once) only into the binaries that count allocations.
add_library(engine_alloc_counter OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/AllocationCounter.cpp)
target_include_directories(engine_alloc_counter PUBLIC ${CMAKE_SOURCE_DIR})
vorn_layer(engine_alloc_counter engine/testing/alloc)
set_property(TARGET engine_alloc_counter PROPERTY VORN_KIND lib)
