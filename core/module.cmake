# Services every game folder may use: single-instance bases and lookups,
# events, save data, the settings asset, analytics and developer codes.
vorn_library(vorn_core core DEPS engine)
vorn_tests(vorn_core_tests core DEPS vorn_core engine_testing)
