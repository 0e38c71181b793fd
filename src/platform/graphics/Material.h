#pragma once
// How a surface is drawn: a shader kind, a colour with alpha, an optional texture and a draw order.
// Materials are shared through std::shared_ptr<Material> (a renderer's sharedMaterial, resource folders);
// a renderer's material() gives the renderer its own copy (see Renderer). A Material is an Object, so
// tweens can target it and a Ref<Material> reads empty once the last owner lets it go.
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/graphics/Texture2D.h"

#include <memory>
#include <string>

class Material final : public Object {
public:
    // Lit: diffuse lighting from the scene's lights and ambient colour, opaque.
    // Unlit: colour x texture, opaque.
    // Transparent: lit like Lit, blended by alpha (what fades out).
    // Particle: unlit, blended by alpha, vertex colour multiplied in.
    // Line: unlit, blended by alpha, vertex colour multiplied in (trails and lines).
    enum class Shader { Lit, Unlit, Transparent, Particle, Line };
    // Draw order: lower queues first. Opaque shaders default to Geometry, blended ones to Transparent.
    enum Queue : int {
        Background = 1000,
        Geometry = 2000,
        AlphaTest = 2450,
        Transparent = 3000,
        Overlay = 4000
    };

    explicit Material(std::string name = "Material", Shader shader = Shader::Lit,
                      Color color = Color::White());
    // A new material (new id) with the same settings; the texture is shared.
    Material(const Material& other);
    static std::shared_ptr<Material> Create(std::string name, Shader shader = Shader::Lit,
                                            Color color = Color::White());

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    Color color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }

    Shader shader() const { return _shader; }
    void SetShader(Shader shader) { _shader = shader; }
    // True for the shader kinds that blend by alpha.
    bool isTransparent() const;

    // The explicit queue if one was set, else the shader's default.
    int renderQueue() const;
    // -1 goes back to the shader's default.
    void SetRenderQueue(int queue) { _renderQueue = queue; }

    // Multiplies the colour; empty means plain white.
    const std::shared_ptr<Texture2D>& mainTexture() const { return _mainTexture; }
    void SetMainTexture(std::shared_ptr<Texture2D> texture) { _mainTexture = std::move(texture); }
    // Texture coordinates are uv * scale + offset (scale (2, 10) repeats a texture 2 x 10 times).
    Vector2 mainTextureScale() const { return _mainTextureScale; }
    void SetMainTextureScale(const Vector2& scale) { _mainTextureScale = scale; }
    Vector2 mainTextureOffset() const { return _mainTextureOffset; }
    void SetMainTextureOffset(const Vector2& offset) { _mainTextureOffset = offset; }

private:
    std::string _name;
    Shader _shader;
    Color _color;
    int _renderQueue = -1;
    std::shared_ptr<Texture2D> _mainTexture;
    Vector2 _mainTextureScale{1.0f, 1.0f};
    Vector2 _mainTextureOffset{0.0f, 0.0f};
};
