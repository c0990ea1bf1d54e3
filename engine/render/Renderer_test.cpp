#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/App.h"
#include "engine/app/Window.h"
#include "engine/draw/UiDrawList.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSpace.h"
#include "engine/render/ShadowCasterCache.h"
#include "engine/testing/GlDriver.h"
#include "engine/testing/TestRuntime.h"

namespace engine {
namespace {

TEST(Renderer, MainCameraIsTheEnabledTaggedOneElseTheFirstEnabled) {
  testing::TestRuntime t;
  Object& plain = t->CreateObject("Plain");
  Camera& first = plain.AddComponent<Camera>();
  Object& tagged = t->CreateObject("Tagged");
  tagged.SetTag("MainCamera");
  Camera& main = tagged.AddComponent<Camera>();
  EXPECT_EQ(Renderer::FindMainCamera(t.rt()), &main);
  main.SetEnabled(false);
  // With its camera disabled, the tagged object no longer counts, even though the object itself is
  // still active.
  EXPECT_EQ(Renderer::FindMainCamera(t.rt()), &first);
  // An enabled camera on an inactive object is passed over too, and the tagged one is still
  // disabled, so nothing is left to find.
  plain.SetActive(false);
  EXPECT_EQ(Renderer::FindMainCamera(t.rt()), nullptr);
}

// Fills the draw list the way the UI and particle modules do, in OnPresent.
class FixedDrawList : public RuntimeModule {
 public:
  // Kept between frames and appended again at each OnPresent, so a test fills it once.
  // UiDrawListModule must already be in the runtime, because the lookup result is used without a
  // null check, and this module must come before the Renderer for its items to be in the same
  // frame.
  UiDrawList items;
  void OnPresent(Runtime& rt) override {
    UiDrawList& list = rt.GetModule<UiDrawListModule>()->list;
    list.screen.insert(list.screen.end(), items.screen.begin(), items.screen.end());
    list.particles.insert(list.particles.end(), items.particles.begin(), items.particles.end());
  }
};

// The rectangle is x, y, width, height in pixels from the bottom left, the same origin as Capture:
// {10, 380, 250, 80} covers columns 10 to 259 and rows 380 to 459. The kind is left at its
// default, unlike in Text.
UiDrawItem Quad(ScreenRect r, Color c, std::string_view sprite = {}) {
  UiDrawItem item;
  item.quad.rect = r;
  item.quad.color = c;
  item.quad.sprite = sprite;
  return item;
}

UiDrawItem Text(ScreenRect r, std::string_view s, float size, Color c) {
  UiDrawItem item;
  item.kind = UiDrawItem::Kind::Text;
  item.text = {r, s, size, c, TextAlign::Center};
  return item;
}

// The scene shader multiplies vertex colour by material colour, so a colour can be baked into the
// mesh. That lets the red and yellow boxes share one lit material.
Object& AddMesh(Runtime& rt, const char* name, std::shared_ptr<Mesh> mesh,
                std::shared_ptr<Material> material, Vec3 position) {
  Object& o = rt.CreateObject(name);
  o.AddComponent<MeshFilter>().mesh = std::move(mesh);
  o.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
  o.GetTransform().SetPosition(position);
  return o;
}

::testing::AssertionResult Near(Color got, Color want, float tolerance = 3.0f / 255) {
  // Alpha is not compared. The default tolerance of 3/255, about 0.012, leaves room for 8-bit
  // rounding, since 0.7 is stored as 178 or 179 out of 255.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r << ", "
         << want.g << ", " << want.b << ")";
}

// Red dominant, and so on: lit colours depend on the light, their hue does not.
bool Dominant(Color c, char channel) {
  // Each case has a brightness floor of 0.3, so a black pixel, whose ratios mean nothing, matches
  // no hue. An unknown letter returns false and so fails the expectation.
  switch (channel) {
    case 'r':
      return c.r > 0.3f && c.r > 2 * c.g && c.r > 2 * c.b;
    case 'y':
      return c.r > 0.3f && c.g > 0.3f && c.b < 0.5f * c.r;
    case 'b':
      return c.b > 0.3f && c.b > c.r + 0.15f && c.b > c.g;
    default:
      return false;
  }
}

// Frees the renderer's GPU objects before the window and its context go.
struct ShutdownFirst {
  explicit ShutdownFirst(Renderer& renderer) : r(renderer) {}
  ShutdownFirst(const ShutdownFirst&) = delete;
  ShutdownFirst& operator=(const ShutdownFirst&) = delete;
  ~ShutdownFirst() { r.Shutdown(); }
  Renderer& r;
};

// Under a display (tools/test.sh runs every test under Xvfb): a known scene
// drawn to a small window, checked at chosen pixels.
TEST(RendererScreenshot, KnownSceneHasTheExpectedColoursAtChosenPixels) {
  if (!App::DisplayAvailable())
    GTEST_SKIP() << "no display; tools/test.sh runs this test under Xvfb";
  const auto dir = std::filesystem::temp_directory_path() / "vorn_renderer_test";
  std::filesystem::create_directories(dir / "ui");
  // The folder doubles as the renderer's contentRoot, so the sprite path "ui/magenta.png" used
  // below resolves to this file. It has to exist before the frame is drawn.
  ASSERT_TRUE(Image(8, 8, {1, 0, 1, 1}).SavePng((dir / "ui" / "magenta.png").string()));

  testing::TestRuntime t;
  std::string error;
  std::unique_ptr<Window> window = Window::Open({270, 480, "vorn test", false}, t.rt(), error);
  ASSERT_TRUE(window) << error;
  testing::PinGlDriver();
  const int w = t->GetInput().ScreenWidth(), h = t->GetInput().ScreenHeight();
  ASSERT_EQ(w, 270);
  ASSERT_EQ(h, 480);
  // Order matters from here on: the list's owner, then the module that fills it, then the Renderer
  // that draws it, all within the same OnPresent round.
  t->AddModule<UiDrawListModule>();
  t->AddModule<RenderSettings>();
  FixedDrawList& ui = t->AddModule<FixedDrawList>();
  Renderer& renderer = t->AddModule<Renderer>(Renderer::Options{dir.string()});
  const ShutdownFirst guard{renderer};
  ASSERT_TRUE(renderer.Ready());

  const Color sky{0.5f, 0.7f, 0.9f, 1};
  Object& cam = t->CreateObject("Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>().backgroundColor = sky;
  // At the boxes' height and looking along +Z, so the red box at (0, 1, 0) lands in the centre of
  // the picture, 6 units away.
  cam.GetTransform().SetPosition({0, 1, -6});
  Object& sun = t->CreateObject("Sun");
  sun.AddComponent<Light>();
  sun.GetTransform().SetRotation(math::Euler(50, 0, 0));
  auto lit = std::make_shared<Material>(ShaderKind::Lit);
  AddMesh(t.rt(), "Red box", MeshBuilder::Box(Vec3(1.2f), {0.9f, 0.1f, 0.1f, 1}), lit, {0, 1, 0});
  AddMesh(t.rt(), "Yellow box", MeshBuilder::Box(Vec3(0.6f), {0.9f, 0.8f, 0.1f, 1}), lit,
          {1.4f, 1, 0});
  AddMesh(t.rt(), "Water", MeshBuilder::Plane(40, 40, 8, 8),
          std::make_shared<Material>(ShaderKind::Water, Color{0.1f, 0.4f, 0.8f, 0.9f}), {0, 0, 0});

  // Printed up to y = 2.2 of its 1.8..2.6.
  auto printable = std::make_shared<Material>(ShaderKind::Printable);
  printable->SetFloat(Material::kPrintHeight, 2.2f);
  AddMesh(t.rt(), "Print", MeshBuilder::Box(Vec3(0.8f)), printable, {0, 2.2f, 0});
  // The same cut carried by a property the content names; the default name
  // is then only another float.
  auto renamed = std::make_shared<Material>(ShaderKind::Printable);
  renamed->printHeightProperty = "cutHeight";
  renamed->SetFloat("cutHeight", 2.2f);
  // Far above the box's top at 2.6. If the default name still set the cut, the whole box would
  // show and the sky check at column 45, row 348 would fail.
  renamed->SetFloat(Material::kPrintHeight, 10);
  AddMesh(t.rt(), "Renamed print", MeshBuilder::Box(Vec3(0.8f)), renamed, {-1.3f, 2.2f, 0});

  ui.items.particles.push_back({{-1.4f, 1, 0}, 0.6f, {0, 1, 1, 1}});
  ui.items.screen.push_back(Quad({10, 10, 60, 60}, {0, 1, 0, 1}));
  // A white tint leaves the sprite's own magenta unchanged, so the pixel check sees the file's
  // colour.
  ui.items.screen.push_back(Quad({200, 10, 60, 60}, {1, 1, 1, 1}, "ui/magenta.png"));
  ui.items.screen.push_back(Quad({10, 380, 250, 80}, {0, 0, 0, 1}));
  // Pushed after the black quad because the text has to be drawn over it; the ink count below
  // fails if the backing covers it.
  ui.items.screen.push_back(Text({10, 380, 250, 80}, "VORN", 48, {1, 1, 1, 1}));

  t.Frame();
  // Capture and SaveScreenshot read the same drawn frame, with no Frame call between them, which
  // is what lets the file be compared with img at the end.
  const Image img = renderer.Capture();
  const auto shot = dir / "screenshot.png";
  ASSERT_TRUE(renderer.SaveScreenshot(shot.string()));
  std::cout << "screenshot: " << shot.string() << "\n";

  // Row 0 is the bottom of the image, so h - 10 is close to the top edge.
  EXPECT_TRUE(Near(img.GetPixel(w / 2, h - 10), sky)) << "sky";
  EXPECT_TRUE(Dominant(img.GetPixel(w / 2, h / 2), 'r')) << "red box in the centre";
  // +X is to the right on screen: the yellow box right, the particle left.
  EXPECT_TRUE(Dominant(img.GetPixel(232, h / 2), 'y')) << "yellow box on the right";
  // The mirror of column 232 about the centre: 135 + 97 for the yellow box at x = 1.4 and 135 - 97
  // = 38 for the particle at x = -1.4. The particle is unlit, so its exact colour is expected.
  EXPECT_TRUE(Near(img.GetPixel(270 - 232, h / 2), {0, 1, 1, 1})) << "particle on the left";
  EXPECT_TRUE(Dominant(img.GetPixel(w / 2, 100), 'b')) << "water below the horizon";
  // If 1.4 units span 97 pixels at the boxes' depth, one unit is about 69. Row 310 is 70 above the
  // centre at y = 1, so near y = 2.0 and under the cut at 2.2; row 348 is 108 above, near y =
  // 2.56, inside the box but past the cut.
  const Color printed = img.GetPixel(w / 2, 310);
  // The brightness of a lit face depends on the light, so this asks for a bright colour with red
  // and blue nearly equal rather than an exact value.
  EXPECT_TRUE(printed.r > 0.6f && std::abs(printed.r - printed.b) < 0.05f) << "printed part";
  EXPECT_TRUE(Near(img.GetPixel(w / 2, 348), sky)) << "not yet printed part";
  const Color renamedPrinted = img.GetPixel(45, 310);
  EXPECT_TRUE(renamedPrinted.r > 0.6f && std::abs(renamedPrinted.r - renamedPrinted.b) < 0.05f)
      << "printed part, cut by the named property";
  EXPECT_TRUE(Near(img.GetPixel(45, 348), sky)) << "above the named property's cut";
  EXPECT_TRUE(Near(img.GetPixel(40, 40), {0, 1, 0, 1})) << "UI image";
  EXPECT_TRUE(Near(img.GetPixel(230, 40), {1, 0, 1, 1})) << "UI sprite";
  // The label area holds 250 x 80 = 20000 pixels. More than half must stay black and over 300 must
  // be nearly white; blended glyph edges count as neither.
  int ink = 0, dark = 0;
  for (int y = 380; y < 460; ++y) {
    for (int x = 10; x < 260; ++x) {
      Color c = img.GetPixel(x, y);
      if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++ink;
      if (c.r < 0.05f && c.g < 0.05f && c.b < 0.05f) ++dark;
    }
  }
  EXPECT_GT(ink, 300) << "text drawn over its backing";
  EXPECT_GT(dark, 10000) << "backing quad";
  EXPECT_TRUE(Near(img.GetPixel(14, 420), {0, 0, 0, 1})) << "label margin";

  // The PNG on disk is the frame.
  auto back = Image::LoadPng(shot.string());
  ASSERT_TRUE(back);
  // Equality is exact here, so saving and loading must also keep the row order, bottom row first.
  EXPECT_EQ(back->Pixels(), img.Pixels());
}

// A white lit face square to the camera, drawn under each light setting: the
// sun's direction, colour and intensity, the ambient colour and the fog all
// reach the picture.
TEST(RendererScreenshot, SunAmbientAndFogShadeALitFace) {
  if (!App::DisplayAvailable())
    GTEST_SKIP() << "no display; tools/test.sh runs this test under Xvfb";
  testing::TestRuntime t;
  std::string error;
  std::unique_ptr<Window> window = Window::Open({64, 64, "vorn test", false}, t.rt(), error);
  ASSERT_TRUE(window) << error;
  testing::PinGlDriver();
  RenderSettings& settings = t->AddModule<RenderSettings>();
  Renderer& renderer = t->AddModule<Renderer>();
  const ShutdownFirst guard{renderer};
  ASSERT_TRUE(renderer.Ready());

  Object& cam = t->CreateObject("Camera");
  // Has no MainCamera tag, so the renderer reaches it through the fallback to the first enabled
  // camera.
  cam.AddComponent<Camera>();
  cam.GetTransform().SetPosition({0, 0, -6});
  // The face nearest the camera is 5 units away and faces -Z.
  AddMesh(t.rt(), "Box", MeshBuilder::Box(Vec3(2)), std::make_shared<Material>(ShaderKind::Lit),
          {0, 0, 0});
  Object& sunObject = t->CreateObject("Sun");
  Light& sun = sunObject.AddComponent<Light>();

  struct Case {
    const char* name;
    bool sunOn;
    float sunYaw;  // 0: shining along +Z, onto the face
    Color sunColor;
    float intensity;
    bool fog;
    float fogStart, fogEnd;
    Color want;
  };
  const Color ambient{0.2f, 0.25f, 0.3f, 1};
  // The face is white, so the expected colour is ambient + sun colour * intensity * cosine,
  // clamped at 0 from behind. Onto the face: 0.2 + 0.6 = 0.8, 0.25 + 0.3 = 0.55 and 0.3 + 0. At 60
  // degrees the cosine 0.5 times intensity 0.5 adds 0.25 to each channel. Halfway fog is (5 - 3) /
  // (7 - 3) = 0.5, so red is (0.2 + 0.9) / 2 = 0.55.
  const Case cases[] = {
      {"ambient only", false, 0, {1, 1, 1, 1}, 1, false, 0, 0, ambient},
      {"sun onto the face", true, 0, {1, 0.5f, 0, 1}, 0.6f, false, 0, 0, {0.8f, 0.55f, 0.3f, 1}},
      {"sun from behind", true, 180, {1, 1, 1, 1}, 1, false, 0, 0, ambient},
      {"sun at 60 degrees", true, 60, {1, 1, 1, 1}, 0.5f, false, 0, 0, {0.45f, 0.5f, 0.55f, 1}},
      {"fog past the face", false, 0, {1, 1, 1, 1}, 1, true, 1, 3, {0.9f, 0.1f, 0.5f, 1}},
      {"fog halfway", false, 0, {1, 1, 1, 1}, 1, true, 3, 7, {0.55f, 0.175f, 0.4f, 1}},
  };
  for (const Case& c : cases) {
    // Every setting that differs between cases is written on each pass, so no case depends on the
    // one before it.
    sun.SetEnabled(c.sunOn);
    sun.color = c.sunColor;
    sun.intensity = c.intensity;
    sunObject.GetTransform().SetRotation(math::Euler(0, c.sunYaw, 0));
    settings.ambientColor = ambient;
    settings.fog = c.fog;
    settings.fogColor = {0.9f, 0.1f, 0.5f, 1};
    settings.fogStartDistance = c.fogStart;
    settings.fogEndDistance = c.fogEnd;
    t.Frame();
    // The face's centre: 5 units from the camera, so the halfway fog mixes half and half.
    EXPECT_TRUE(Near(renderer.Capture().GetPixel(32, 32), c.want, 4.0f / 255)) << c.name;
  }
}

// A body stepped at 10 Hz under 20 Hz frames, caught on a frame where it is
// simulated one step ahead of where it is drawn: it and the block it carries
// show at the previous step's place.
TEST(RendererScreenshot, InterpolatingBodyAndWhatItCarriesAreDrawnBetweenSteps) {
  if (!App::DisplayAvailable())
    GTEST_SKIP() << "no display; tools/test.sh runs this test under Xvfb";
  testing::TestRuntime t(0.05f);
  t->GetTime().fixedDeltaTime = 0.1f;
  std::string error;
  std::unique_ptr<Window> window = Window::Open({160, 120, "vorn test", false}, t.rt(), error);
  ASSERT_TRUE(window) << error;
  testing::PinGlDriver();
  t->AddModule<PhysicsWorld>();
  Renderer& renderer = t->AddModule<Renderer>();
  const ShutdownFirst guard{renderer};
  ASSERT_TRUE(renderer.Ready());

  const Color sky{0.5f, 0.7f, 0.9f, 1};
  Object& cam = t->CreateObject("Camera");
  Camera& camera = cam.AddComponent<Camera>();
  camera.backgroundColor = sky;
  cam.GetTransform().SetPosition({0, 0, -10});
  // Unlit shows the vertex colours as they are, so this scene needs no light.
  auto unlit = std::make_shared<Material>(ShaderKind::Unlit);
  Object& body =
      AddMesh(t.rt(), "Body", MeshBuilder::Box(Vec3(1), {0.9f, 0.1f, 0.1f, 1}), unlit, {-2, 0, 0});
  body.AddComponent<SphereCollider>().radius = 0.5f;
  auto& rb = body.AddComponent<Rigidbody>();
  rb.useGravity = false;
  rb.interpolate = true;
  // 20 units a second over a 0.1 s step is 2 units a step, twice the box's width. The drawn box, x
  // from -0.5 to 0.5, and the simulated one, from 1.5 to 2.5, cannot overlap, so a pixel at either
  // centre tells them apart.
  rb.SetVelocity({20, 0, 0});
  Object& block =
      AddMesh(t.rt(), "Block", MeshBuilder::Box(Vec3(1), {0.1f, 0.2f, 0.9f, 1}), unlit, {0, 0, 0});
  // The block has no Rigidbody of its own and follows through its parent, which puts it at (2, 2,
  // 0) in the simulation but at (0, 2, 0) in the picture.
  block.GetTransform().SetParent(&body.GetTransform(), false);
  block.GetTransform().SetLocalPosition({0, 2, 0});

  t.Frames(4);  // steps at 0.1 s (to x 0) and 0.2 s (to x 2); drawn at the first
  // Confirms that the transform holds the newer step pose. Without this, a body that had never
  // moved on from x = 0 would pass the pixel checks as well.
  ASSERT_NEAR(body.GetTransform().Position().x, 2, 1e-4f);
  const Image img = renderer.Capture();
  const int w = t->GetInput().ScreenWidth(), h = t->GetInput().ScreenHeight();
  // Must match the camera's lens, position and unrotated pose, otherwise the sampled pixels would
  // not belong to the world points named below.
  const Mat4 viewProj = RenderSpace::Projection(camera.lens, static_cast<float>(w) / h) *
                        RenderSpace::View(cam.GetTransform().Position(), math::Identity());
  // Dividing by w gives -1 to 1, which is scaled to the image: 0 maps to column 80 of 160. No
  // vertical flip is needed since both count from the bottom. Points have to be inside the view,
  // as 1 would already give w, one past the last column.
  auto at = [&](Vec3 p) {
    const glm::vec4 clip = viewProj * glm::vec4(p, 1);
    return img.GetPixel(static_cast<int>((clip.x / clip.w + 1) / 2 * w),
                        static_cast<int>((clip.y / clip.w + 1) / 2 * h));
  };
  EXPECT_TRUE(Dominant(at({0, 0, 0}), 'r')) << "body where it was drawn";
  EXPECT_TRUE(Dominant(at({0, 2, 0}), 'b')) << "carried block with it";
  EXPECT_TRUE(Near(at({2, 0, 0}), sky)) << "not where it is simulated";
  EXPECT_TRUE(Near(at({2, 2, 0}), sky)) << "nor its block";
}

// Where a world point lands on the screen, for a camera drawn with `lens`.
struct ScreenProbe {
  const Image& img;
  Mat4 viewProj;
  int w, h;
  ScreenProbe(const Image& image, const Object& cam, const Lens& lens)
      : img(image), w(image.Width()), h(image.Height()) {
    viewProj = RenderSpace::Projection(lens, static_cast<float>(w) / static_cast<float>(h)) *
               RenderSpace::View(cam.GetTransform().Position(), cam.GetTransform().Rotation());
  }
  Color operator()(Vec3 p) const {
    const glm::vec4 clip = viewProj * glm::vec4(p, 1);
    return img.GetPixel(static_cast<int>((clip.x / clip.w + 1) / 2 * static_cast<float>(w)),
                        static_cast<int>((clip.y / clip.w + 1) / 2 * static_cast<float>(h)));
  }
};

float Luminance(Color c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// A 2-unit box on a plane seen from 40 units straight above (+Z up on the
// screen), under a sun shining down and along +Z at 45 degrees.
class SunLitBox : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!App::DisplayAvailable())
      GTEST_SKIP() << "no display; tools/test.sh runs this test under Xvfb";
    std::string error;
    window = Window::Open({200, 200, "vorn test", false}, t.rt(), error);
    ASSERT_TRUE(window) << error;
    testing::PinGlDriver();
    t->AddModule<RenderSettings>();
    renderer_ = &t->AddModule<Renderer>();
    guard.emplace(*renderer_);
    ASSERT_TRUE(renderer_->Ready());
  }

  void Build(float fieldOfView, float planeSize, Vec3 boxAt) {
    cam = &t->CreateObject("Camera");
    camera = &cam->AddComponent<Camera>();
    camera->lens.fieldOfView = fieldOfView;
    cam->GetTransform().SetPosition({0, 40, 0});
    cam->GetTransform().SetRotation(math::Euler(90, 0, 0));
    Object& sun = t->CreateObject("Sun");
    sun.AddComponent<Light>().intensity = 0.5f;
    sun.GetTransform().SetRotation(math::Euler(45, 0, 0));
    lit = std::make_shared<Material>(ShaderKind::Lit);
    plane =
        &AddMesh(t.rt(), "Ground", MeshBuilder::Plane(planeSize, planeSize, 4, 4), lit, {0, 0, 0});
    box = &AddMesh(t.rt(), "Box", MeshBuilder::Box(Vec3(2), {0.9f, 0.2f, 0.2f, 1}), lit, boxAt);
  }

  testing::TestRuntime t;
  std::unique_ptr<Window> window;
  Renderer* renderer_ = nullptr;
  std::optional<ShutdownFirst> guard;
  Object* cam = nullptr;
  Camera* camera = nullptr;
  std::shared_ptr<Material> lit;
  Object* plane = nullptr;
  Object* box = nullptr;
};

// A 2-unit box on a plane, seen from straight above, under a sun shining
// down and along +Z at 45 degrees: its shadow covers the plane from the
// box's +Z face out to two units past it, and nothing on the lit side.
TEST_F(SunLitBox, BoxCastsItsShadowExactlyWhereTheSunPutsIt) {
  // Far and narrow: nearly straight down everywhere, so the box's top hides
  // little more of the plane than its footprint.
  Build(20, 14, {0, 1, 0});
  Renderer& renderer = *renderer_;
  Object& cam = *this->cam;
  Camera& camera = *this->camera;
  Object& plane = *this->plane;
  Object& box = *this->box;

  // The picture without shadows: the plane's lit colour everywhere.
  renderer.SetShadows(false);
  t.Frame();
  EXPECT_FALSE(renderer.ShadowsDrawn());
  const Image plain = renderer.Capture();
  const Color ground = ScreenProbe(plain, cam, camera.lens)({0, 0, -4});

  // A printed box casts only what is printed: printed to half its height,
  // its shadow ends one unit past its face.
  auto printed = std::make_shared<Material>(ShaderKind::Printable, Color{0.9f, 0.2f, 0.2f, 1});
  printed->SetFloat(Material::kPrintHeight, 1);
  struct Case {
    const char* name;
    bool shadows, boxCasts, groundReceives, printedToHalf;
    float shadowEnd;  // along +Z from the box's centre; 0: no shadow
  };
  const Case cases[] = {
      {"shadows on", true, true, true, false, 3},
      {"shadows off", false, true, true, false, 0},
      {"box casts none", true, false, true, false, 0},
      {"ground receives none", true, true, false, false, 0},
      {"printed to half its height", true, true, true, true, 2},
  };
  for (const Case& c : cases) {
    renderer.SetShadows(c.shadows);
    box.GetComponent<MeshRenderer>()->castShadows = c.boxCasts;
    box.GetComponent<MeshRenderer>()->SetSharedMaterial(c.printedToHalf ? printed : lit);
    plane.GetComponent<MeshRenderer>()->receiveShadows = c.groundReceives;
    t.Frame();
    EXPECT_EQ(renderer.ShadowsDrawn(), c.shadows) << c.name;
    const Image img = renderer.Capture();
    const ScreenProbe at(img, cam, camera.lens);
    // Past the box's +Z face: in the shadow up to its end (none lifted off
    // its caster), lit beyond it.
    for (float z : {1.15f, 1.8f, 2.3f, 2.8f}) {
      for (float x : {-0.8f, 0.0f, 0.8f}) {
        const float l = Luminance(at({x, 0, z}));
        if (z < c.shadowEnd) {
          EXPECT_LT(l, Luminance(ground) * 0.8f) << c.name << ": shadow at " << x << ", " << z;
        } else {
          EXPECT_TRUE(Near(at({x, 0, z}), ground, 4.0f / 255))
              << c.name << ": at " << x << ", " << z;
        }
      }
    }
    // Everywhere else on the plane it is lit as without shadows: the sun's
    // side, both flanks, past the shadow's end; no speckles (acne) anywhere.
    for (int zi = -12; zi <= 12; ++zi) {
      for (int xi = -12; xi <= 12; ++xi) {
        const float x = 0.5f * static_cast<float>(xi);
        const float z = 0.5f * static_cast<float>(zi);
        const bool underBox = std::abs(x) < 1.2f && std::abs(z) < 1.2f;
        const bool inShadow = std::abs(x) < 1.2f && z > 0.8f && z < 3.2f;
        if (underBox || inShadow) continue;
        EXPECT_TRUE(Near(at({x, 0, z}), ground, 4.0f / 255))
            << c.name << ": lit at " << x << ", " << z;
      }
    }
    // The box's top faces the sun at 45 degrees and is never in its own shadow.
    if (!c.printedToHalf) {
      EXPECT_TRUE(Near(at({0, 2, 0}), ScreenProbe(plain, cam, camera.lens)({0, 2, 0}), 4.0f / 255))
          << c.name << ": the box's lit top";
    }
  }
}

// The still part of the shadow map is kept from frame to frame: a box's
// shadow is where the box is whether it stood still for a while, has just
// moved, has come to rest again, has gone or the camera has moved on; the
// kept map never shows a shadow where the box no longer is.
TEST_F(SunLitBox, AShadowStaysWithItsCasterThroughRestMovesAndCameraMoves) {
  Build(30, 24, {-4, 1, 0});
  Renderer& renderer = *renderer_;
  Object& cam = *this->cam;
  Camera& camera = *this->camera;
  Object& box = *this->box;
  const int settle = ShadowCasterCache::kStillFrames + 3;

  renderer.SetShadows(false);
  t.Frame();
  const Image plain = renderer.Capture();
  const Color ground = ScreenProbe(plain, cam, camera.lens)({0, 0, -6});
  renderer.SetShadows(true);

  struct Step {
    const char* what;
    std::function<void()> change;
    int frames;
    bool shadowAtLeft, shadowAtRight;  // behind the box at x -4 and at x 4
  };
  const Step steps[] = {
      {"standing still", [] {}, settle, true, false},
      {"just moved",
       [&] {
         box.GetTransform().SetPosition({4, 1, 0});
       },
       1, false, true},
      {"at rest again", [] {}, settle, false, true},
      {"the camera moved on",
       [&] {
         cam.GetTransform().SetPosition({3, 40, 0});
       },
       1, false, true},
      {"and stays", [] {}, settle, false, true},
      {"gone", [&] { box.SetActive(false); }, 1, false, false},
      {"back where it was", [&] { box.SetActive(true); }, settle, false, true},
  };
  for (const Step& step : steps) {
    step.change();
    t.Frames(step.frames);
    ASSERT_TRUE(renderer.ShadowsDrawn()) << step.what;
    const Image img = renderer.Capture();
    const ScreenProbe at(img, cam, camera.lens);
    for (float boxX : {-4.0f, 4.0f}) {
      const bool want = boxX < 0 ? step.shadowAtLeft : step.shadowAtRight;
      const Color behind = at({boxX, 0, 2});
      if (want) {
        EXPECT_LT(Luminance(behind), Luminance(ground) * 0.8f) << step.what << ": at " << boxX;
      } else {
        EXPECT_TRUE(Near(behind, ground, 4.0f / 255)) << step.what << ": lit at " << boxX;
      }
    }
  }
}

// Pixels along a dark slanted edge over a light background that are neither
// background nor box: a stair-stepped edge has none, a multisampled one has
// a blend in nearly every row it crosses.
int BlendedEdgePixels(const Image& img) {
  int blended = 0;
  for (int y = 0; y < img.Height(); ++y) {
    for (int x = 0; x < img.Width(); ++x) {
      const float l = Luminance(img.GetPixel(x, y));
      if (l > 0.1f && l < 0.9f) ++blended;
    }
  }
  return blended;
}

TEST(RendererScreenshot, MultisamplingBlendsTheStairStepsOfASlantedEdge) {
  if (!App::DisplayAvailable())
    GTEST_SKIP() << "no display; tools/test.sh runs this test under Xvfb";
  testing::TestRuntime t;
  std::string error;
  std::unique_ptr<Window> window = Window::Open({128, 128, "vorn test", false}, t.rt(), error);
  ASSERT_TRUE(window) << error;
  testing::PinGlDriver();
  Renderer& renderer = t->AddModule<Renderer>();
  const ShutdownFirst guard{renderer};
  ASSERT_TRUE(renderer.Ready());
  Object& cam = t->CreateObject("Camera");
  cam.AddComponent<Camera>().backgroundColor = {1, 1, 1, 1};
  cam.GetTransform().SetPosition({0, 0, -6});
  Object& box = AddMesh(t.rt(), "Box", MeshBuilder::Box(Vec3(2), {0, 0, 0, 1}),
                        std::make_shared<Material>(ShaderKind::Unlit), {0, 0, 0});
  box.GetTransform().SetRotation(math::Euler(0, 0, 17));

  renderer.SetMsaaSamples(1);
  t.Frame();
  EXPECT_EQ(renderer.MsaaSamples(), 0);
  const int stairs = BlendedEdgePixels(renderer.Capture());
  renderer.SetMsaaSamples(4);
  t.Frame();
  ASSERT_EQ(renderer.MsaaSamples(), 4) << "the GL driver offers 4x multisampling";
  const int smooth = BlendedEdgePixels(renderer.Capture());
  std::cout << "blended edge pixels: " << stairs << " aliased, " << smooth << " at 4x\n";
  // The box's four edges cross about 4 x 40 pixel rows or columns.
  EXPECT_LT(stairs, 10);
  EXPECT_GT(smooth, 80);
}

}  // namespace
}  // namespace engine
