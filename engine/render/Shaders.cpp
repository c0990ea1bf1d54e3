/*
 * Holds the GLSL text for meshes, water, flat quads and the sun's depth map, in pairs whose vertex
 * outputs match the fragment inputs by name and type. Two macros paste the sun shadow, lighting
 * and fog functions into the scene and water fragment shaders as adjacent string literals, and are
 * undefined at the end. The shadow text reads uSunDirection, so it must come after that
 * declaration, and Light must come after SunVisibility. Both lit shaders hand a world position and
 * a unit normal to Light, then run the result through Fog.
 */
#include "engine/render/Shaders.h"

namespace engine::shaders {

// The world position is computed once and serves both gl_Position and, as vWorld, the lights,
// shadow lookup, fog and print cut. Normals take their own mat3, since uModel would tilt them off
// the surface under uneven scale; the fragment shader restores their length after interpolation.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

// How much of the sun reaches a point: the shadow map looked up a little off
// the surface along its normal (more where the sun grazes it), so a lit
// surface never shadows itself. Each lookup compares and filters 2x2 texels;
// four of them a texel apart diagonally cover 4x4 texels for a soft edge.
// uShadows: 0 none, 1 the kept map of what stands still, 2 that and the map
// of what moves (the darker of the two counts). Outside the map all is lit.
#define VORN_SHADOW                                                                         \
  "uniform int uShadows;\n"                                                                 \
  "uniform mat4 uShadowMatrix;\n"                                                           \
  "uniform highp sampler2DShadow uShadowMap;\n"                                             \
  "uniform highp sampler2DShadow uMovingShadowMap;\n"                                       \
  "uniform float uShadowTexel;\n"                                                           \
  "uniform float uShadowStrength;\n"                                                        \
  "float ShadowTaps(highp sampler2DShadow map, vec3 c) {\n"                                 \
  "  float t = 1.0 / float(textureSize(map, 0).x);\n"                                       \
  "  return 0.25 * (texture(map, vec3(c.xy + vec2(-t, -t), c.z)) +\n"                       \
  "                 texture(map, vec3(c.xy + vec2(t, -t), c.z)) +\n"                        \
  "                 texture(map, vec3(c.xy + vec2(-t, t), c.z)) +\n"                        \
  "                 texture(map, vec3(c.xy + vec2(t, t), c.z)));\n"                         \
  "}\n"                                                                                     \
  "float SunVisibility(vec3 n, vec3 world) {\n"                                             \
  "  if (uShadows == 0) return 1.0;\n"                                                      \
  "  float facing = clamp(dot(n, -uSunDirection), 0.0, 1.0);\n"                             \
  "  vec3 p = world + n * uShadowTexel * (1.0 + 2.0 * (1.0 - facing));\n"                   \
  "  vec4 s = uShadowMatrix * vec4(p, 1.0);\n"                                              \
  "  vec3 c = s.xyz / s.w * 0.5 + 0.5;\n"                                                   \
  "  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;\n" \
  "  float lit = ShadowTaps(uShadowMap, c);\n"                                              \
  "  if (uShadows == 2) lit = min(lit, ShadowTaps(uMovingShadowMap, c));\n"                 \
  "  return mix(1.0, lit, uShadowStrength);\n"                                              \
  "}\n"

// Shared by the scene and water fragment shaders.
#define VORN_LIGHTING                                                                          \
  "uniform vec3 uSunDirection;\n"                                                              \
  "uniform vec3 uSunColor;\n"                                                                  \
  "uniform vec3 uAmbient;\n"                                                                   \
  "uniform int uPointCount;\n"                                                                 \
  "uniform vec3 uPointPosition[4];\n"                                                          \
  "uniform vec3 uPointColor[4];\n"                                                             \
  "uniform float uPointRange[4];\n"                                                            \
  "uniform int uFog;\n"                                                                        \
  "uniform vec3 uFogColor;\n"                                                                  \
  "uniform vec2 uFogRange;\n"                                                                  \
  "uniform vec3 uCameraPosition;\n" VORN_SHADOW                                                \
  "vec3 Light(vec3 n, vec3 world) {\n"                                                         \
  "  float sun = max(dot(n, -uSunDirection), 0.0);\n"                                          \
  "  vec3 light = uAmbient + uSunColor * sun * (sun > 0.0 ? SunVisibility(n, world) : 1.0);\n" \
  "  for (int i = 0; i < 4; ++i) {\n"                                                          \
  "    if (i >= uPointCount) break;\n"                                                         \
  "    vec3 d = uPointPosition[i] - world;\n"                                                  \
  "    float dist = length(d);\n"                                                              \
  "    float fade = clamp(1.0 - dist / max(uPointRange[i], 0.0001), 0.0, 1.0);\n"              \
  "    light += uPointColor[i] * fade * fade * max(dot(n, d / max(dist, 0.0001)), 0.0);\n"     \
  "  }\n"                                                                                      \
  "  return light;\n"                                                                          \
  "}\n"                                                                                        \
  "vec3 Fog(vec3 rgb, vec3 world) {\n"                                                         \
  "  if (uFog == 0) return rgb;\n"                                                             \
  "  float span = max(uFogRange.y - uFogRange.x, 0.0001);\n"                                   \
  "  float f = clamp((distance(world, uCameraPosition) - uFogRange.x) / span, 0.0, 1.0);\n"    \
  "  return mix(rgb, uFogColor, f);\n"                                                         \
  "}\n"

// The precision line comes first because ES fragment shaders have no default float precision and
// the pasted uniforms need one. Mode 1 drops fragments above uPrintHeight in world height before
// any lighting; mode 2 returns the plain colour with neither light nor fog. In Light a point light
// fades with the square of its remaining range: at distance 5 of range 10, fade is 0.5 and a
// surface facing it gets 0.25 of the colour. Fog from 20 to 120 is half mixed in at 70. The loop
// stops at 4, the size of the arrays, whatever uPointCount says.
const char* const kSceneFragment =
    "precision highp float;\n"
    "in vec3 vWorld;\n"
    "in vec3 vNormal;\n"
    "in vec4 vColor;\n"
    "uniform vec4 uColor;\n"
    "uniform int uMode;\n"
    "uniform float uPrintHeight;\n"
    "layout(location = 0) out vec4 fragColor;\n" VORN_LIGHTING
    R"(
void main() {
  if (uMode == 1 && vWorld.y > uPrintHeight) discard;
  vec4 base = vColor * uColor;
  if (uMode == 2) {
    fragColor = base;
    return;
  }
  vec3 n = normalize(vNormal);
  // Cut-open printable meshes show their inside faces.
  if (!gl_FrontFacing) n = -n;
  fragColor = vec4(Fog(base.rgb * Light(n, vWorld), vWorld), base.a);
}
)";

// Two sine waves of world x and z lift the surface, so neighbouring water meshes line up at their
// seams. The height stays within 1.5 times uWaveHeight. dx and dz are the exact slopes of that
// sum: the second wave has half the height, so its x factor is 0.5 * -0.3 = -0.15 and its z factor
// 0.5 * 0.7 = 0.35. Change a wave's factors and these must change too, or the light no longer fits
// the shape.
const char* const kWaterVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform float uTime;
uniform float uWaveHeight;
uniform float uWaveSpeed;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  float p1 = world.x * 0.6 + world.z * 0.4 + uTime * uWaveSpeed;
  float p2 = world.x * -0.3 + world.z * 0.7 + uTime * uWaveSpeed * 1.3;
  world.y += uWaveHeight * (sin(p1) + 0.5 * sin(p2));
  float dx = uWaveHeight * (0.6 * cos(p1) - 0.15 * cos(p2));
  float dz = uWaveHeight * (0.4 * cos(p1) + 0.35 * cos(p2));
  vNormal = normalize(vec3(-dx, 1.0, -dz));
  vWorld = world.xyz;
  gl_Position = uViewProj * world;
}
)";

// The sky's share depends on the angle between normal and eye: nothing when looking straight along
// the normal, about 0.02 where their dot product is 0.5, and 0.35 at the very edge. h lies halfway
// between the directions to the eye and to the sun (uSunDirection points away from the sun, hence
// the minus), and the power of 64 keeps the glint narrow. The glint is added after Light, so
// shadows do not dim it. Fog goes last so that sky and glint fade with distance as well.
const char* const kWaterFragment =
    "precision highp float;\n"
    "in vec3 vWorld;\n"
    "in vec3 vNormal;\n"
    "uniform vec4 uColor;\n"
    "uniform vec3 uSkyColor;\n"
    "layout(location = 0) out vec4 fragColor;\n" VORN_LIGHTING
    R"(
void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  vec3 rgb = uColor.rgb * Light(n, vWorld);
  // Grazing angles reflect the sky; a small glint where the sun reflects.
  float fresnel = pow(1.0 - max(dot(n, toEye), 0.0), 4.0);
  rgb = mix(rgb, uSkyColor, fresnel * 0.35);
  vec3 h = normalize(toEye - uSunDirection);
  rgb += uSunColor * pow(max(dot(n, h), 0.0), 64.0) * 0.4;
  fragColor = vec4(Fog(rgb, vWorld), uColor.a);
}
)";

// One matrix takes the vertices all the way to clip space, so uTransform alone decides which space
// aPosition is in. Colour comes per vertex, which lets quads of different colours share a draw.
const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// Mode 2 reads only the red channel and uses it as coverage: a vertex alpha of 0.8 over a texel of
// 0.5 gives 0.4, with the vertex's rgb untouched. The discard comes after the texture is applied,
// so fully clear texels write neither colour nor depth.
const char* const kQuadFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uTextureMode;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uTextureMode == 1) c *= texture(uTexture, vUv);
  if (uTextureMode == 2) c.a *= texture(uTexture, vUv).r;
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

// The sun's shadow map: depth only, every caster of a map in one draw of
// world positions, each carrying its mesh's print height (a printable mesh
// casts only what is printed; others carry a height nothing reaches).
const char* const kDepthVertex = R"(
layout(location = 0) in vec4 aWorldAndCut;
uniform mat4 uViewProj;
out float vHeight;
out float vCut;
void main() {
  vHeight = aWorldAndCut.y;
  vCut = aWorldAndCut.w;
  gl_Position = uViewProj * vec4(aWorldAndCut.xyz, 1.0);
}
)";

// There is no colour output; a fragment that survives leaves just its depth, and discard keeps
// that from being written. The test is strict, as in the scene shader's mode 1, so a point exactly
// at the cut is both drawn and casts. Keep the two tests alike, or a mesh and its shadow would end
// at different heights.
const char* const kDepthFragment = R"(
precision highp float;
in float vHeight;
in float vCut;
void main() {
  if (vHeight > vCut) discard;
}
)";

#undef VORN_LIGHTING
#undef VORN_SHADOW

}  // namespace engine::shaders
