#pragma once
// Private to the physics sources: turns a ColliderShape into Bullet shapes
// owned by a BulletBody. Bad shape data is logged and replaced by something
// that collides with nothing.
#include "engine/BulletBody.h"
#include "engine/Collider.h"

#include <string>

namespace engine {

class Log;

class BulletShapeBuilder {
public:
    BulletShapeBuilder(Log& log, std::string owner) : log_(log), owner_(std::move(owner)) {}
    // The root shape, scaled; also sets out.meshLike and out.sweepRadius.
    btCollisionShape* Build(const ColliderShape& shape, Vec3 scale, BulletBody& out);

private:
    btCollisionShape* BuildOne(const ColliderShape& shape, BulletBody& out, float& sweepRadius);
    btCollisionShape* Empty(BulletBody& out);
    template <class T, class... Args> T* Own(BulletBody& out, Args&&... args);

    Log& log_;
    std::string owner_;
};

}  // namespace engine
