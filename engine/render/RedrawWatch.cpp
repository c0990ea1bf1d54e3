/*
 * Decides whether a frame has to be drawn by boiling what it shows down to one 64-bit number.
 * Signature feeds the runtime's pose count, the screen size and the UI draw list through a running
 * hash, and NeedsDraw compares the result with the number kept from the last paused frame it let
 * through. The draw list must be filled before either is called.
 */
#include "engine/render/RedrawWatch.h"

#include <cstring>
#include <string_view>

#include "engine/draw/UiDrawList.h"
#include "engine/scene/Runtime.h"

namespace engine {
namespace {

// FNV-1a over the bytes of what is drawn.
class Hash {
 public:
  template <class T>
  void Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    AddBytes(bytes, sizeof(T));
  }
  void Add(std::string_view text) {
    Add(text.size());
    AddBytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  }
  uint64_t Value() const { return h_; }

 private:
  void AddBytes(const unsigned char* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      h_ ^= bytes[i];
      h_ *= 1099511628211ull;
    }
  }
  uint64_t h_ = 14695981039346656037ull;
};

// Field by field, since hashing a whole struct would take in any padding bytes, which can differ
// between equal values.
void AddRect(Hash& h, const ScreenRect& r) {
  h.Add(r.x);
  h.Add(r.y);
  h.Add(r.width);
  h.Add(r.height);
}

void AddColor(Hash& h, const Color& c) {
  h.Add(c.r);
  h.Add(c.g);
  h.Add(c.b);
  h.Add(c.a);
}

void AddItem(Hash& h, const UiDrawItem& item) {
  h.Add(static_cast<int>(item.kind));
  if (item.kind == UiDrawItem::Kind::Quad) {
    AddRect(h, item.quad.rect);
    AddColor(h, item.quad.color);
    h.Add(item.quad.sprite);
    h.Add(item.quad.rotationDegrees);
    return;
  }
  AddRect(h, item.text.rect);
  AddColor(h, item.text.color);
  h.Add(item.text.text);
  h.Add(item.text.fontSize);
}

}  // namespace

uint64_t RedrawWatch::Signature(const Runtime& rt) {
  Hash h;
  h.Add(rt.PoseChanges());
  h.Add(rt.GetInput().ScreenWidth());
  h.Add(rt.GetInput().ScreenHeight());
  const UiDrawListModule* ui = rt.GetModule<UiDrawListModule>();
  if (!ui) return h.Value();
  for (const UiDrawItem& item : ui->list.screen)
    AddItem(h, item);
  for (const WorldUiBatch& batch : ui->list.world) {
    // The count marks where a batch ends: the same three items split 1+2 or 2+1 give different
    // input.
    h.Add(batch.items.size());
    for (const UiDrawItem& item : batch.items)
      AddItem(h, item);
  }
  for (const ParticleQuad& p : ui->list.particles) {
    h.Add(p.position.x);
    h.Add(p.position.y);
    h.Add(p.position.z);
    h.Add(p.size);
    AddColor(h, p.color);
  }
  return h.Value();
}

bool RedrawWatch::NeedsDraw(const Runtime& rt) {
  if (!rt.GetTime().paused) {
    // An empty value equals no signature, so the first frame after pausing is drawn.
    lastDrawn_.reset();
    return true;
  }
  const uint64_t now = Signature(rt);
  if (lastDrawn_ == now) return false;
  lastDrawn_ = now;
  return true;
}

}  // namespace engine
