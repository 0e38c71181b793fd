#pragma once
// Recording a headless run and playing a recording again.
//
//   shellstack --headless --autoplay --levels 2 --record run.replay   # plays, keeps run.replay
//   shellstack --replay run.replay                                     # same summaries, same digest
//
// Both end by printing one JSON line, {"replay": {"frames": N, "digest": "0x..."}}, the digest being the
// OutcomeDigest of the run: a replay that prints the digest its recording printed played the same game.
#include "app/Options.h"
#include "app/OutcomeDigest.h"
#include "app/ReplayFile.h"
#include "app/ReplayInput.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class RunRecording {
public:
    // Takes the settings and the starting save (the data directory as it is now).
    RunRecording(const Options& options, const char* bot);
    // From now on every frame's input is kept: call once the input backend (the bot's) is in place.
    void Start();
    // After every frame.
    void Observe() { _digest.Observe(); }
    // Writes the recording and prints the digest; 0, or 1 (with a message) when the file cannot be written.
    int Finish();

private:
    ReplayFile _file;
    std::string _path;
    OutcomeDigest _digest;
    std::unique_ptr<InputRecorder> _recorder;
};

// Plays a recording again headless on a fresh temporary data directory, removed afterwards (the bot, if
// one played, watches and prints its summaries; reportFile, if not empty, keeps them). Nothing, with the
// reason in error, when the starting save cannot be set up.
struct ReplayOutcome {
    int frames = 0;
    uint64_t digest = 0;
};
std::optional<ReplayOutcome> PlayRecording(const ReplayFile& replay, const std::string& reportFile,
                                           std::string& error);

// --replay: plays options.replay and prints the outcome line; 0, or 2 with a message for a file that
// cannot be read or is not a whole, valid recording.
int RunReplay(const Options& options);
