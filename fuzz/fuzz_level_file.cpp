// The level-file loader on any text: it must never crash, and it either gives a level or an error that
// names the file, never both and never neither. What it gives back must be something the builder can
// lay out: a finite length, and counts and positions that are finite numbers.
#include "content/LevelFile.h"
#include "platform/Debug.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}
bool Finite(float x, float z) {
    return std::isfinite(x) && std::isfinite(z);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Debug::Capture quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<LevelDescription> level = LevelFile::Parse("level_fuzz.json", text, error);
    if (!level) {
        if (error.rfind("level_fuzz.json", 0) != 0) Fail("an error that does not name the file", error);
        return 0;
    }
    if (!error.empty()) Fail("a level and an error", error);
    if (!std::isfinite(level->length)) Fail("a level of non-finite length", std::to_string(level->length));
    for (const auto& g : level->groups)
        if (!Finite(g.x, g.z) || g.count < 0) Fail("a faulty group", std::to_string(g.count));
    for (const auto& c : level->coins)
        if (!Finite(c.x, c.z) || c.count < 0) Fail("a faulty coin row", std::to_string(c.count));
    for (const auto& e : level->elements)
        if (!Finite(e.position.x, e.position.z) || !Finite(e.zStart, e.zEnd))
            Fail("a faulty element", e.kind);
    return 0;
}
