#pragma once
// A small colour gradient: keys sorted by time, blended linearly or taken as steps.
#include <vector>

#include "platform/Math.h"

class CustomGradient {
public:
    enum class BlendMode { Linear = 0, Discrete = 1 };

    struct ColourKey {
        Color colour;
        float time = 0.0f;

        const Color& Colour() const { return colour; }
        float Time() const { return time; }
    };

    BlendMode blendMode = BlendMode::Linear;
    bool randomizeColour = false;

    // Inserts after every key of equal time; returns the new key's index.
    int AddKey(const Color& colour, float time);
    // The last remaining key is never removed.
    void RemoveKey(int index);
    // Moves a key to a new time; returns its new index.
    int UpdateKeyTime(int index, float time);
    void UpdateKeyColour(int index, const Color& colour);

    int NumKeys() const { return static_cast<int>(_keys.size()); }
    const ColourKey& GetKey(int index) const { return _keys.at(static_cast<size_t>(index)); }
    // The colour at a time; an empty gradient gives white.
    Color Evaluate(float time) const;

private:
    std::vector<ColourKey> _keys;
};
