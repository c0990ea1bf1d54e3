# Meshes, materials, renderers, lights and the forward renderer. The library
# links libepoxy (it loads GL entry points lazily, so headless programs that
# link it never touch a GPU); it needs no window system itself. It reads the
# physics world for the step poses of bodies drawn between physics steps.
if(EMSCRIPTEN)
  # In the browser the GL is WebGL2, whose bindings emscripten links itself.
  set(vorn_gl "")
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  set(vorn_gl PkgConfig::EPOXY)
endif()
vorn_library(engine_render engine/render DEPS engine_core engine_content engine_draw engine_physics ${vorn_gl})
target_link_libraries(engine INTERFACE engine_render)
# The screenshot test opens a window through engine/app.
vorn_tests(engine_render_tests engine/render DEPS engine_render engine_physics engine_app engine_testing)
