#pragma once
// A sprite (or plain colour) drawn in a rect. Simple images stretch the sprite over the rect (or fit it,
// keeping its aspect, with preserveAspect); filled images draw only a part of it, as a progress bar
// (horizontal, vertical) or a clock sweep (radial 360), so fillAmount 0 draws nothing and 1 everything.
#include "platform/ui/Graphic.h"

#include <memory>

class Sprite;

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values per fill method.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin360 { Bottom, Right, Top, Left };

    Image() = default;
    Image(const Image& other) = default;

    const std::shared_ptr<const Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    Type type() const { return _type; }
    void SetType(Type type);
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    // Where the fill starts: an OriginHorizontal, OriginVertical or Origin360 value as int.
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    void SetFillOrigin(OriginHorizontal origin) { SetFillOrigin(static_cast<int>(origin)); }
    void SetFillOrigin(OriginVertical origin) { SetFillOrigin(static_cast<int>(origin)); }
    void SetFillOrigin(Origin360 origin) { SetFillOrigin(static_cast<int>(origin)); }
    // Radial fills sweep clockwise from the origin when true.
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool value);
    // Share of a filled image that is drawn, clamped to 0..1 (a NaN reads as 0).
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float value);
    // Simple images: shrink the drawn area inside the rect to the sprite's aspect, placed by the pivot.
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value);
    // Sets the rect's size to the sprite's pixel size (one canvas unit per pixel).
    void SetNativeSize();

    const Texture2D* mainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Rect DrawnRect() const;

    std::shared_ptr<const Sprite> _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
    bool _preserveAspect = false;
};
