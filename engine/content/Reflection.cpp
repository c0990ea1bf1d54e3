/*
 * Stores the descriptions of registered types and answers lookups by name, by C++ type and by
 * member. Registration fills the tables through Add, AddEnum and Intern; lookups then walk a type
 * and its bases, collecting the pointer conversions needed to reach an inherited member. Types may
 * be registered in any order, because bases are stored as type indexes and resolved at lookup.
 * Verify therefore belongs after the last registration, when a link that is still unresolved is a
 * real error.
 */
#include "engine/content/Reflection.h"

#include <set>

#include "engine/log/Log.h"

namespace engine {

std::string_view FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool:
      return "bool";
    case FieldKind::Int:
      return "int";
    case FieldKind::Float:
      return "float";
    case FieldKind::String:
      return "string";
    case FieldKind::Enum:
      return "enum";
    case FieldKind::Vec2:
      return "Vec2";
    case FieldKind::Vec3:
      return "Vec3";
    case FieldKind::Vec4:
      return "Vec4";
    case FieldKind::Color:
      return "Color";
    case FieldKind::Quat:
      return "rotation";
    case FieldKind::Curve:
      return "curve";
    case FieldKind::List:
      return "list";
    case FieldKind::Record:
      return "record";
    case FieldKind::ObjectRef:
      return "object reference";
    case FieldKind::ComponentRef:
      return "component reference";
    case FieldKind::AssetRef:
      return "asset reference";
    case FieldKind::Event:
      return "event";
  }
  return "?";
}

// Applies the conversions in order, from the looked-up type towards the base that registered the
// field. Each step may shift the address, as with multiple inheritance, so none can be skipped.
// The owner must point to the looked-up type, and field must not be null.
void* FoundField::Address(void* owner) const {
  for (auto up : upcasts)
    owner = up(owner);
  return field->address(owner);
}

void FoundMethod::Call(void* self, const ListenerArgument& arg) const {
  for (auto up : upcasts)
    self = up(self);
  method->call(self, arg);
}

TypeInfo& TypeRegistry::Add(std::type_index type, std::string name, TypeRole role) {
  auto it = byType_.find(type);
  if (it != byType_.end()) {
    // Registering a type again extends its description (and keeps one entry).
    return *it->second;
  }
  // The first type keeps a contested name, since emplace does not overwrite. The later one is
  // still stored and can be found by its C++ type; Verify reports the clash.
  if (byName_.count(name)) duplicates_.push_back(name);
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->role = role;
  info->type = type;
  // The TypeInfo lives on the heap, so this reference and the pointers in both maps stay valid
  // when types_ grows or takes ownership.
  TypeInfo& ref = *info;
  byName_.emplace(ref.name, &ref);
  byType_.emplace(type, &ref);
  types_.push_back(std::move(info));
  // A value type made before the type was registered shows the authored name.
  auto v = values_.find(type);
  if (v != values_.end()) v->second->cppName = ref.name;
  return ref;
}

void TypeRegistry::AddEnum(std::type_index type, EnumInfo info) {
  auto v = values_.find(type);
  // The name is copied here, before info is moved from below.
  if (v != values_.end()) v->second->cppName = info.name;
  enums_[type] = std::move(info);
}

// The key is the member's own type, while vt->type can be the type it refers to: for Ref<U> the
// key is Ref<U> and the name is looked up for U. ValueTypeOf checks Existing first, because
// replacing an entry would free a description that fields already point to.
const ValueType* TypeRegistry::Intern(std::type_index type, std::unique_ptr<ValueType> vt) {
  if (const TypeInfo* t = Find(vt->type)) vt->cppName = t->name;
  if (const EnumInfo* e = FindEnum(vt->type)) vt->cppName = e->name;
  const ValueType* out = vt.get();
  values_[type] = std::move(vt);
  return out;
}

const ValueType* TypeRegistry::Existing(std::type_index type) const {
  auto it = values_.find(type);
  return it == values_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::FindByName(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : &it->second;
}

namespace {

// Depth-first over the type and its bases (own members first), with the
// pointer conversions on the way; bounded against accidental base cycles.
template <class Visit>
bool WalkBases(const TypeRegistry& reg, const TypeInfo& type, std::vector<void* (*)(void*)>& path,
               int depth, Visit&& visit) {
  // The starting type is depth 0, so up to 32 levels of bases are visited.
  if (depth > 32) return false;
  if (visit(type, path)) return true;
  for (const BaseLink& b : type.bases) {
    const TypeInfo* base = reg.Find(b.type);
    // An unregistered base is skipped along with everything above it; Verify reports it.
    if (!base) continue;
    // The path must match the type being visited, so a failed branch is popped again. After a hit
    // it is left as it is, because the visitor has already copied it.
    path.push_back(b.upcast);
    if (WalkBases(reg, *base, path, depth + 1, visit)) return true;
    path.pop_back();
  }
  return false;
}

}  // namespace

// The nearest match wins: a field on the type itself hides one of the same name in a base. The
// result points into the type's fields vector, so adding fields to that type afterwards can
// invalidate it.
FoundField TypeRegistry::FindField(const TypeInfo& type, std::string_view name) const {
  FoundField out;
  std::vector<void* (*)(void*)> path;
  WalkBases(*this, type, path, 0, [&](const TypeInfo& t, const auto& p) {
    for (const FieldInfo& f : t.fields) {
      if (f.name == name) {
        out.field = &f;
        out.upcasts = p;
        return true;
      }
    }
    return false;
  });
  return out;
}

FoundMethod TypeRegistry::FindMethod(const TypeInfo& type, std::string_view name) const {
  FoundMethod out;
  std::vector<void* (*)(void*)> path;
  WalkBases(*this, type, path, 0, [&](const TypeInfo& t, const auto& p) {
    for (const MethodInfo& m : t.methods) {
      if (m.name == name) {
        out.method = &m;
        out.upcasts = p;
        return true;
      }
    }
    return false;
  });
  return out;
}

std::vector<FoundField> TypeRegistry::AllFields(const TypeInfo& type) const {
  std::vector<FoundField> out;
  std::set<std::string> seen;
  std::vector<void* (*)(void*)> path;
  WalkBases(*this, type, path, 0, [&](const TypeInfo& t, const auto& p) {
    for (const FieldInfo& f : t.fields) {
      // Own fields are visited before inherited ones, so the first of each name is the one
      // FindField would return. This also drops repeats when a base is reached by two routes.
      if (seen.insert(f.name).second) out.push_back({&f, p});
    }
    // Returning false keeps the walk going through the remaining bases.
    return false;
  });
  return out;
}

int TypeRegistry::Verify() const {
  int problems = 0;
  for (const std::string& name : duplicates_) {
    Log::Error("content types: the name " + name + " is registered for two types");
    ++problems;
  }
  auto check = [&](const TypeInfo& t, const std::string& field, const ValueType* vt) {
    // Lists are unwrapped to their innermost element: a vector of vectors of Stats is checked as
    // Stats.
    while (vt && vt->kind == FieldKind::List)
      vt = vt->element;
    if (!vt) return;
    bool missing = (vt->kind == FieldKind::Record && !Find(vt->type)) ||
                   (vt->kind == FieldKind::Enum && !FindEnum(vt->type));
    if (!missing) return;
    Log::Error("content types: " + t.name + "." + field + " has the unregistered " +
               std::string(FieldKindName(vt->kind)) + " type " + vt->cppName);
    ++problems;
  };
  // Problems are counted per use, so one unregistered record used by two fields adds two.
  for (const auto& t : types_) {
    for (const FieldInfo& f : t->fields)
      check(*t, f.name, f.type);
    for (const BaseLink& b : t->bases) {
      if (Find(b.type)) continue;
      Log::Error("content types: a base of " + t->name + " is not registered");
      ++problems;
    }
  }
  return problems;
}

}  // namespace engine
