#include "render/ShaderLibrary.h"

#include "platform/Debug.h"
#include "render/Window.h"

#include <string>

namespace {
// Shader bodies in the common subset of GLSL 3.30 core and GLSL ES 3.00 (the version line is prepended,
// and "#define TEXTURED" for the variants that sample a texture). Lighting is worked out per vertex: one
// directional light plus ambient needs nothing finer on these meshes, and it keeps the per-pixel work of
// the software rasteriser to a multiply.
constexpr const char* LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uNormalMatrix;
uniform vec4 uUvTransform;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    vec3 n = normalize(mat3(uNormalMatrix) * aNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    vColor = vec4(aColor.rgb * (uAmbient + uLightColor * diffuse), aColor.a);
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

constexpr const char* UnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    vColor = aColor;
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

constexpr const char* ColorFragment = R"(
precision mediump float;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef TEXTURED
    fragColor = uColor * vColor * texture(uTexture, vUv);
#else
    fragColor = uColor * vColor;
#endif
}
)";

void FindLocations(ShaderProgram& p, ShaderLocations& l) {
    l.model = p.Location("uModel");
    l.viewProj = p.Location("uViewProj");
    l.normalMatrix = p.Location("uNormalMatrix");
    l.uvTransform = p.Location("uUvTransform");
    l.color = p.Location("uColor");
    l.texture = p.Location("uTexture");
    l.toLight = p.Location("uToLight");
    l.lightColor = p.Location("uLightColor");
    l.ambient = p.Location("uAmbient");
}
} // namespace

std::vector<detail::ShaderSource> detail::RendererShaderSources() {
    return {{"lit", LitVertex, ColorFragment}, {"unlit", UnlitVertex, ColorFragment}};
}

bool ShaderLibrary::Prepare(bool lit, bool textured, std::string& error) {
    Variant& v = _variants[Index(lit, textured)];
    if (v.program.valid()) return true;
    std::string header = std::string(Window::ShaderVersionLine()) + (textured ? "#define TEXTURED 1\n" : "");
    if (!v.program.Build(lit ? LitVertex : UnlitVertex, ColorFragment, error, header)) return false;
    FindLocations(v.program, v.locations);
    return true;
}

ShaderLibrary::Variant* ShaderLibrary::Get(bool lit, bool textured) {
    int index = Index(lit, textured);
    Variant& v = _variants[index];
    if (v.program.valid()) return &v;
    if (_failed[index]) return nullptr;
    std::string error;
    if (Prepare(lit, textured, error)) return &v;
    _failed[index] = true;
    Debug::LogError(std::string("the ") + (lit ? "lit" : "unlit") + (textured ? " textured" : "") +
                    " shader does not build; what needs it is not drawn: " + error);
    return nullptr;
}

int ShaderLibrary::builtCount() const {
    int n = 0;
    for (const Variant& v : _variants)
        n += v.program.valid() ? 1 : 0;
    return n;
}
