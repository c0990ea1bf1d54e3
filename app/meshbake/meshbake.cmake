# meshbake: the content tool that bakes flat-shaded, patch-coloured meshes
# (TriangleColorMesh) from the recipes in app/meshbake/recipes.json into mesh
# assets under content/meshes/.
add_executable(meshbake ${CMAKE_SOURCE_DIR}/app/meshbake/main.cpp
                        ${CMAKE_SOURCE_DIR}/app/meshbake/MeshRecipe.cpp
                        ${CMAKE_SOURCE_DIR}/app/meshbake/LandChunks.cpp)
target_link_libraries(meshbake PRIVATE vorn_game engine)
target_compile_definitions(meshbake PRIVATE VORN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
vorn_tests(meshbake_tests app/meshbake DEPS engine)
if(TARGET meshbake_tests)
  target_sources(meshbake_tests PRIVATE ${CMAKE_SOURCE_DIR}/app/meshbake/LandChunks.cpp)
endif()
