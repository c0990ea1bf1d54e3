#include "engine/render/Renderer.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/draw/UiDrawList.h"
#include "engine/log/Log.h"
#include "engine/render/DrawPoses.h"
#include "engine/render/Font.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSpace.h"
#include "engine/render/RenderTargets.h"
#include "engine/render/Shaders.h"
#include "engine/render/ShadowCasterCache.h"
#include "engine/render/SunShadow.h"

namespace engine {
namespace {

enum SceneMode { kModeLit = 0, kModePrintable = 1, kModeUnlit = 2 };
enum TextureMode { kNoTexture = 0, kColorTexture = 1, kAlphaTexture = 2 };
// The shadow maps' texture units; unit 0 carries sprites and glyphs.
constexpr int kShadowUnit = 1, kMovingShadowUnit = 2;
// The room a shadow map gets around what the camera sees, as a share of its
// side: the follow camera moves that far before the map is fitted anew.
constexpr float kShadowSlack = 0.25f;

// Init describes this layout to GL with offsetof and sizeof; a new or retyped field also needs its
// attribute changed there.
struct QuadVertex {
  Vec3 position;
  Vec2 uv;
  Color color;
};

// The weak pointer lets a mesh be freed while its GPU copy exists. The version tells which state
// of the mesh was last uploaded.
struct GpuMesh {
  std::weak_ptr<Mesh> source;
  uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

struct Lighting {
  bool haveSun = false;
  Vec3 sunDirection{0, -1, 0};
  Vec3 sunColor{0};
  float shadowStrength = 0;
  float shadowDistance = 0;
  Vec3 ambient{0.4f};
  int pointCount = 0;
  Vec3 pointPosition[Light::kMaxPointLights];
  Vec3 pointColor[Light::kMaxPointLights];
  float pointRange[Light::kMaxPointLights];
  bool fog = false;
  Vec3 fogColor{0};
  Vec2 fogRange{0, 1};
};

Vec3 Rgb(const Color& c) {
  return {c.r, c.g, c.b};
}

// Stands in for a renderer with no material. Being static, it outlives the raw pointers kept in
// MeshDraw.
const Material& DefaultMaterial() {
  static const Material m(ShaderKind::Lit);
  return m;
}

// Corners must run around the edge of the quad. They are split into triangles 0-1-2 and 0-2-3, so
// a quad costs six vertices.
void AppendQuad(std::vector<QuadVertex>& out, const Vec3 corners[4], const Vec2 uv[4],
                const Color& color) {
  for (int i : {0, 1, 2, 0, 2, 3})
    out.push_back({corners[i], uv[i], color});
}

}  // namespace

struct Renderer::Gpu {
  Options options;
  GlProgram scene, water, quad, depth;
  // The sun's shadows in two maps: what stands still, kept from frame to
  // frame, and what moves, drawn every frame; the frame's depth textures (0:
  // not drawn).
  ShadowTarget keptShadow, movingShadow;
  SunShadowFit keptFit;
  ShadowCasterCache casters;
  GLuint keptMap = 0, movingMap = 0;
  bool shadowFailed = false;
  MsaaTarget msaa;
  int msaaInUse = 0;
  GLuint quadVao = 0, quadVbo = 0;
  // The casters of a shadow map, in world space with their print heights.
  GLuint casterVao = 0, casterVbo = 0;
  std::vector<Vec4> casterVertices;
  // The raw address is just a key and is not followed. A new mesh may get a freed mesh's address;
  // Upload notices this through the source pointer.
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::map<std::string, GLuint, std::less<>> sprites;  // 0: failed to load
  std::map<int, GLuint> atlases;                       // by baked pixel size
  std::shared_ptr<Font> font;
  // Set before loading, so a missing font is looked for once and not on each frame.
  bool fontTried = false;
  DrawPoses poses;
  // Size of the last presented frame, which Capture reads back. Starting at 1 gives Capture a
  // valid size before the first Present.
  int width = 1, height = 1;
  bool ready = false;

  ~Gpu() {
    for (auto& [k, m] : meshes)
      Release(m);
    for (auto& [k, t] : sprites) {
      if (t) glDeleteTextures(1, &t);
    }
    for (auto& [k, t] : atlases)
      glDeleteTextures(1, &t);
    if (quadVbo) glDeleteBuffers(1, &quadVbo);
    if (quadVao) glDeleteVertexArrays(1, &quadVao);
    if (casterVbo) glDeleteBuffers(1, &casterVbo);
    if (casterVao) glDeleteVertexArrays(1, &casterVao);
  }

  static void Release(GpuMesh& m) {
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    // Back to zero names, which Upload reads as "not created yet".
    m = {};
  }

  void Init() {
    ready = scene.Compile("scene", shaders::kSceneVertex, shaders::kSceneFragment);
    ready = water.Compile("water", shaders::kWaterVertex, shaders::kWaterFragment) && ready;
    ready = quad.Compile("quad", shaders::kQuadVertex, shaders::kQuadFragment) && ready;
    ready = depth.Compile("depth", shaders::kDepthVertex, shaders::kDepthFragment) && ready;
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVbo);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    const GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(QuadVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(QuadVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(QuadVertex, color));
    glGenVertexArrays(1, &casterVao);
    glGenBuffers(1, &casterVbo);
    glBindVertexArray(casterVao);
    glBindBuffer(GL_ARRAY_BUFFER, casterVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vec4), nullptr);
    glBindVertexArray(0);
  }

  // --- meshes ------------------------------------------------------------------

  GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh) {
    // An unseen mesh gets an empty entry here, with vao 0.
    GpuMesh& g = meshes[mesh.get()];
    // The copy is reused only if it exists, belongs to this very mesh and has its current version.
    // A changed mesh or a reused address falls through and is uploaded again into the same GL
    // objects.
    if (g.vao && g.source.lock() == mesh && g.version == mesh->Version()) return &g;
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    g.source = mesh;
    g.version = mesh->Version();
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    const auto& c = mesh->Colors();
    std::vector<float> data;
    // Ten floats per vertex: position 3, normal 3, colour 4. The stride and the offsets 3 and 6
    // below depend on this order.
    data.reserve(v.size() * 10);
    for (size_t i = 0; i < v.size(); ++i) {
      // Normals or colours whose count differs from the vertex count are not used at all; the
      // vertices then get an upward normal or the default colour.
      Vec3 normal = i < n.size() && n.size() == v.size() ? n[i] : Vec3(0, 1, 0);
      Color color = c.size() == v.size() ? c[i] : Color{};
      data.insert(data.end(), {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, color.r,
                               color.g, color.b, color.a});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)(6 * sizeof(float)));
    // The index buffer binding is part of the vertex array's state, so it must happen while g.vao
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    const auto& t = mesh->Triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(t.size() * sizeof(uint32_t)),
                 t.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(t.size());
    glBindVertexArray(0);
    // The pointer stays valid while other meshes are added, because unordered_map does not move
    // its elements. PruneMeshes can erase it, but runs after the drawing.
    return &g;
  }

  // GPU copies of meshes nobody holds any more.
  void PruneMeshes() {
    // erase returns the next entry, so the iterator is advanced by hand only when nothing was
    // erased.
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->second.source.expired()) {
        Release(it->second);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
  }

  // --- textures ----------------------------------------------------------------

  GLuint Sprite(std::string_view path) {
    // The map's std::less<> allows a lookup by string_view without building a string. Failed paths
    // are found too, as 0.
    auto it = sprites.find(path);
    if (it != sprites.end()) return it->second;
    GLuint tex = 0;
    if (auto img = Image::LoadPng(options.contentRoot + "/" + std::string(path))) {
      glGenTextures(1, &tex);
      glBindTexture(GL_TEXTURE_2D, tex);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->Width(), img->Height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, img->Pixels().data());
      // GL's default minifying filter expects mipmaps. None are made here, so without this line
      // the texture would be incomplete and not sample properly.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
      Log::Error("Renderer: sprite '" + std::string(path) + "' not found; drawn as plain colour");
    }
    // Also stores a failure, so the error is logged once per path and the file is not tried again
    // on each frame.
    sprites.emplace(std::string(path), tex);
    return tex;
  }

  // Returns null if the one loading attempt failed; DrawUiText then draws nothing.
  Font* GetFont() {
    if (!fontTried) {
      fontTried = true;
      font = Font::LoadDefault();
    }
    return font.get();
  }

  // Uploads an atlas once per baked pixel size; later calls with that size return the texture
  // without reading the pixels again.
  GLuint AtlasTexture(const Font::Atlas& a) {
    auto it = atlases.find(a.pixelSize);
    if (it != atlases.end()) return it->second;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // The atlas has one byte per pixel. With GL's default alignment of 4, a row 5 pixels wide
    // would be read as 8 bytes and the glyphs would come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a.width, a.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 a.alpha.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlases.emplace(a.pixelSize, tex);
    return tex;
  }

  // --- quads -------------------------------------------------------------------

  void DrawQuads(const std::vector<QuadVertex>& verts, const Mat4& transform, GLuint texture,
                 TextureMode mode, GLint wrap = GL_CLAMP_TO_EDGE) {
    if (verts.empty()) return;
    quad.Use();
    quad.Set("uTransform", transform);
    // With no texture the mode is forced to kNoTexture, so a sprite that failed to load is drawn
    // in its vertex colour.
    quad.Set("uTextureMode", texture ? static_cast<int>(mode) : static_cast<int>(kNoTexture));
    quad.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (texture) {
      // Wrapping is stored in the texture, not in the draw call. It is set each time because a
      // line may tile the same sprite that a UI quad clamps.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    // Replaces the whole buffer on each call. Draws already issued still see their old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(QuadVertex)),
                 verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    glBindVertexArray(0);
  }

  // Turns the rectangle about its pivot, which is given as a fraction of the rectangle. With x 10,
  // width 100 and pivot 0.5 the pivot lies at 60; at 90 degrees a corner offset of (50, 0) becomes
  // (0, 50), a counter-clockwise turn with y up.
  void DrawUiQuad(const UiQuad& q, const Mat4& transform) {
    const ScreenRect& r = q.rect;
    const Vec2 pivot(r.x + r.width * q.pivot.x, r.y + r.height * q.pivot.y);
    const float a = q.rotationDegrees * math::kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    auto place = [&](float x, float y) {
      Vec2 d = Vec2(x, y) - pivot;
      return Vec3(pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c, 0);
    };
    const Vec3 corners[4] = {place(r.x, r.y), place(r.x + r.width, r.y),
                             place(r.x + r.width, r.y + r.height), place(r.x, r.y + r.height)};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<QuadVertex> verts;
    AppendQuad(verts, corners, uv, q.color);
    GLuint tex = q.sprite.empty() ? 0 : Sprite(q.sprite);
    DrawQuads(verts, transform, tex, kColorTexture);
  }

  // Puts all glyphs of the text into one vertex list, so a text costs one draw call.
  void DrawUiText(const UiText& t, const Mat4& transform) {
    Font* f = GetFont();
    if (!f || t.text.empty()) return;
    std::vector<QuadVertex> verts;
    for (const Font::GlyphQuad& g : f->Layout(t)) {
      const ScreenRect& r = g.rect;
      const Vec3 corners[4] = {{r.x, r.y, 0},
                               {r.x + r.width, r.y, 0},
                               {r.x + r.width, r.y + r.height, 0},
                               {r.x, r.y + r.height, 0}};
      // uv0 and uv1 are opposite corners; the other two mix their coordinates, in the same order
      // as the corners above.
      const Vec2 uv[4] = {g.uv0, {g.uv1.x, g.uv0.y}, g.uv1, {g.uv0.x, g.uv1.y}};
      AppendQuad(verts, corners, uv, t.color);
    }
    DrawQuads(verts, transform, AtlasTexture(f->AtlasFor(t.fontSize)), kAlphaTexture);
  }

  // Draws in list order. Neither caller has depth writes on, so later items cover earlier ones
  // where they overlap.
  void DrawUiItems(const std::vector<UiDrawItem>& items, const Mat4& transform) {
    for (const UiDrawItem& item : items) {
      if (item.kind == UiDrawItem::Kind::Quad) {
        DrawUiQuad(item.quad, transform);
      } else {
        DrawUiText(item.text, transform);
      }
    }
  }

  // --- the scene ---------------------------------------------------------------

  Lighting GatherLights(const Runtime& rt, const Vec3& cameraPosition) {
    Lighting l;
    const RenderSettings defaults;
    const RenderSettings* s = rt.GetModule<RenderSettings>();
    if (!s) s = &defaults;
    l.ambient = Rgb(s->ambientColor);
    l.fog = s->fog;
    l.fogColor = Rgb(s->fogColor);
    l.fogRange = {s->fogStartDistance, s->fogEndDistance};
    std::vector<Light*> points;
    for (Light* light : rt.FindObjectsOfType<Light>()) {
      if (!light->IsActiveAndEnabled()) continue;
      if (light->type == LightType::Point) {
        points.push_back(light);
      } else if (!l.haveSun) {
        l.haveSun = true;
        l.sunDirection = math::Normalize(light->GetTransform().Forward());
        l.sunColor = Rgb(light->color) * light->intensity;
        l.shadowStrength = math::Clamp(light->shadowStrength, 0.0f, 1.0f);
        l.shadowDistance = light->shadowDistance;
      }
    }
    std::stable_sort(points.begin(), points.end(), [&](Light* a, Light* b) {
      return math::Distance(a->GetTransform().Position(), cameraPosition) <
             math::Distance(b->GetTransform().Position(), cameraPosition);
    });
    for (Light* p : points) {
      if (l.pointCount == Light::kMaxPointLights) break;
      l.pointPosition[l.pointCount] = p->GetTransform().Position();
      l.pointColor[l.pointCount] = Rgb(p->color) * p->intensity;
      l.pointRange[l.pointCount] = p->range;
      ++l.pointCount;
    }
    return l;
  }

  // The uniforms every mesh of the frame shares, set once per program.
  static void ApplyFrame(GlProgram& p, const Mat4& viewProj, const Lighting& l,
                         const Vec3& cameraPosition, const SunShadowFit& fit) {
    p.Use();
    p.Set("uViewProj", viewProj);
    p.Set("uShadowMatrix", fit.viewProj);
    p.Set("uShadowTexel", fit.texelSize);
    p.Set("uShadowStrength", l.shadowStrength);
    p.Set("uShadowMap", kShadowUnit);
    p.Set("uMovingShadowMap", kMovingShadowUnit);
    p.Set("uSunDirection", l.sunDirection);
    p.Set("uSunColor", l.sunColor);
    p.Set("uAmbient", l.ambient);
    p.Set("uPointCount", l.pointCount);
    if (l.pointCount > 0) {
      glUniform3fv(p.Location("uPointPosition"), l.pointCount, &l.pointPosition[0].x);
      glUniform3fv(p.Location("uPointColor"), l.pointCount, &l.pointColor[0].x);
      glUniform1fv(p.Location("uPointRange"), l.pointCount, l.pointRange);
    }
    p.Set("uFog", l.fog ? 1 : 0);
    p.Set("uFogColor", l.fogColor);
    p.Set("uFogRange", l.fogRange);
    p.Set("uCameraPosition", cameraPosition);
  }

  struct MeshDraw {
    const MeshRenderer* renderer;
    std::shared_ptr<Mesh> mesh;
    const Material* material;
    Mat4 model;
    float distance;
  };
  // The frame's casters; members, so their room is kept between frames.
  std::vector<const MeshDraw*> stillCasters, movingCasters;

  void DrawMesh(const MeshDraw& d, const Vec3& sky, float time) {
    GpuMesh* g = Upload(d.mesh);
    const Material& m = *d.material;
    const Color color = m.MainColor();
    GlProgram& p = m.shader == ShaderKind::Water ? water : scene;
    p.Use();
    p.Set("uModel", d.model);
    p.Set("uColor", color.ToVec4());
    const int shadowMaps = !keptMap ? 0 : movingMap ? 2 : 1;
    p.Set("uShadows", d.renderer->receiveShadows ? shadowMaps : 0);
    if (m.shader == ShaderKind::Water) {
      p.Set("uSkyColor", sky);
      p.Set("uTime", time);
      p.Set("uWaveHeight", m.GetFloat(Material::kWaveHeight, 0.08f));
      p.Set("uWaveSpeed", m.GetFloat(Material::kWaveSpeed, 1.0f));
    } else {
      const int mode = m.shader == ShaderKind::Printable ? kModePrintable
                       : m.shader == ShaderKind::Unlit   ? kModeUnlit
                                                         : kModeLit;
      p.Set("uMode", mode);
      p.Set("uPrintHeight", m.PrintHeight());
      p.Set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(d.model))));
    }
    // A printable mesh is cut open at its print height: show the inside too.
    if (m.shader == ShaderKind::Printable) glDisable(GL_CULL_FACE);
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    if (m.shader == ShaderKind::Printable) glEnable(GL_CULL_FACE);
  }

  void DrawLines(const Runtime& rt, const Mat4& viewProj, const Vec3& camPos) {
    for (LineRenderer* line : rt.FindObjectsOfType<LineRenderer>()) {
      if (!line->IsActiveAndEnabled()) continue;
      // The ribbon is rebuilt for each frame because its shape depends on the camera position.
      std::vector<LineRenderer::Vertex> ribbon = line->BuildRibbon(camPos);
      if (ribbon.empty()) continue;
      // The material's main colour multiplies the colours along the line; its shader kind plays no
      // part here.
      const Color tint = line->material ? line->material->MainColor() : Color{};
      std::vector<QuadVertex> verts;
      verts.reserve(ribbon.size());
      for (const auto& v : ribbon) {
        verts.push_back(
            {v.position,
             v.uv,
             {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a}});
      }
      GLuint tex = 0;
      if (line->material && !line->material->texture.empty()) tex = Sprite(line->material->texture);
      const GLint wrap = line->textureMode == LineTextureMode::Tile ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      DrawQuads(verts, viewProj, tex, kColorTexture, wrap);
    }
  }

  void DrawParticles(const std::vector<ParticleQuad>& particles, const Mat4& viewProj,
                     const Quat& camRot) {
    if (particles.empty()) return;
    // Built from the camera's own right and up, the quads face the screen whichever way the camera
    // turns. A particle of size 2 reaches 1 unit from its position along each axis.
    const Vec3 right = camRot * math::kRight, up = camRot * math::kUp;
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<QuadVertex> verts;
    verts.reserve(particles.size() * 6);
    for (const ParticleQuad& p : particles) {
      const Vec3 r = right * (p.size / 2), u = up * (p.size / 2);
      const Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                               p.position - r + u};
      AppendQuad(verts, corners, uv, p.color);
    }
    DrawQuads(verts, viewProj, 0, kNoTexture);
  }

  // --- the frame -------------------------------------------------------------

  // The sun's shadow map for the frame, fitted anew only when the kept fit no
  // longer serves the camera; invalid when there are no shadows to draw.
  SunShadowFit FitShadows(const Camera& camera, const Lighting& lights, float aspect,
                          bool& refitted) {
    refitted = false;
    if (!options.shadows || !lights.haveSun || lights.shadowStrength <= 0) return {};
    SunShadowView view;
    const Transform& ct = camera.GetTransform();
    view.cameraPosition = ct.Position();
    view.cameraRotation = ct.Rotation();
    view.lens = camera.lens;
    view.aspect = aspect;
    view.sunDirection = lights.sunDirection;
    view.distance = lights.shadowDistance;
    view.mapSize = options.shadowMapSize;
    view.slack = kShadowSlack;
    if (StillCovers(keptFit, view)) return keptFit;
    refitted = true;
    return FitSunShadow(view);
  }

  // Draws what casts into the sun's shadow maps and sets the frame's maps
  // (none without a sun, with shadows off or on a driver without depth
  // targets). What stands still is drawn into the kept map only when that
  // changes; what moves into a map of its own, when anything does.
  void DrawShadowMaps(const std::vector<MeshDraw>& opaque, const std::vector<MeshDraw>& transparent,
                      const SunShadowFit& fit, bool refitted) {
    keptMap = movingMap = 0;
    if (fit.valid && !shadowFailed && !keptShadow.Valid()) {
      shadowFailed =
          !keptShadow.Create(options.shadowMapSize) || !movingShadow.Create(options.shadowMapSize);
    }
    if (!fit.valid || !keptShadow.Valid() || !movingShadow.Valid()) {
      casters.Clear();
      keptFit = {};
      return;
    }
    keptFit = fit;
    SortCasters(opaque, transparent, fit, refitted);
    if (casters.KeptMapDue()) {
      keptShadow.Begin();
      DrawCasters(stillCasters, fit);
    }
    keptMap = keptShadow.Texture();
    if (movingCasters.empty()) return;
    movingShadow.Begin();
    DrawCasters(movingCasters, fit);
    movingMap = movingShadow.Texture();
  }

  void SortCasters(const std::vector<MeshDraw>& opaque, const std::vector<MeshDraw>& transparent,
                   const SunShadowFit& fit, bool refitted) {
    stillCasters.clear();
    movingCasters.clear();
    casters.BeginFrame(refitted);
    for (const auto* draws : {&opaque, &transparent}) {
      for (const MeshDraw& d : *draws) {
        const Material& m = *d.material;
        if (!d.renderer->castShadows || m.shader == ShaderKind::Water) continue;
        const bool printable = m.shader == ShaderKind::Printable;
        ShadowCasterCache::Caster c;
        c.id = d.renderer;
        c.model = d.model;
        c.mesh = d.mesh.get();
        c.meshVersion = d.mesh->Version();
        c.cut = printable ? m.PrintHeight() : 0;
        // Most of a long level lies outside the map: its vertices need not
        // be transformed a second time.
        c.reaches = ReachesShadowMap(fit, d.model, d.mesh->Bounds());
        const bool still = casters.Sort(c);
        if (c.reaches) (still ? stillCasters : movingCasters).push_back(&d);
      }
    }
  }

  // The casters go to the GPU as one batch of world-space triangles: the
  // casters of a frame are many small meshes (a character's limbs, what it
  // carries), and one draw costs far less than one per mesh.
  void DrawCasters(const std::vector<const MeshDraw*>& draws, const SunShadowFit& fit) {
    casterVertices.clear();
    for (const MeshDraw* d : draws)
      AppendCaster(*d);
    if (casterVertices.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both sides cast: planes and cut-open prints have no back to stand in.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Depth slopes away from the sun on surfaces it grazes; pushing the
    // stored depth back by the slope keeps lit surfaces clear of their own
    // shadow without lifting shadows off their casters.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth.Use();
    depth.Set("uViewProj", fit.viewProj);
    glBindVertexArray(casterVao);
    glBindBuffer(GL_ARRAY_BUFFER, casterVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(casterVertices.size() * sizeof(Vec4)),
                 casterVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(casterVertices.size()));
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  void AppendCaster(const MeshDraw& d) {
    const Material& m = *d.material;
    // Above any world height: nothing is cut.
    const float cut = m.shader == ShaderKind::Printable ? m.PrintHeight() : 3.0e38f;
    const std::vector<Vec3>& v = d.mesh->Vertices();
    const std::vector<uint32_t>& t = d.mesh->Triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      if (t[i] >= v.size() || t[i + 1] >= v.size() || t[i + 2] >= v.size()) continue;
      for (size_t k = i; k < i + 3; ++k)
        casterVertices.emplace_back(math::TransformPoint(d.model, v[t[k]]), cut);
    }
  }

  // Binds what the frame is drawn into (the multisampled target or the
  // window) and clears it.
  void BeginFrame(const Color& background) {
    if (msaaInUse) {
      msaa.Begin();
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, width, height);
    glClearColor(background.r, background.g, background.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  void DrawScene(Runtime& rt, const Camera& camera, const UiDrawList* list) {
    const Transform& ct = camera.GetTransform();
    const Vec3 camPos = ct.Position();
    const Quat camRot = ct.Rotation();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Mat4 viewProj =
        RenderSpace::Projection(camera.lens, aspect) * RenderSpace::View(camPos, camRot);
    const Lighting lights = GatherLights(rt, camPos);
    const Vec3 sky = Rgb(camera.backgroundColor);
    const float time = static_cast<float>(rt.GetTime().time);

    poses.Gather(rt);
    std::vector<MeshDraw> opaque, transparent;
    for (MeshRenderer* r : rt.FindObjectsOfType<MeshRenderer>()) {
      if (!r->IsActiveAndEnabled()) continue;
      const MeshFilter* f = r->GetComponent<MeshFilter>();
      if (!f || !f->mesh || f->mesh->TriangleCount() == 0) continue;
      const Material* m = r->SharedMaterial() ? r->SharedMaterial().get() : &DefaultMaterial();
      const Mat4 model = poses.WorldMatrix(r->GetTransform());
      const Vec3 centre = math::TransformPoint(model, f->mesh->Bounds().center);
      MeshDraw d{r, f->mesh, m, model, math::Distance(centre, camPos)};
      (m->IsTransparent() ? transparent : opaque).push_back(std::move(d));
    }

    bool refitted = false;
    const SunShadowFit fit = FitShadows(camera, lights, aspect, refitted);
    DrawShadowMaps(opaque, transparent, fit, refitted);
    BeginFrame(camera.backgroundColor);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, keptMap);
    glActiveTexture(GL_TEXTURE0 + kMovingShadowUnit);
    glBindTexture(GL_TEXTURE_2D, movingMap);
    glActiveTexture(GL_TEXTURE0);
    ApplyFrame(scene, viewProj, lights, camPos, fit);
    ApplyFrame(water, viewProj, lights, camPos, fit);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    RenderSpace::ApplyFrontFace();
    glDisable(GL_BLEND);
    for (const MeshDraw& d : opaque)
      DrawMesh(d, sky, time);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });
    for (const MeshDraw& d : transparent)
      DrawMesh(d, sky, time);

    glDisable(GL_CULL_FACE);
    DrawLines(rt, viewProj, camPos);
    if (list) {
      DrawParticles(list->particles, viewProj, camRot);
      for (const WorldUiBatch& batch : list->world) {
        DrawUiItems(batch.items, viewProj * batch.canvasToWorld);
      }
    }
    glDepthMask(GL_TRUE);
  }

  void Present(Runtime& rt) {
    width = std::max(rt.GetInput().ScreenWidth(), 1);
    height = std::max(rt.GetInput().ScreenHeight(), 1);
#ifdef __EMSCRIPTEN__
    // The browser's context antialiases the canvas itself.
    msaaInUse = 0;
#else
    msaaInUse = ready ? msaa.Ensure(width, height, options.msaaSamples) : 0;
#endif
    keptMap = movingMap = 0;
    const Camera* camera = FindMainCamera(rt);
    const UiDrawListModule* ui = rt.GetModule<UiDrawListModule>();
    const UiDrawList* list = ui ? &ui->list : nullptr;
    if (ready && camera) {
      DrawScene(rt, *camera, list);
    } else {
      BeginFrame(camera ? camera->backgroundColor : Color{0, 0, 0, 1});
    }
    if (ready && list) {
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      DrawUiItems(list->screen,
                  RenderSpace::ScreenPixels(static_cast<float>(width), static_cast<float>(height)));
    }
    if (msaaInUse) msaa.ResolveToWindow();
    PruneMeshes();
  }
};

// Creates GL objects and compiles the shaders at once, so a current context is needed here.
Renderer::Renderer(Options options) : gpu_(std::make_unique<Gpu>()) {
  gpu_->options = std::move(options);
  gpu_->Init();
}

Renderer::~Renderer() = default;

bool Renderer::Ready() const {
  return gpu_ && gpu_->ready;
}

void Renderer::SetShadows(bool on) {
  if (gpu_) gpu_->options.shadows = on;
}

void Renderer::SetMsaaSamples(int samples) {
  if (gpu_) gpu_->options.msaaSamples = samples;
}

bool Renderer::ShadowsDrawn() const {
  return gpu_ && gpu_->keptMap != 0;
}

int Renderer::MsaaSamples() const {
  return gpu_ ? gpu_->msaaInUse : 0;
}

// Frees the GL objects while the context still exists, ahead of the destructor. A second call has
// no effect.
void Renderer::Shutdown() {
  gpu_.reset();
}

void Renderer::OnPresent(Runtime& rt) {
  drew_ = false;
  if (!gpu_) return;
  // Every frame of a picture run is drawn, so any frame can be captured.
  if (!gpu_->options.drawEveryPausedFrame && !redraw_.NeedsDraw(rt)) return;
  gpu_->Present(rt);
  drew_ = true;
}

// An active camera tagged "MainCamera" is preferred; otherwise the first active camera found is
// used. Returns null if there is none.
Camera* Renderer::FindMainCamera(const Runtime& rt) {
  for (Object* o : rt.FindObjectsWithTag("MainCamera")) {
    for (Camera* c : o->GetComponents<Camera>()) {
      if (c->IsActiveAndEnabled()) return c;
    }
  }
  for (Camera* c : rt.FindObjectsOfType<Camera>()) {
    if (c->IsActiveAndEnabled()) return c;
  }
  return nullptr;
}

// Reads the back buffer, so it must be called after Present and before the buffers are swapped,
// when its content becomes undefined. After Shutdown it returns an empty image.
Image Renderer::Capture() const {
  Image img;
  if (!gpu_) return img;
  // The image must have its full size first, as glReadPixels writes straight into its pixels.
  img.Resize(gpu_->width, gpu_->height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, gpu_->width, gpu_->height, GL_RGBA, GL_UNSIGNED_BYTE, img.Pixels().data());
  // The window has no use for alpha; a screenshot is opaque.
  for (size_t i = 3; i < img.Pixels().size(); i += 4)
    img.Pixels()[i] = 255;
  return img;
}

// Takes its picture through Capture and so has the same timing rule. Returns false, without
// logging here, if the file cannot be written.
bool Renderer::SaveScreenshot(const std::string& path) const {
  Image img = Capture();
  if (!img.SavePng(path)) return false;
  Log::Info("Renderer: screenshot written to " + path);
  return true;
}

}  // namespace engine
