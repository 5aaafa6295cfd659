#pragma once
// GPU copies of meshes, made the first time a mesh is drawn and kept while
// any scene object still holds the mesh. Meshes are immutable once built, so
// a copy never goes stale. Render thread (main thread) only.
#include "engine/Math.h"
#include "engine/Mesh.h"

#include <memory>
#include <unordered_map>

namespace engine::gl {

struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    Vec3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};  // object space
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The reference stays valid until the next Collect().
    const GpuMesh& Get(const std::shared_ptr<const Mesh>& mesh);
    // Frees copies of meshes that only this cache still holds.
    void Collect();

private:
    struct Entry {
        std::shared_ptr<const Mesh> mesh;
        GpuMesh gpu;
    };
    static GpuMesh Upload(const Mesh& mesh);
    static void Free(GpuMesh& gpu);
    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace engine::gl
