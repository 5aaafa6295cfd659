/*
 * Translates a collider description into Bullet shapes that the BulletBody owns, and returns the
 * root. Build calls BuildOne for the unscaled shape, then applies the object's scale to the root.
 * BuildOne recurses for compound children and reports the swept-sphere radius and the mesh-like
 * flag through its out parameters. Shapes refer to each other by raw pointer, so everything made
 * here has to live as long as the body's root shape.
 */
#include "engine/BulletShapeBuilder.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The returned pointer stays valid when the vector grows, because only the unique_ptr moves, not
// the shape.
template <class T, class... Args>
T* BulletShapeBuilder::Own(BulletBody& out, Args&&... args) {
    auto shape = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = shape.get();
    out.shapes.push_back(std::move(shape));
    return raw;
}

btCollisionShape* BulletShapeBuilder::Empty(BulletBody& out) { return Own<btCompoundShape>(out); }

btCollisionShape* BulletShapeBuilder::Build(const ColliderShape& shape, Vec3 scale, BulletBody& out) {
    // BuildOne raises this flag for planes and meshes, so it must start cleared when a body is
    // built again.
    out.meshLike = false;
    float sweep = 0.0f;
    btCollisionShape* root = BuildOne(shape, out, sweep);
    const Vec3 s = glm::abs(scale);
    const bool round = shape.kind == ColliderShape::Kind::Sphere || shape.kind == ColliderShape::Kind::Capsule;
    const float largest = std::max({s.x, s.y, s.z});
    // Spheres and capsules take the largest axis on all three so that they stay round: scale (1,
    // 2, 3) becomes (3, 3, 3).
    const Vec3 applied = round ? Vec3(largest) : s;
    if (applied != Vec3(1, 1, 1) && largest > 0 && shape.kind != ColliderShape::Kind::Plane) {
        if (shape.kind == ColliderShape::Kind::Mesh && out.meshes.empty()) {
            // an empty mesh stays empty
        } else if (shape.kind == ColliderShape::Kind::Mesh && root->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            // The wrapper scales the mesh without rebuilding its bounding tree, which
            // setLocalScaling on the mesh shape itself would do. A mesh with an offset has a
            // compound as root and goes through the branch below.
            root = Own<btScaledBvhTriangleMeshShape>(out, static_cast<btBvhTriangleMeshShape*>(root), ToBt(applied));
        } else {
            root->setLocalScaling(ToBt(applied));
        }
    }
    // The smallest axis keeps the swept sphere inside the shape: a box of half extents (1, 2, 3)
    // scaled by (2, 1, 1) gets radius 1 * 1 = 1.
    out.sweepRadius = sweep * std::min({applied.x, applied.y, applied.z});
    return root;
}

btCollisionShape* BulletShapeBuilder::BuildOne(const ColliderShape& shape, BulletBody& out, float& sweepRadius) {
    using Kind = ColliderShape::Kind;
    btCollisionShape* made = nullptr;
    switch (shape.kind) {
    case Kind::Sphere:
        made = Own<btSphereShape>(out, std::max(shape.radius, 1e-4f));
        sweepRadius = std::max(shape.radius, 1e-4f);
        break;
    case Kind::Box: {
        // The floor also catches zero and negative extents, so the box never becomes flat or
        // inverted.
        const Vec3 h = glm::max(shape.halfExtents, Vec3(1e-4f));
        made = Own<btBoxShape>(out, ToBt(h));
        sweepRadius = std::min({h.x, h.y, h.z});
        break;
    }
    case Kind::Capsule: {
        const float r = std::max(shape.radius, 1e-4f);
        // Bullet measures a capsule between the centres of its caps, so both radii come off:
        // height 2 with radius 0.5 leaves 1. A height below the diameter leaves 0, which is a
        // sphere.
        const float straight = std::max(shape.height - 2 * r, 0.0f);
        if (shape.axis == 0) made = Own<btCapsuleShapeX>(out, r, straight);
        else if (shape.axis == 2) made = Own<btCapsuleShapeZ>(out, r, straight);
        else made = Own<btCapsuleShape>(out, r, straight);
        sweepRadius = r;
        break;
    }
    case Kind::Plane: {
        const Vec3 n = SafeNormalize(shape.normal);
        if (n == Vec3(0, 0, 0)) {
            log_.Error("physics: " + owner_ + " has a plane collider without a normal");
            return Empty(out);
        }
        out.meshLike = true;
        // The plane passes through `center`; no offset wrapping needed.
        return Own<btStaticPlaneShape>(out, ToBt(n), glm::dot(n, shape.center));
    }
    case Kind::Mesh: {
        out.meshLike = true;
        auto mesh = std::make_unique<btTriangleMesh>();
        const auto count = shape.vertices.size();
        bool dropped = false;
        // Stops before an incomplete last triple: 7 indices yield two triangles, and the size
        // check after the loop logs the leftover.
        for (std::size_t i = 0; i + 2 < shape.indices.size(); i += 3) {
            const auto a = shape.indices[i], b = shape.indices[i + 1], c = shape.indices[i + 2];
            if (a >= count || b >= count || c >= count) { dropped = true; continue; }
            mesh->addTriangle(ToBt(shape.vertices[a]), ToBt(shape.vertices[b]), ToBt(shape.vertices[c]));
        }
        if (dropped || shape.indices.size() % 3 != 0)
            log_.Error("physics: " + owner_ + " mesh collider has bad indices; those triangles are dropped");
        if (mesh->getNumTriangles() == 0) {
            log_.Error("physics: " + owner_ + " mesh collider has no triangles");
            return Empty(out);
        }
        made = Own<btBvhTriangleMeshShape>(out, mesh.get(), true);
        // The Bullet shape only points at the triangle data, so the body must keep the mesh alive
        // beside it.
        out.meshes.push_back(std::move(mesh));
        break;
    }
    case Kind::Compound: {
        auto* compound = Own<btCompoundShape>(out);
        bool anyMeshLike = false;
        for (const ColliderShape& child : shape.children) {
            if (child.kind == Kind::Plane) {
                log_.Error("physics: " + owner_ + " compound collider cannot hold a plane; skipped");
                continue;
            }
            float childSweep = 0.0f;
            ColliderShape centred = child;  // the child's offset goes into its compound transform
            // Without this reset BuildOne would wrap the child for its offset, and the compound
            // transform would then apply the offset a second time.
            centred.center = Vec3(0, 0, 0);
            btCollisionShape* cs = BuildOne(centred, out, childSweep);
            // Children report through the same flag, so each result is collected and the flag
            // cleared before the next child. One mesh child makes the whole compound mesh-like.
            anyMeshLike = anyMeshLike || out.meshLike;
            out.meshLike = false;
            btTransform local(ToBt(glm::normalize(child.rotation)), ToBt(child.center));
            compound->addChildShape(local, cs);
        }
        out.meshLike = anyMeshLike;
        sweepRadius = 0.0f;  // not round: Bullet's CCD alone
        made = compound;
        break;
    }
    }
    // Bullet centres these shapes on their own origin, so an offset needs a compound around them.
    // Scaling that root later scales the offset too: a box at (1, 0, 0) under scale 2 ends up at
    // (2, 0, 0).
    if (shape.kind != Kind::Compound && shape.center != Vec3(0, 0, 0)) {
        auto* wrap = Own<btCompoundShape>(out);
        btTransform local = btTransform::getIdentity();
        local.setOrigin(ToBt(shape.center));
        wrap->addChildShape(local, made);
        made = wrap;
    }
    return made;
}

}  // namespace engine
