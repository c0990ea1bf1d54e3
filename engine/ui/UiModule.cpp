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
    if (const auto* g = As<UiGraphic>(c.get()); g && g->raycastTarget) return true;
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

// The search starts at the parent, so a canvas never encloses itself and null marks an outermost
// one.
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
    // An outermost canvas ends the climb once its own handlers were tried; a nested canvas lets it
    // go on.
    if (o->GetComponent<Canvas>() && !EnclosingCanvas(*o)) break;
  }
  return nullptr;
}

// Handlers may add or remove components: the object's components are taken
// first, into `scratch` (kept between presses, so a press allocates nothing;
// taken out while in use, so a nested send gets a list of its own).
template <class F>
void SendPointer(Runtime& rt, std::vector<Ref<Component>>& scratch, Object& o, const char* name,
                 F&& f) {
  std::vector<Ref<Component>> comps = std::move(scratch);
  comps.clear();
  for (const auto& c : o.Components())
    comps.emplace_back(c.get());
  for (auto& c : comps) {
    if (!c || !c->IsActiveAndEnabled()) continue;
    auto* h = dynamic_cast<PointerHandler*>(c.Get());
    if (!h) continue;
    rt.Invoke(*c, name, [&] { f(*h); });
  }
  comps.clear();
  scratch = std::move(comps);
}

}  // namespace

void UiModule::OnFrameStart(Runtime& rt) {
  // The pointer meets what the last frame drew; only code run between frames
  // (start-up, tests) can have changed the UI since then.
  LayOut(rt);
  Dispatch(rt);
}

void UiModule::OnPresent(Runtime& rt) {
  LayOut(rt);
  Draw(rt);
}

// Returns the canvas's own pass, else the first free one, else a new one. The scan covers all
// passes before a free one is taken, so a canvas keeps its pass when an earlier slot becomes free.
// Adding a pass can move the vector, which is why callers store the index.
UiModule::Pass& UiModule::PassFor(Canvas& canvas, size_t& index) {
  size_t free = passes_.size();
  for (size_t i = 0; i < passes_.size(); ++i) {
    if (passes_[i].canvas.Get() == &canvas) {
      index = i;
      return passes_[i];
    }
    if (!passes_[i].canvas && free == passes_.size()) free = i;
  }
  if (free == passes_.size()) passes_.emplace_back();
  index = free;
  return passes_[free];
}

void UiModule::LayOut(Runtime& rt) {
  // Screen canvases lay out in the part of the screen clear of notches.
  const ScreenArea screen{rt.GetInput().SafeAreaMin(), rt.GetInput().SafeAreaMax()};
  const bool resized = screen.min != screenArea_.min || screen.max != screenArea_.max;
  screenArea_ = screen;
  // A slider's value may have been written directly; its fill follows.
  rt.ForEachOfType<UiSlider>([](UiSlider& s) { s.ApplyFill(); });
  // Passes of canvases that went away, were disabled or now sit in another
  // canvas are free again (their element lists keep their room).
  for (Pass& pass : passes_) {
    Canvas* c = pass.canvas.Get();
    if (c && (!c->IsActiveAndEnabled() || EnclosingCanvas(c->GetObject()))) pass.canvas.Reset();
  }
  screenOrder_.clear();
  worldOrder_.clear();
  rt.ForEachOfType<Canvas>([&](Canvas& c) {
    if (!c.Enabled() || EnclosingCanvas(c.GetObject())) return;
    size_t index = 0;
    Pass& pass = PassFor(c, index);
    const bool onScreen = c.renderMode == Canvas::RenderMode::ScreenSpace;
    if (pass.canvas.Get() != &c || c.layoutChanged_ || pass.onScreen != onScreen ||
        (onScreen && resized) || !LayOutMoved(c, pass)) {
      LayOutCanvas(c, screen, pass);
    }
    ForgetMoved(c);
    // A world canvas follows its object without a new layout.
    if (!onScreen) {
      pass.canvasToWorld = c.GetTransform().LocalToWorldMatrix() *
                           glm::translate(Mat4(1), Vec3(-c.pivot * c.size, 0));
    }
    (onScreen ? screenOrder_ : worldOrder_).push_back(index);
  });
  // Few canvases: an insertion sort keeps ties in scene order without the
  // buffer a stable sort takes.
  auto order = [this](size_t i) { return passes_[i].canvas->sortOrder; };
  for (size_t i = 1; i < screenOrder_.size(); ++i) {
    for (size_t j = i; j > 0 && order(screenOrder_[j]) < order(screenOrder_[j - 1]); --j)
      std::swap(screenOrder_[j], screenOrder_[j - 1]);
  }
}

void UiModule::LayOutCanvas(Canvas& canvas, const ScreenArea& screen, Pass& pass) {
  ++canvasLayouts_;
  pass.canvas = &canvas;
  pass.onScreen = canvas.renderMode == Canvas::RenderMode::ScreenSpace;
  pass.elements.clear();
  UiFrame root;
  if (pass.onScreen) {
    const Vec2 size = screen.max - screen.min;
    const float scale = canvas.ScaleFactor(size);
    root.toTarget = glm::scale(glm::translate(Mat4(1), Vec3(screen.min, 0)), Vec3(scale, scale, 1));
    root.size = size / scale;
  } else {
    root.size = canvas.size;
    root.pivot = canvas.pivot;
    root.toTarget = glm::translate(Mat4(1), Vec3(canvas.pivot * canvas.size, 0));
  }
  Object& o = canvas.GetObject();
  pass.elements.push_back({Ref<Object>(o), root});
  if (auto* r = o.GetComponent<UiRect>()) {
    r->SetLayout(root, root, &canvas);
    r->element_ = -1;  // the root's frame is the canvas's own
  }
  size_t next = pass.elements.size();
  for (const auto& child : o.Children()) {
    if (!Visit(*child, root, pass, next)) break;
  }
  // What the layout itself set (a slider's fill) is in it already.
  canvas.layoutChanged_ = false;
}

// Lays out the moved elements' subtrees in place; false when the tree is not
// the one laid out last (the whole canvas must be).
bool UiModule::LayOutMoved(Canvas& canvas, Pass& pass) {
  // A slider's fill set during this may queue more: it is taken in turn.
  for (size_t i = 0; i < canvas.moved_.size(); ++i) {
    UiRect* rect = canvas.moved_[i].Get();
    if (!rect || !rect->queued_) continue;
    rect->queued_ = false;
    const auto at = static_cast<size_t>(rect->element_);
    if (rect->element_ < 0 || at >= pass.elements.size() ||
        pass.elements[at].object.Get() != &rect->GetObject() || rect->canvas_.Get() != &canvas)
      return false;
    size_t next = at;
    ++movedLayouts_;
    if (!Visit(rect->GetObject(), rect->parentFrame_, pass, next)) return false;
  }
  return !canvas.layoutChanged_;
}

void UiModule::ForgetMoved(Canvas& canvas) {
  for (Ref<UiRect>& r : canvas.moved_) {
    if (UiRect* rect = r.Get()) rect->queued_ = false;
  }
  canvas.moved_.clear();
}

// Lays out `o` and its subtree as element `next` on: appended when the pass
// ends there, else over the elements kept from the last layout, which must be
// the same objects (false when they are not).
bool UiModule::Visit(Object& o, const UiFrame& parent, Pass& pass, size_t& next) {
  if (!o.ActiveInHierarchy()) return true;
  if (Canvas* nested = o.GetComponent<Canvas>(); nested && !nested->Enabled()) return true;
  const size_t index = next++;
  if (index == pass.elements.size()) {
    pass.elements.push_back({Ref<Object>(o), parent});
  } else if (pass.elements[index].object.Get() != &o) {
    return false;
  }
  if (auto* slider = o.GetComponent<UiSlider>()) slider->ApplyFill();
  UiFrame frame = parent;
  if (auto* rect = o.GetComponent<UiRect>()) {
    frame = rect->LayOut(parent);
    rect->SetLayout(parent, frame, pass.canvas.Get());
    rect->element_ = static_cast<int>(index);
    rect->laidOutParent_ = o.Parent();
  }
  pass.elements[index].frame = frame;
  for (const auto& child : o.Children()) {
    if (!Visit(*child, frame, pass, next)) return false;
  }
  return true;
}

Object* UiModule::Raycast(Vec2 screenPoint) const {
  for (auto i = screenOrder_.rbegin(); i != screenOrder_.rend(); ++i) {
    const Pass& pass = passes_[*i];
    if (!pass.canvas || !pass.canvas->IsActiveAndEnabled()) continue;
    for (auto e = pass.elements.rbegin(); e != pass.elements.rend(); ++e) {
      Object* o = e->object.Get();
      // Objects may have been destroyed or deactivated since the layout, so their state is read
      // again here.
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
      SendPointer(rt, pointerScratch_, *target, "OnPointerDown",
                  [&](PointerHandler& h) { h.OnPointerDown(ev); });
    }
  }
  if (in.PointerUp() && pressed_) {
    Ref<Object> target = pressed_;
    pressed_.Reset();
    Object* hit = Raycast(at);
    PointerEvent ev{at, pressPosition_, target, Ref<Object>(hit)};
    SendPointer(rt, pointerScratch_, *target, "OnPointerUp",
                [&](PointerHandler& h) { h.OnPointerUp(ev); });
    if (target && HandlerObject(Raycast(at)) == target.Get()) {
      SendPointer(rt, pointerScratch_, *target, "OnPointerClick",
                  [&](PointerHandler& h) { h.OnPointerClick(ev); });
    }
  } else if (in.PointerUp()) {
    pressed_.Reset();
  }
}

void UiModule::Draw(Runtime& rt) {
  auto* module = rt.GetModule<UiDrawListModule>();
  if (!module || !module->drawn) return;
  UiDrawList& list = module->list;
  auto drawPass = [](const Pass& pass, std::vector<UiDrawItem>& out) {
    for (const Element& e : pass.elements) {
      Object* o = e.object.Get();
      if (!o || !o->ActiveInHierarchy()) continue;
      for (const auto& c : o->Components()) {
        const auto* g = As<UiGraphic>(c.get());
        if (g && g->Enabled()) g->Draw(e.frame, out);
      }
    }
  };
  for (size_t i : screenOrder_)
    drawPass(passes_[i], list.screen);
  for (size_t i : worldOrder_) {
    const Pass& p = passes_[i];
    WorldUiBatch& batch = list.AddWorldBatch();
    batch.canvasToWorld = p.canvasToWorld;
    drawPass(p, batch.items);
    if (batch.items.empty()) list.DropLastWorldBatch();
  }
}

}  // namespace engine
