#pragma once
// The renderer's shader variants: lit (one directional light plus ambient, worked out per vertex) or unlit,
// each with or without a texture. Needs a current GL context for its whole life.
#include "render/ShaderProgram.h"

#include <string>
#include <vector>

namespace detail {
// The renderer's shader bodies (without the version line), for checks that they build as GLSL ES 3.00 too.
struct ShaderSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};
std::vector<ShaderSource> RendererShaderSources();
} // namespace detail

// Where a variant's uniforms are (-1 for one the compiler dropped).
struct ShaderLocations {
    int model = -1, viewProj = -1, normalMatrix = -1, uvTransform = -1, color = -1, texture = -1;
    int toLight = -1, lightColor = -1, ambient = -1;
};

class ShaderLibrary {
public:
    struct Variant {
        ShaderProgram program;
        ShaderLocations locations;
    };

    // Builds every variant; false with the compiler's reason in error.
    bool Build(std::string& error);
    Variant& Get(bool lit, bool textured) { return _variants[Index(lit, textured)]; }

private:
    static int Index(bool lit, bool textured) { return (lit ? 2 : 0) + (textured ? 1 : 0); }
    Variant _variants[4];
};
