// The replay reader on any text: it must never crash, and it either gives a recording or an error that
// names the file, never both and never neither. A recording it accepts has its input in frame order
// inside the frame count, and writing it out and reading it back gives the same recording.
#include "app/ReplayFile.h"
#include "platform/Debug.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {
[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

bool SameEvents(const ReplayFile& a, const ReplayFile& b) {
    if (a.events.size() != b.events.size()) return false;
    for (size_t i = 0; i < a.events.size(); ++i) {
        const ReplayFile::Event &x = a.events[i], &y = b.events[i];
        if (x.frame != y.frame || x.isKey != y.isKey || x.key != y.key || x.keyDown != y.keyDown ||
            x.touch.fingerId != y.touch.fingerId || x.touch.phase != y.touch.phase ||
            std::memcmp(&x.touch.position, &y.touch.position, sizeof x.touch.position) != 0)
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Debug::Capture quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<ReplayFile> replay = ReplayFile::Parse("fuzz.replay", text, error);
    if (!replay) {
        if (error.rfind("fuzz.replay", 0) != 0) Fail("an error that does not name the file", error);
        return 0;
    }
    if (!error.empty()) Fail("a recording and an error", error);
    int last = 0;
    for (const ReplayFile::Event& e : replay->events) {
        if (e.frame < last || e.frame >= replay->frames)
            Fail("input out of frame order", std::to_string(e.frame));
        last = e.frame;
    }
    std::optional<ReplayFile> back = ReplayFile::Parse("fuzz.replay", replay->Write(), error);
    if (!back) Fail("a written recording is refused", error);
    if (back->seed != replay->seed || back->frames != replay->frames || back->files != replay->files ||
        back->remoteConfig != replay->remoteConfig || back->bot != replay->bot ||
        back->levels != replay->levels || std::memcmp(&back->step, &replay->step, sizeof back->step) != 0 ||
        !SameEvents(*back, *replay))
        Fail("a written recording reads back different", "");
    return 0;
}
