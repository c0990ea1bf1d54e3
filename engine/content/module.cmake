# Authored content: reflection, JSON loading of scenes, templates and assets,
# authored listeners, validation and the content check.
find_package(nlohmann_json REQUIRED)
# Content files are read through the persistence layer's bounded reader.
vorn_library(engine_content engine/content DEPS engine_core engine_persist nlohmann_json::nlohmann_json)
target_link_libraries(engine INTERFACE engine_content)
vorn_tests(engine_content_tests engine/content DEPS engine_content engine_testing)
