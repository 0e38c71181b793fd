/*
 * Turns a vertex and a fragment text into one linked GL program, owns that program, and sets its
 * uniforms by name. Build frees the old program before it compiles, so a failed build leaves the
 * object empty. Each Set finds its uniform through a cache kept for the current build and writes
 * to whichever program GL has in use, so Use must come first.
 */
#include "render/ShaderProgram.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <utility>

namespace {
GLuint Compile(GLenum kind, std::string_view version, std::string_view body, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* parts[2] = {version.data(), body.data()};
    // Lengths are passed explicitly because a string view need not end in a null.
    GLint lengths[2] = {static_cast<GLint>(version.size()), static_cast<GLint>(body.size())};
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        // c_str() cuts the text at the log's own terminator, so padding nulls don't end up in
        // error.
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.c_str();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

ShaderProgram::~ShaderProgram() {
    Release();
}

ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : _program(std::exchange(other._program, 0)), _locations(std::move(other._locations)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    if (this != &other) {
        Release();
        // The source is left with 0, so its destructor doesn't delete the program moved here.
        _program = std::exchange(other._program, 0);
        _locations = std::move(other._locations);
    }
    return *this;
}

void ShaderProgram::Release() {
    if (_program) glDeleteProgram(_program);
    _program = 0;
    // Locations belong to one program; kept past it, they could send values to the wrong uniforms
    // of the next.
    _locations.clear();
}

bool ShaderProgram::Build(std::string_view vertexBody, std::string_view fragmentBody, std::string& error,
                          std::string_view header) {
    Release();
    GLuint vs = Compile(GL_VERTEX_SHADER, header, vertexBody, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header, fragmentBody, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program, so neither
    // outcome below has shaders to clean up.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error = std::string("link: ") + log.c_str();
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    return true;
}

void ShaderProgram::Use() const {
    glUseProgram(_program);
}

int ShaderProgram::Location(const char* name) {
    auto it = _locations.find(name);
    if (it != _locations.end()) return it->second;
    int location = glGetUniformLocation(_program, name);
    // The -1 for an unknown name is cached too, so GL is asked only once; it ignores writes to
    // location -1.
    _locations.emplace(name, location);
    return location;
}

void ShaderProgram::Set(const char* name, int value) {
    glUniform1i(Location(name), value);
}
void ShaderProgram::Set(const char* name, float value) {
    glUniform1f(Location(name), value);
}
void ShaderProgram::Set(const char* name, const Vector2& value) {
    glUniform2fv(Location(name), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, const Vector3& value) {
    glUniform3fv(Location(name), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, const Vector4& value) {
    glUniform4fv(Location(name), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* name, const Matrix4x4& value) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
