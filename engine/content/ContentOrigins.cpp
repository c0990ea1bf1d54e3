/*
 * Keeps three address-keyed tables that lead from objects, components and component fields to the
 * file and pointer they came from, and turns an entry into text for messages. Loading fills the
 * tables, cloning carries entries over to the copy, and Where reads them back. Since addresses are
 * the keys, an answer means something only while the recorded instance is alive.
 */
#include "engine/content/ContentOrigins.h"

namespace engine {

namespace {

std::string Join(const ContentOrigin& origin) {
  // The whole file (a template's root) has the empty pointer: the file alone.
  return origin.pointer.empty() ? origin.file : origin.file + ": " + origin.pointer;
}

}  // namespace

void ContentOrigins::Record(const Object& object, std::string file, std::string pointer) {
  objects_[&object] = {std::move(file), std::move(pointer)};
}

void ContentOrigins::Record(const Component& component, std::string file, std::string pointer) {
  components_[&component] = {std::move(file), std::move(pointer)};
}

void ContentOrigins::RecordField(const Component& component, std::string_view field,
                                 std::string file, std::string pointer) {
  fields_[{&component, std::string(field)}] = {std::move(file), std::move(pointer)};
}

// Walks both trees in step, pairing components and children by index and stopping at the shorter
// list. An unrecorded source adds no entry for its copy.
void ContentOrigins::RecordCopy(const Object& source, const Object& copy) {
  if (const ContentOrigin* o = Of(source)) objects_[&copy] = *o;
  const auto& from = source.Components();
  const auto& to = copy.Components();
  for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
    if (const ContentOrigin* c = Of(*from[i])) components_[to[i].get()] = *c;
    // Keys sort by component address, then field name, and "" sorts first, so lower_bound lands on
    // this component's first field. Inserting inside the loop relies on std::map keeping its
    // iterators valid.
    for (auto it = fields_.lower_bound(std::pair<const void*, std::string>(from[i].get(), ""));
         it != fields_.end() && it->first.first == from[i].get(); ++it) {
      fields_[{to[i].get(), it->first.second}] = it->second;
    }
  }
  const auto& kids = source.Children();
  const auto& copies = copy.Children();
  for (size_t i = 0; i < kids.size() && i < copies.size(); ++i)
    RecordCopy(*kids[i], *copies[i]);
}

const ContentOrigin* ContentOrigins::Of(const Object& object) const {
  auto it = objects_.find(&object);
  return it == objects_.end() ? nullptr : &it->second;
}

const ContentOrigin* ContentOrigins::Of(const Component& component) const {
  auto it = components_.find(&component);
  return it == components_.end() ? nullptr : &it->second;
}

std::string ContentOrigins::Where(const Object& object) const {
  const ContentOrigin* o = Of(object);
  return o ? Join(*o) : "object '" + object.Name() + "'";
}

std::string ContentOrigins::Where(const Component& component, std::string_view field) const {
  if (!field.empty()) {
    auto it = fields_.find(std::pair<const void*, std::string>(&component, std::string(field)));
    if (it != fields_.end()) return Join(it->second);
  }
  const ContentOrigin* c = Of(component);
  if (!c) return "object '" + component.GetObject().Name() + "'";
  std::string where = Join(*c);
  // Without an override the field is located under its component: file a.json, pointer
  // /components/0 and field speed give "a.json: /components/0/fields/speed".
  if (!field.empty()) where += "/fields/" + std::string(field);
  return where;
}

}  // namespace engine
