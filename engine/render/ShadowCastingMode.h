#pragma once

namespace engine {

// Whether a renderer casts shadows (and, for ShadowsOnly, casts them without
// being drawn itself). Kept for authored content: lines take no part in the
// sun's shadows, so the renderer reads none of them.
enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

}  // namespace engine
