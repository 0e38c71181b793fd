#pragma once
// The renderer's shader variants: lit (one directional light plus ambient, worked out per vertex) or unlit,
// each with or without a texture, all with distance fog; and the sky's gradient. A variant is compiled and
// linked the first time a frame draws with it, so the window's first frame pays only for what it shows
// (Mesa's compiler costs tens of milliseconds per program on a software renderer). Needs a current GL context
// for its whole life.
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
    int fogPlane = -1, fogRange = -1, fogColor = -1;
    int heightBand = -1; // lit variants only
};

class ShaderLibrary {
public:
    struct Variant {
        ShaderProgram program;
        ShaderLocations locations;
    };

    // The variant, built on first use; nullptr when it does not build (the reason is logged once).
    Variant* Get(bool lit, bool textured);
    // Builds the variant now if it is not built yet; false with the compiler's reason in error.
    bool Prepare(bool lit, bool textured, std::string& error);
    // The sky's gradient program, built on first use; nullptr when it does not build (logged once).
    struct SkyProgram {
        ShaderProgram program;
        int inverseViewProj = -1, eye = -1, horizon = -1, zenith = -1;
    };
    SkyProgram* Sky();
    // How many programs (variants and the sky) have been built so far.
    int builtCount() const;

private:
    static int Index(bool lit, bool textured) { return (lit ? 2 : 0) + (textured ? 1 : 0); }
    Variant _variants[4];
    bool _failed[4] = {};
    SkyProgram _sky;
    bool _skyFailed = false;
};
