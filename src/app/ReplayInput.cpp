/*
 * Uses the one backend slot in Input to copy a run's input out or to feed it back in. Each
 * constructor installs its object, and each destructor lets go only if that object is still the
 * installed one. Frame numbers are plain counts of Poll calls, so playback has to be installed at
 * the same point of a run as the recorder was.
 */
#include "app/ReplayInput.h"

InputRecorder::InputRecorder() : _inner(Input::backend()) {
    Input::SetBackend(this);
}

InputRecorder::~InputRecorder() {
    if (Input::backend() == this) Input::SetBackend(_inner);
}

void InputRecorder::Poll(std::vector<Touch>& touches, std::vector<KeyCode>& keysDown,
                         std::vector<KeyCode>& keysUp) {
    // The lists may arrive with entries in them; only what the inner backend appends is recorded.
    const size_t firstTouch = touches.size(), firstDown = keysDown.size(), firstUp = keysUp.size();
    if (_inner) _inner->Poll(touches, keysDown, keysUp);
    for (size_t i = firstTouch; i < touches.size(); ++i) {
        ReplayFile::Event e;
        e.frame = _frame;
        e.touch = touches[i];
        e.touch.deltaPosition = Vector2(0.0f); // Input works the deltas out itself
        _events.push_back(e);
    }
    // Downs before ups, as Input reads the two lists: a key in both went down and up in this frame.
    for (size_t i = firstDown; i < keysDown.size(); ++i)
        _events.push_back({_frame, true, {}, keysDown[i], true});
    for (size_t i = firstUp; i < keysUp.size(); ++i)
        _events.push_back({_frame, true, {}, keysUp[i], false});
    ++_frame;
}

InputPlayback::InputPlayback(const std::vector<ReplayFile::Event>& events) : _events(events) {
    Input::SetBackend(this);
}

InputPlayback::~InputPlayback() {
    if (Input::backend() == this) Input::SetBackend(nullptr);
}

void InputPlayback::Poll(std::vector<Touch>& touches, std::vector<KeyCode>& keysDown,
                         std::vector<KeyCode>& keysUp) {
    // Relies on the events being in frame order, as the cursor never goes back.
    for (; _next < _events.size() && _events[_next].frame <= _frame; ++_next) {
        const ReplayFile::Event& e = _events[_next];
        if (!e.isKey)
            touches.push_back(e.touch);
        else
            (e.keyDown ? keysDown : keysUp).push_back(e.key);
    }
    ++_frame;
}
