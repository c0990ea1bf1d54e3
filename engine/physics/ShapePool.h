#pragma once
// Spare Bullet shapes and collision objects of colliders that were rebuilt or
// left the world. Pieces that come and go in play take their memory from here
// and are made new in place, so a warm level allocates nothing for them.
// Nothing of an earlier use is kept: each is constructed afresh.

#include <memory>
#include <new>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/physics/BulletMath.h"

namespace engine {

class ShapePool {
 public:
  // A new T, in the memory of a spare T when there is one.
  template <class T, class... Args>
  std::unique_ptr<btCollisionShape> Make(Args&&... args) {
    for (size_t i = shapes_.size(); i-- > 0;) {
      const btCollisionShape& spare = *shapes_[i];
      if (typeid(spare) != typeid(T)) continue;
      btCollisionShape* memory = shapes_[i].release();
      shapes_.erase(shapes_.begin() + static_cast<std::ptrdiff_t>(i));
      memory->~btCollisionShape();
      // Same dynamic type, so the same size; Bullet's own delete frees it later.
      return std::unique_ptr<btCollisionShape>(new (memory) T(std::forward<Args>(args)...));
    }
    return std::make_unique<T>(std::forward<Args>(args)...);
  }

  // Keeps a shape nothing points at any more. Only plain primitives are kept:
  // meshes and hulls carry data worth more than their memory.
  void Recycle(std::unique_ptr<btCollisionShape> shape) {
    if (!shape || !Poolable(*shape) || shapes_.size() >= kMaxSpare) return;
    shapes_.push_back(std::move(shape));
  }

  std::unique_ptr<btCollisionObject> TakeObject() {
    if (objects_.empty()) return std::make_unique<btCollisionObject>();
    std::unique_ptr<btCollisionObject> o = std::move(objects_.back());
    objects_.pop_back();
    o->~btCollisionObject();
    new (o.get()) btCollisionObject();
    return o;
  }

  // Keeps a collision object that is out of the Bullet world.
  void Recycle(std::unique_ptr<btCollisionObject> object) {
    if (!object || objects_.size() >= kMaxSpare) return;
    objects_.push_back(std::move(object));
  }

  size_t SpareShapes() const { return shapes_.size(); }
  size_t SpareObjects() const { return objects_.size(); }

  static bool Poolable(const btCollisionShape& s) {
    const std::type_info& t = typeid(s);
    return t == typeid(btBoxShape) || t == typeid(btSphereShape) || t == typeid(btCapsuleShape) ||
           t == typeid(btCapsuleShapeX) || t == typeid(btCapsuleShapeZ);
  }

 private:
  static constexpr size_t kMaxSpare = 512;

  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

}  // namespace engine
