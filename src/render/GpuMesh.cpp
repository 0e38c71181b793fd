/*
 * Keeps one mesh in a vertex buffer and an index buffer, tied together by a vertex array object
 * that the constructor sets up once. Upload sizes both buffers and records the counts;
 * UpdateVertices then rewrites the vertices in place, and the draw methods cut their ranges to the
 * recorded index count. Until the first Upload that count is zero, so a default draw does nothing.
 */
#include "render/GpuMesh.h"

#include <algorithm>
#include <cstddef>
#include <epoxy/gl.h>

namespace {
// Clamps to 0..1, then adds 0.5 so that the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128,
// and 2.0 gives 255.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

void GpuVertex::SetColor(const Color& c) {
    color[0] = ToByte(c.r);
    color[1] = ToByte(c.g);
    color[2] = ToByte(c.b);
    color[3] = ToByte(c.a);
}

GpuMesh::GpuMesh() {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The vertex array records this binding, so the index buffer comes back whenever _vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(3);
    // GL_TRUE scales the bytes 0..255 to 0..1 for the shader.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &_ibo);
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

void GpuMesh::Upload(const std::vector<GpuVertex>& vertices, const std::vector<uint32_t>& indices,
                     bool streaming) {
    GLenum usage = streaming ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                 vertices.data(), usage);
    // The index buffer needs no bind of its own: binding _vao brought _ibo with it.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), usage);
    glBindVertexArray(0);
    _vertexCount = static_cast<int>(vertices.size());
    _indexCount = static_cast<int>(indices.size());
}

void GpuMesh::UpdateVertices(const std::vector<GpuVertex>& vertices) {
    // A different count is ignored and the old vertices stay, because glBufferSubData cannot
    // resize the storage.
    if (static_cast<int>(vertices.size()) != _vertexCount) return;
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                    vertices.data());
}

void GpuMesh::Draw(int firstIndex, int indexCount) const {
    // A range past the end is cut: with 36 indices, first 30 and count 12 draw 6.
    int count = indexCount < 0 ? _indexCount - firstIndex : std::min(indexCount, _indexCount - firstIndex);
    if (count <= 0) return;
    glBindVertexArray(_vao);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(firstIndex) * sizeof(uint32_t)));
}

void GpuMesh::DrawLines(int firstIndex, int indexCount) const {
    int count = indexCount < 0 ? _indexCount - firstIndex : std::min(indexCount, _indexCount - firstIndex);
    if (count <= 0) return;
    glBindVertexArray(_vao);
    glDrawElements(GL_LINES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(firstIndex) * sizeof(uint32_t)));
}
