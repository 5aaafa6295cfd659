#pragma once
// A perspective camera on its object's transform (looking along +z).
// Screen space: pixels of the current screen, origin bottom-left, y up.
// Emits "camera" (pos and euler) at the end of a frame in which its pose changed.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/PhysicsWorld.h"

namespace engine {

class Camera : public Behaviour<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 500.0f;
    Color background{0.1f, 0.1f, 0.12f, 1};
    // Shown only: the finished picture is enlarged `drawZoom` times about
    // its centre (1: as drawn; never less) and then moved by `drawShift`, in
    // screen heights (x right, y up), when it is shown and read back. The
    // view, the pose and its trace, the projections and the rays stay the
    // transform's. A camera punch sets them for a few frames.
    float drawZoom = 1.0f;
    Vec2 drawShift{0, 0};

    // The active camera tagged "MainCamera", else the first active camera
    // (first in the objects' creation order; an object counts with its first
    // camera only). Looks at the scene's cameras alone, so it costs the same
    // however many objects change.
    static Camera* main(const Scene& scene);

    float aspect() const;  // screen width / height
    // x, y in pixels; z the depth along the view axis (negative behind).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Ray ScreenPointToRay(Vec2 pixel) const;
    // x, y in pixels, z the depth along the view axis.
    Vec3 ScreenToWorldPoint(Vec3 pixelAndDepth) const;

    // For the renderer: a right-handed OpenGL view and projection that flip z.
    // The eye is the transform's position.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    // Called by the main loop at the end of the frame.
    void TracePoseIfChanged();

private:
    Vec3 tracedPos_{NAN, NAN, NAN};
    Quat tracedRot_{NAN, NAN, NAN, NAN};
};

}  // namespace engine
