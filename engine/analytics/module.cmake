# The analytics SDK: design events to a sink (JSON lines in the data folder).
vorn_library(engine_analytics engine/analytics DEPS engine_core engine_persist)
target_link_libraries(engine INTERFACE engine_analytics)
vorn_tests(engine_analytics_tests engine/analytics DEPS engine_analytics engine_testing)
