/*
 * Keeps colour keys in time order by inserting each at its sorted place, so Evaluate can find the
 * keys around a time in one forward scan. Changing a time may therefore change indices.
 */
#include "player/CustomGradient.h"

int CustomGradient::AddKey(const Color& colour, float time) {
    for (size_t i = 0; i < _keys.size(); ++i) {
        if (_keys[i].time > time) {
            _keys.insert(_keys.begin() + static_cast<long>(i), ColourKey{colour, time});
            return static_cast<int>(i);
        }
    }
    _keys.push_back(ColourKey{colour, time});
    return static_cast<int>(_keys.size()) - 1;
}

void CustomGradient::RemoveKey(int index) {
    if (_keys.size() <= 1 || index < 0 || index >= NumKeys()) return;
    _keys.erase(_keys.begin() + index);
}

int CustomGradient::UpdateKeyTime(int index, float time) {
    if (index < 0 || index >= NumKeys()) return index;
    Color colour = _keys[static_cast<size_t>(index)].colour;
    // RemoveKey refuses to drop the last key, so removing and re-adding here would leave two.
    if (_keys.size() == 1) {
        _keys[0].time = time;
        return 0;
    }
    RemoveKey(index);
    return AddKey(colour, time);
}

void CustomGradient::UpdateKeyColour(int index, const Color& colour) {
    if (index < 0 || index >= NumKeys()) return;
    _keys[static_cast<size_t>(index)].colour = colour;
}

Color CustomGradient::Evaluate(float time) const {
    if (_keys.empty()) return Color::White();
    // Outside the keys' range both pointers end on the same end key, so its colour holds there.
    const ColourKey* left = &_keys.front();
    const ColourKey* right = &_keys.back();
    for (const ColourKey& key : _keys) {
        if (key.time < time) left = &key;
        if (key.time > time) {
            right = &key;
            break;
        }
    }
    // Steps take the first key later than time, or the last key if none is.
    if (blendMode == BlendMode::Discrete) return right->colour;
    float span = right->time - left->time;
    // Keys at 0.2 and 0.6 give t = 0.25 at time 0.3; a zero span must not divide.
    float t = span == 0.0f ? 0.0f : (time - left->time) / span;
    return Color::Lerp(left->colour, right->colour, t);
}
