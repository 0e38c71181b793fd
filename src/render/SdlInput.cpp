/*
 * Turns SDL events into the touches and keys that each poll hands out. HandleEvent passes pointer
 * events to Press, Move and Release, which only edit entries in _pointers; Poll then makes one
 * Touch of each entry, however many events came in between, and drops the entries whose end it has
 * told. Keys wait in two lists of their own until Poll empties them. Positions are converted as
 * events arrive, so a new surface size affects later events only.
 */
#include "render/SdlInput.h"

#include <SDL2/SDL.h>
#include <algorithm>

void SdlInput::SetSurface(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // At least 1, so that FromMouse never divides by zero.
    _windowWidth = std::max(windowWidth, 1);
    _windowHeight = std::max(windowHeight, 1);
    _pixelWidth = std::max(pixelWidth, 1);
    _pixelHeight = std::max(pixelHeight, 1);
}

Vector2 SdlInput::FromTouch(float x, float y) const {
    return {x * static_cast<float>(_pixelWidth), (1.0f - y) * static_cast<float>(_pixelHeight)};
}

// Scales from window to drawable units and flips y. With a 400 x 300 window and an 800 x 600
// drawable, (100, 50) becomes (200, 499): 599 - 50 * 2.
Vector2 SdlInput::FromMouse(int x, int y) const {
    float sx = static_cast<float>(_pixelWidth) / static_cast<float>(_windowWidth);
    float sy = static_cast<float>(_pixelHeight) / static_cast<float>(_windowHeight);
    return {static_cast<float>(x) * sx, static_cast<float>(_pixelHeight - 1) - static_cast<float>(y) * sy};
}

SdlInput::Pointer* SdlInput::FindPointer(int64_t source) {
    // The newest entry wins: an ended pointer may still wait to be reported while the same source presses
    // again.
    for (auto it = _pointers.rbegin(); it != _pointers.rend(); ++it)
        if (it->source == source && !it->ended) return &*it;
    return nullptr;
}

void SdlInput::Press(int64_t source, Vector2 position) {
    // A second press without a release between is ignored; an ended entry does not count, so a
    // quick second tap of a finger gets its own entry.
    if (FindPointer(source)) return;
    auto taken = [&](int id) {
        return std::any_of(_pointers.begin(), _pointers.end(),
                           [id](const Pointer& p) { return p.fingerId == id; });
    };
    // Ended entries hold their id until Poll removes them, so two touches of one poll never share
    // an id. With 0 and 2 taken, a new finger gets 1.
    int id = 0;
    if (source == MouseSource) {
        if (taken(0)) return; // a finger already is touch 0
    } else {
        while (taken(id))
            ++id;
    }
    Pointer p;
    p.fingerId = id;
    p.source = source;
    p.position = position;
    p.reported = position;
    _pointers.push_back(p);
}

void SdlInput::Move(int64_t source, Vector2 position) {
    if (Pointer* p = FindPointer(source)) p->position = position;
}

// Only marks the entry: it must stay in the list until Poll has reported the end.
void SdlInput::Release(int64_t source, Vector2 position) {
    if (Pointer* p = FindPointer(source)) {
        p->position = position;
        p->ended = true;
    }
}

// Entries already released keep their ordinary end. A release arriving later finds no live entry
// and does nothing.
void SdlInput::CancelAll() {
    for (Pointer& p : _pointers)
        if (!p.ended) {
            p.ended = true;
            p.canceled = true;
        }
}

void SdlInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_FINGERDOWN:
        Press(e.tfinger.fingerId, FromTouch(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        Move(e.tfinger.fingerId, FromTouch(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        Release(e.tfinger.fingerId, FromTouch(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also send mouse events made from touches; taking those would count a finger
        // twice.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            Press(MouseSource, FromMouse(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) Move(MouseSource, FromMouse(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            Release(MouseSource, FromMouse(e.button.x, e.button.y));
        break;
    case SDL_KEYDOWN:
        // A held key sends repeats; only the first press is queued.
        if (!e.key.repeat)
            if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) _keysDown.push_back(k);
        break;
    case SDL_KEYUP:
        if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) _keysUp.push_back(k);
        break;
    default:
        break;
    }
}

void SdlInput::Poll(std::vector<Touch>& touches, std::vector<KeyCode>& keysDown,
                    std::vector<KeyCode>& keysUp) {
    for (Pointer& p : _pointers) {
        Touch t;
        t.fingerId = p.fingerId;
        if (p.began) {
            // A pointer released before its first report begins where it went down; the end follows next
            // poll.
            t.phase = Touch::Phase::Began;
            t.position = p.ended ? p.reported : p.position;
            p.began = false;
            // For an ended pointer, reported stays at the press point, so the next poll's delta
            // covers the whole stroke: down at x = 10 and up at x = 30 gives Began at 10, then
            // Ended at 30 with a delta of 20.
            if (!p.ended) p.reported = p.position;
        } else {
            t.position = p.position;
            t.deltaPosition = p.position - p.reported;
            if (p.ended) {
                t.phase = p.canceled ? Touch::Phase::Canceled : Touch::Phase::Ended;
                p.done = true;
            } else {
                t.phase = t.deltaPosition == Vector2(0.0f) ? Touch::Phase::Stationary : Touch::Phase::Moved;
            }
            p.reported = p.position;
        }
        touches.push_back(t);
    }
    std::erase_if(_pointers, [](const Pointer& p) { return p.done; });
    // Appends to the caller's lists, whose earlier contents stay.
    keysDown.insert(keysDown.end(), _keysDown.begin(), _keysDown.end());
    keysUp.insert(keysUp.end(), _keysUp.begin(), _keysUp.end());
    _keysDown.clear();
    _keysUp.clear();
}

KeyCode SdlInput::MapKey(int32_t key) {
    // Needs KeyCode's letters to be consecutive, as SDL's are: SDLK_c maps to A + 2. The digits
    // below rely on the same.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    default:
        return KeyCode::None;
    }
}
