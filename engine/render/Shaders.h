#pragma once
// GLSL sources of the renderer, in the subset shared by desktop 3.30 core and
// ES 3.00 (GlProgram adds the version line). Lighting is computed in world
// space; only the final position goes through the view-projection matrix
// built by engine/render/RenderSpace.h.

namespace engine::shaders {

// Meshes: lit (mode 0), printable (mode 1), unlit (mode 2).
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
// The water surface: gentle waves, sun glint, opacity from the colour.
extern const char* const kWaterVertex;
extern const char* const kWaterFragment;
// Flat quads: UI, world canvases, particles, lines. Texture mode 0 none,
// 1 colour texture, 2 alpha-only (glyph atlas).
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
// The sun's shadow map (depth only): world positions with a print height in w.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;

}  // namespace engine::shaders
