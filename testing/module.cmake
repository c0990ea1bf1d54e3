# Helpers for the game's tests: the shipped content with every type it may
# name. It sits beside the executables, above the flow, and only test
# binaries and benchmarks link it. The flow is a private dependency, so a
# test that uses the helper is still held to its own folder's floor.
vorn_library(vorn_testing testing DEPS engine engine_app engine_testing PRIVATE_DEPS vorn_flow)
