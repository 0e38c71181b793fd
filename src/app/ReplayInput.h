#pragma once
// The two ends of a replay's input. InputRecorder stands between the game and the backend that feeds it
// (the bot's scripted fingers, the window's mouse): every frame it passes on what that backend gave and
// keeps a copy, frame-numbered. InputPlayback gives the game a recording's input again, frame by frame.
// Either counts frames by the game's input phase: one Poll is one frame.
#include "app/ReplayFile.h"
#include "platform/input/Input.h"

#include <vector>

class InputRecorder final : public InputBackend {
public:
    // Puts itself in front of the backend installed now (if any); the destructor puts that one back.
    InputRecorder();
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void Poll(std::vector<Touch>& touches, std::vector<KeyCode>& keysDown,
              std::vector<KeyCode>& keysUp) override;

    int frames() const { return _frame; }
    const std::vector<ReplayFile::Event>& events() const { return _events; }

private:
    InputBackend* _inner;
    int _frame = 0;
    std::vector<ReplayFile::Event> _events;
};

class InputPlayback final : public InputBackend {
public:
    // Installs itself as the backend; the destructor detaches it. The events stay the caller's.
    explicit InputPlayback(const std::vector<ReplayFile::Event>& events);
    ~InputPlayback() override;
    InputPlayback(const InputPlayback&) = delete;
    InputPlayback& operator=(const InputPlayback&) = delete;

    void Poll(std::vector<Touch>& touches, std::vector<KeyCode>& keysDown,
              std::vector<KeyCode>& keysUp) override;

private:
    const std::vector<ReplayFile::Event>& _events;
    size_t _next = 0;
    int _frame = 0;
};
