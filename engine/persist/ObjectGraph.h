#pragma once
// The values of the binary object-graph format the saves use: class records
// with ordered, typed members, primitive arrays, strings and references to
// other objects of the same stream.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The primitive type codes of the format.
enum class PrimitiveType : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// Another object of the graph (a class record or an array of objects).
struct ObjectRef {
  int32_t id = 0;
  bool operator==(const ObjectRef&) const = default;
};

// An array of one primitive type; the alternative fixes the element type.
using ArrayValue = std::variant<std::vector<bool>, std::vector<uint8_t>, std::vector<int8_t>,
                                std::vector<int16_t>, std::vector<uint16_t>, std::vector<int32_t>,
                                std::vector<uint32_t>, std::vector<int64_t>, std::vector<uint64_t>,
                                std::vector<float>, std::vector<double>>;

// A member value. std::monostate is null.
using Value =
    std::variant<std::monostate, bool, uint8_t, int8_t, int16_t, uint16_t, int32_t, uint32_t,
                 int64_t, uint64_t, float, double, std::string, ArrayValue, ObjectRef>;

struct Member {
  std::string name;
  Value value;
  bool operator==(const Member&) const = default;
};

struct ClassRecord {
  std::string className;
  // Empty for a class of the runtime's own library (no library record).
  std::string libraryName;
  std::vector<Member> members;

  ClassRecord& Add(std::string name, Value value) {
    members.push_back({std::move(name), std::move(value)});
    return *this;
  }
  const Value* Find(std::string_view name) const;
  // The member's value when it exists and holds a T.
  template <class T>
  const T* Get(std::string_view name) const {
    const Value* value = Find(name);
    return value ? std::get_if<T>(value) : nullptr;
  }
  template <class T>
  const std::vector<T>* GetArray(std::string_view name) const {
    const ArrayValue* array = Get<ArrayValue>(name);
    return array ? std::get_if<std::vector<T>>(array) : nullptr;
  }
  bool operator==(const ClassRecord&) const = default;
};

// Everything a stream holds, by object id. References to strings and to
// primitive arrays are resolved into the members that hold them; references
// to class records and object arrays stay ObjectRefs into this graph.
struct ObjectGraph {
  int32_t rootId = 0;
  std::map<int32_t, ClassRecord> classes;
  std::map<int32_t, std::vector<Value>> objectArrays;

  const ClassRecord* Root() const { return FindClass(ObjectRef{rootId}); }
  const ClassRecord* FindClass(ObjectRef ref) const {
    auto it = classes.find(ref.id);
    return it == classes.end() ? nullptr : &it->second;
  }
  const std::vector<Value>* FindObjectArray(ObjectRef ref) const {
    auto it = objectArrays.find(ref.id);
    return it == objectArrays.end() ? nullptr : &it->second;
  }
};

}  // namespace engine
