#pragma once
// A linked GL program from one vertex and one fragment body. Bodies are written in the common subset of
// GLSL 3.30 core and GLSL ES 3.00: the version line is prepended here, so the same text can move to GLES3.
// Needs a current GL context for its whole life.
#include "platform/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;

    // Compiles and links; false with the compiler's log in error. header (the version line, then any
    // #define lines) goes in front of both bodies and ends in a newline.
    bool Build(std::string_view vertexBody, std::string_view fragmentBody, std::string& error,
               std::string_view header = "#version 330 core\n");
    bool valid() const { return _program != 0; }
    uint32_t handle() const { return _program; }

    void Use() const;
    // Uniform setters; unknown names are ignored (the compiler may drop unused uniforms).
    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, const Vector2& value);
    void Set(const char* name, const Vector3& value);
    void Set(const char* name, const Vector4& value);
    void Set(const char* name, const Matrix4x4& value);
    int Location(const char* name);

private:
    void Release();

    uint32_t _program = 0;
    std::unordered_map<std::string, int> _locations;
};
