#include "engine/ui/UiModule.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/draw/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"

namespace engine {
namespace {

bool IsHittable(const Object& o) {
  for (const auto& c : o.Components()) {
    if (!c->Enabled()) continue;
    if (auto* g = dynamic_cast<const UiGraphic*>(c.get()); g && g->raycastTarget) return true;
    if (dynamic_cast<const PointerHandler*>(c.get())) return true;
  }
  return false;
}

bool HasHandler(const Object& o) {
  if (!o.ActiveInHierarchy()) return false;
  for (const auto& c : o.Components()) {
    if (c->IsActiveAndEnabled() && dynamic_cast<const PointerHandler*>(c.get())) return true;
  }
  return false;
}

Canvas* EnclosingCanvas(const Object& o) {
  for (const Object* p = o.Parent(); p; p = p->Parent()) {
    if (Canvas* c = p->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

// The nearest object from `hit` upwards with a handler, within the UI tree.
Object* HandlerObject(Object* hit) {
  for (Object* o = hit; o; o = o->Parent()) {
    if (HasHandler(*o)) return o;
    if (o->GetComponent<Canvas>() && !EnclosingCanvas(*o)) break;
  }
  return nullptr;
}

template <class F>
void SendPointer(Runtime& rt, Object& o, const char* name, F&& f) {
  std::vector<Ref<Component>> comps;
  for (const auto& c : o.Components())
    comps.emplace_back(c.get());
  for (auto& c : comps) {
    if (!c || !c->IsActiveAndEnabled()) continue;
    auto* h = dynamic_cast<PointerHandler*>(c.Get());
    if (!h) continue;
    rt.Invoke(*c, name, [&] { f(*h); });
  }
}

}  // namespace

void UiModule::OnFrameStart(Runtime& rt) {
  // The pointer meets what the last frame drew; only code run between frames
  // (start-up, tests) can have changed the UI since then.
  if (laidOutFrame_ != rt.GetTime().frameCount - 1) LayOut(rt);
  Dispatch(rt);
}

void UiModule::OnPresent(Runtime& rt) {
  LayOut(rt);
  Draw(rt);
}

UiModule::Pass& UiModule::NextPass(std::vector<Pass>& passes, size_t& used) {
  if (used == passes.size()) passes.emplace_back();
  Pass& pass = passes[used++];
  pass.elements.clear();
  pass.canvasToWorld = Mat4(1);
  return pass;
}

void UiModule::LayOut(Runtime& rt) {
  laidOutFrame_ = rt.GetTime().frameCount;
  screenCount_ = 0;
  worldCount_ = 0;
  const Vec2 screen(rt.GetInput().ScreenWidth(), rt.GetInput().ScreenHeight());
  rt.ForEachOfType<Canvas>([&](Canvas& c) { LayOutCanvas(c, screen); });
  // Few canvases: an insertion sort keeps ties in scene order without the
  // buffer a stable sort takes.
  for (size_t i = 1; i < screenCount_; ++i) {
    for (size_t j = i; j > 0 && screen_[j].canvas->sortOrder < screen_[j - 1].canvas->sortOrder;
         --j)
      std::swap(screen_[j], screen_[j - 1]);
  }
}

void UiModule::LayOutCanvas(Canvas& c, Vec2 screen) {
  Canvas* canvas = &c;
  if (!canvas->Enabled() || EnclosingCanvas(canvas->GetObject())) return;
  const bool onScreen = canvas->renderMode == Canvas::RenderMode::ScreenSpace;
  Pass& pass = onScreen ? NextPass(screen_, screenCount_) : NextPass(world_, worldCount_);
  pass.canvas = canvas;
  UiFrame root;
  if (canvas->renderMode == Canvas::RenderMode::ScreenSpace) {
    const float scale = canvas->ScaleFactor(screen);
    root.toTarget = glm::scale(Mat4(1), Vec3(scale, scale, 1));
    root.size = screen / scale;
  } else {
    root.size = canvas->size;
    root.pivot = canvas->pivot;
    root.toTarget = glm::translate(Mat4(1), Vec3(canvas->pivot * canvas->size, 0));
    pass.canvasToWorld = canvas->GetTransform().LocalToWorldMatrix() *
                         glm::translate(Mat4(1), Vec3(-canvas->pivot * canvas->size, 0));
  }
  Object& o = canvas->GetObject();
  pass.elements.push_back({Ref<Object>(o), root});
  if (auto* r = o.GetComponent<UiRect>()) r->SetLayout(root, root, canvas);
  for (const auto& child : o.Children())
    Visit(*child, root, pass);
}

void UiModule::Visit(Object& o, const UiFrame& parent, Pass& pass) {
  if (!o.ActiveInHierarchy()) return;
  if (Canvas* nested = o.GetComponent<Canvas>(); nested && !nested->Enabled()) return;
  if (auto* slider = o.GetComponent<UiSlider>()) slider->ApplyFill();
  UiFrame frame = parent;
  if (auto* rect = o.GetComponent<UiRect>()) {
    frame = rect->LayOut(parent);
    rect->SetLayout(parent, frame, pass.canvas.Get());
  }
  pass.elements.push_back({Ref<Object>(o), frame});
  for (const auto& child : o.Children())
    Visit(*child, frame, pass);
}

Object* UiModule::Raycast(Vec2 screenPoint) const {
  for (auto pass = screen_.rbegin() + static_cast<std::ptrdiff_t>(screen_.size() - screenCount_);
       pass != screen_.rend(); ++pass) {
    if (!pass->canvas || !pass->canvas->IsActiveAndEnabled()) continue;
    for (auto e = pass->elements.rbegin(); e != pass->elements.rend(); ++e) {
      Object* o = e->object.Get();
      if (!o || !o->ActiveInHierarchy() || !IsHittable(*o)) continue;
      if (e->frame.Contains(screenPoint)) return o;
    }
  }
  return nullptr;
}

bool UiModule::IsPointerOverUi(Runtime& rt) const {
  return Raycast(rt.GetInput().PointerPosition()) != nullptr;
}

void UiModule::Dispatch(Runtime& rt) {
  const Input& in = rt.GetInput();
  const Vec2 at = in.PointerPosition();
  if (in.PointerDown()) {
    Object* hit = Raycast(at);
    Object* target = HandlerObject(hit);
    pressed_ = target;
    pressPosition_ = at;
    if (target) {
      PointerEvent ev{at, at, Ref<Object>(target), Ref<Object>(hit)};
      SendPointer(rt, *target, "OnPointerDown", [&](PointerHandler& h) { h.OnPointerDown(ev); });
    }
  }
  if (in.PointerUp() && pressed_) {
    Ref<Object> target = pressed_;
    pressed_.Reset();
    Object* hit = Raycast(at);
    PointerEvent ev{at, pressPosition_, target, Ref<Object>(hit)};
    SendPointer(rt, *target, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(ev); });
    if (target && HandlerObject(Raycast(at)) == target.Get()) {
      SendPointer(rt, *target, "OnPointerClick", [&](PointerHandler& h) { h.OnPointerClick(ev); });
    }
  } else if (in.PointerUp()) {
    pressed_.Reset();
  }
}

void UiModule::Draw(Runtime& rt) {
  auto* module = rt.GetModule<UiDrawListModule>();
  if (!module) return;
  UiDrawList& list = module->list;
  auto drawPass = [](const Pass& pass, std::vector<UiDrawItem>& out) {
    for (const Element& e : pass.elements) {
      Object* o = e.object.Get();
      if (!o || !o->ActiveInHierarchy()) continue;
      for (const auto& c : o->Components()) {
        auto* g = dynamic_cast<const UiGraphic*>(c.get());
        if (g && g->Enabled()) g->Draw(e.frame, out);
      }
    }
  };
  for (size_t i = 0; i < screenCount_; ++i)
    drawPass(screen_[i], list.screen);
  for (size_t i = 0; i < worldCount_; ++i) {
    const Pass& p = world_[i];
    WorldUiBatch batch;
    batch.canvasToWorld = p.canvasToWorld;
    drawPass(p, batch.items);
    if (!batch.items.empty()) list.world.push_back(std::move(batch));
  }
}

}  // namespace engine
