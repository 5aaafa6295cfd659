/*
 * Get looks a mesh up by address and uploads it on a miss; Collect later drops the entries whose
 * mesh has no other owner. Each entry shares ownership of its mesh, so an address used as a key
 * cannot be reused by another mesh while the entry exists. Uploading and freeing both need the GL
 * context current.
 */
#include "engine/gl/GlMeshCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace engine::gl {

GlMeshCache::~GlMeshCache() {
    for (auto& [key, e] : entries_) Free(e.gpu);
}

const GpuMesh& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    auto it = entries_.find(mesh.get());
    // The mesh must not be null. Adding entries may rehash the map, but references to its elements
    // stay valid.
    if (it == entries_.end()) it = entries_.emplace(mesh.get(), Entry{mesh, Upload(*mesh)}).first;
    return it->second.gpu;
}

void GlMeshCache::Collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A count of one is the cache's own pointer.
        if (it->second.mesh.use_count() == 1) {
            Free(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

GpuMesh GlMeshCache::Upload(const Mesh& mesh) {
    GpuMesh g;
    // Interleaved position, normal, uv; missing normals or uvs read as zero.
    std::vector<float> data;
    data.reserve(mesh.positions.size() * 8);
    // Starting from the first vertex keeps the origin out of the bounds of a mesh that lies away
    // from it. An empty mesh keeps zero bounds.
    if (!mesh.positions.empty()) g.boundsMin = g.boundsMax = mesh.positions[0];
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 p = mesh.positions[i];
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0, 1, 0};
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{0, 0};
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        g.boundsMin = glm::min(g.boundsMin, p);
        g.boundsMax = glm::max(g.boundsMax, p);
    }
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    // The vertex array records the attribute layout and the index buffer binding, so it must be
    // bound before both are set.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Eight floats make 32 bytes per vertex, with the normal at byte 12 and the uv at byte 24.
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Unbound so that later index buffer bindings do not change this mesh's record.
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(mesh.indices.size());
    return g;
}

void GlMeshCache::Free(GpuMesh& g) {
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    glDeleteVertexArrays(1, &g.vao);
}

}  // namespace engine::gl
