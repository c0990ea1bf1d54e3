#pragma once
// Where each loaded object, component and overridden field was authored: the
// file (as error lines name it) and the JSON pointer inside it. Recorded by a
// ContentLoader on request (the content check asks; a running game does not
// pay for it), so rules that run after loading can name the JSON location of
// what they find.
//
// A nested template instance takes the origins of its template's objects and
// components (their values were authored there); a field an override sets is
// located at the override.

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

struct ContentOrigin {
  std::string file;     // "<root>/<path>", as in error lines
  std::string pointer;  // JSON pointer of the node or component, "" for the whole file
};

class ContentOrigins {
 public:
  void Record(const Object& object, std::string file, std::string pointer);
  void Record(const Component& component, std::string file, std::string pointer);
  void RecordField(const Component& component, std::string_view field, std::string file,
                   std::string pointer);
  // `copy` is a fresh clone of `source`: same shape, same component order.
  void RecordCopy(const Object& source, const Object& copy);

  const ContentOrigin* Of(const Object& object) const;
  const ContentOrigin* Of(const Component& component) const;

  // "<file>: <pointer>" of the object, or of the component's field (its
  // override when one set it); "object '<name>'" when nothing was recorded.
  std::string Where(const Object& object) const;
  std::string Where(const Component& component, std::string_view field = {}) const;

 private:
  std::map<const void*, ContentOrigin> objects_;
  std::map<const void*, ContentOrigin> components_;
  std::map<std::pair<const void*, std::string>, ContentOrigin, std::less<>> fields_;
};

}  // namespace engine
