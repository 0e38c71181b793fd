#include "render/ShaderLibrary.h"

#include "platform/Debug.h"
#include "render/Window.h"

#include <string>

namespace {
// Shader bodies in the common subset of GLSL 3.30 core and GLSL ES 3.00 (the version line is prepended,
// and "#define TEXTURED" for the variants that sample a texture). Lighting is worked out per vertex: one
// directional light plus ambient needs nothing finer on these meshes, and it keeps the per-pixel work of
// the software rasteriser to a multiply. Distance fog: the vertex gives its depth along the view's forward
// axis (exact under interpolation, unlike a clamped factor), the pixel clamps and mixes; uFogRange.z is the
// most fog a pixel takes, so the default (all zeros) leaves every pixel as it was. Lit meshes take a band
// of heights (uHeightBand, in the mesh's space) that their vertices are clamped to: a wall partly hidden by
// its neighbours is drawn as the band that shows; the band is (-1e30, 1e30) for everything else.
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
uniform vec4 uFogPlane;
uniform vec2 uHeightBand;
out vec4 vColor;
out float vFogDepth;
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
    vec4 world = uModel * vec4(aPosition.x, clamp(aPosition.y, uHeightBand.x, uHeightBand.y), aPosition.z, 1.0);
    vFogDepth = dot(uFogPlane.xyz, world.xyz) + uFogPlane.w;
    gl_Position = uViewProj * world;
}
)";

constexpr const char* UnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
uniform vec4 uFogPlane;
out vec4 vColor;
out float vFogDepth;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    vColor = aColor;
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
    vec4 world = uModel * vec4(aPosition, 1.0);
    vFogDepth = dot(uFogPlane.xyz, world.xyz) + uFogPlane.w;
    gl_Position = uViewProj * world;
}
)";

constexpr const char* ColorFragment = R"(
precision mediump float;
in vec4 vColor;
in float vFogDepth;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
uniform vec4 uColor;
uniform vec4 uFogRange;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 c = uColor * vColor * texture(uTexture, vUv);
#else
    vec4 c = uColor * vColor;
#endif
    float fog = clamp((vFogDepth - uFogRange.x) * uFogRange.y, 0.0, uFogRange.z);
    fragColor = vec4(mix(c.rgb, uFogColor, fog), c.a);
}
)";

// The sky: one triangle over the whole screen at the far plane, drawn after the opaque items so only the
// pixels nothing covers pay for it. Each corner carries the world direction it looks along; the pixel
// fades from the horizon colour to the zenith colour with that direction's height.
constexpr const char* SkyVertex = R"(
uniform mat4 uInverseViewProj;
uniform vec3 uEye;
out vec3 vDirection;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vec4 far = uInverseViewProj * vec4(corner, 1.0, 1.0);
    vDirection = far.xyz / far.w - uEye;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

constexpr const char* SkyFragment = R"(
precision mediump float;
in vec3 vDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
layout(location = 0) out vec4 fragColor;
void main() {
    float up = clamp(normalize(vDirection).y * 2.2, 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uZenith, sqrt(up)), 1.0);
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
    l.fogPlane = p.Location("uFogPlane");
    l.fogRange = p.Location("uFogRange");
    l.fogColor = p.Location("uFogColor");
    l.heightBand = p.Location("uHeightBand");
}
} // namespace

std::vector<detail::ShaderSource> detail::RendererShaderSources() {
    return {{"lit", LitVertex, ColorFragment},
            {"unlit", UnlitVertex, ColorFragment},
            {"sky", SkyVertex, SkyFragment}};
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

ShaderLibrary::SkyProgram* ShaderLibrary::Sky() {
    if (_sky.program.valid()) return &_sky;
    if (_skyFailed) return nullptr;
    std::string error;
    if (_sky.program.Build(SkyVertex, SkyFragment, error, Window::ShaderVersionLine())) {
        _sky.inverseViewProj = _sky.program.Location("uInverseViewProj");
        _sky.eye = _sky.program.Location("uEye");
        _sky.horizon = _sky.program.Location("uHorizon");
        _sky.zenith = _sky.program.Location("uZenith");
        return &_sky;
    }
    _skyFailed = true;
    Debug::LogError("the sky shader does not build; the background stays one colour: " + error);
    return nullptr;
}

int ShaderLibrary::builtCount() const {
    int n = _sky.program.valid() ? 1 : 0;
    for (const Variant& v : _variants)
        n += v.program.valid() ? 1 : 0;
    return n;
}
