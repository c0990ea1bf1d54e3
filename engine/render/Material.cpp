/*
 * Looks up and edits a material's named floats and colours, each kept in a list searched from the
 * front. The setters overwrite a matching entry or append a new one, so they add no duplicate
 * names; authored lists may hold some, and OnValidate collapses them.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

namespace {

template <class List>
auto Find(List& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.name == name; });
}

// Keeps the last entry of each name, in first-seen order.
template <class List>
void Dedupe(List& list) {
  List out;
  for (const auto& p : list) {
    auto it = Find(out, p.name);
    if (it == out.end()) {
      out.push_back(p);
    } else {
      // The later value lands in the earlier slot: a=1, b=2, a=3 becomes a=3, b=2.
      it->value = p.value;
    }
  }
  list = std::move(out);
}

}  // namespace

bool Material::HasFloat(std::string_view name) const {
  return Find(floats_, name) != floats_.end();
}

float Material::GetFloat(std::string_view name, float fallback) const {
  auto it = Find(floats_, name);
  return it == floats_.end() ? fallback : it->value;
}

void Material::SetFloat(std::string_view name, float value) {
  auto it = Find(floats_, name);
  if (it == floats_.end()) {
    floats_.push_back({std::string(name), value});
  } else {
    it->value = value;
  }
}

bool Material::HasColor(std::string_view name) const {
  return Find(colors_, name) != colors_.end();
}

Color Material::GetColor(std::string_view name, Color fallback) const {
  auto it = Find(colors_, name);
  return it == colors_.end() ? fallback : it->value;
}

void Material::SetColor(std::string_view name, Color value) {
  auto it = Find(colors_, name);
  if (it == colors_.end()) {
    colors_.push_back({std::string(name), value});
  } else {
    it->value = value;
  }
}

void Material::OnValidate() {
  Dedupe(floats_);
  Dedupe(colors_);
}

std::shared_ptr<Material> Material::Copy() const {
  auto m = std::make_shared<Material>(*this);
  // A source at "rock" gives "rock (instance)"; copying that copy adds the suffix again.
  m->SetPath(Path().empty() ? std::string("(instance)") : Path() + " (instance)");
  return m;
}

}  // namespace engine
