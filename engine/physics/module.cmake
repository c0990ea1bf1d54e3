# Rigid bodies, colliders, triggers, contacts, queries and joints on Bullet.
find_package(Bullet REQUIRED)
vorn_library(engine_physics engine/physics DEPS engine_core engine_content ${BULLET_LIBRARIES}
  SYSTEM_INCLUDES ${BULLET_INCLUDE_DIRS})
target_link_libraries(engine INTERFACE engine_physics)
vorn_tests(engine_physics_tests engine/physics DEPS engine_physics engine_testing)
