# What a frame hands to the renderer: the UI's and the particles' draw lists.
# Plain data on the math types, so the modules that fill them (UI, particles)
# and the one that draws them (render) all sit on it, none on another.
vorn_library(engine_draw engine/draw DEPS engine_core)
target_link_libraries(engine INTERFACE engine_draw)
