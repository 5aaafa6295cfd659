#pragma once
// Draws a mesh at its object's transform with a material.
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Mesh.h"

#include <memory>

namespace engine {

class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
        : mesh(std::move(mesh)), material(std::move(material)) {}

    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;  // shared between copies unless replaced
    bool castShadows = true;
    // Drawn only: the mesh is drawn this much larger along its object's own
    // axes, about the object's origin. Colliders, bodies and the transform
    // (and everything reading them) never see it; a ball's pulse sets it.
    Vec3 drawScale{1, 1, 1};
};

}  // namespace engine
