#pragma once

namespace engine {

// Whether a renderer casts shadows (and, for ShadowsOnly, casts them without
// being drawn itself). Kept for authored content: this renderer draws no
// shadows, so it reads none of them.
enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

}  // namespace engine
