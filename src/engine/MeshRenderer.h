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
};

}  // namespace engine
