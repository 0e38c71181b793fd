// The save-file reader on any bytes. It must never crash, and whatever it makes of the bytes must survive
// a save -> read -> save round trip unchanged: the text written reads back with no complaint and writes
// the same text again.
#include "core/PersistData.h"
#include "platform/Debug.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Debug::Capture quiet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    PersistData first;
    first.ReadSaveText(input);
    const std::string saved = first.ToSaveText();

    PersistData second;
    const std::string problem = second.ReadSaveText(saved);
    if (!problem.empty()) {
        std::fprintf(stderr, "a saved file does not read back: %s\n%s\n", problem.c_str(), saved.c_str());
        std::abort();
    }
    const std::string again = second.ToSaveText();
    if (again != saved) {
        std::fprintf(stderr, "the round trip changed the save:\n%s\n%s\n", saved.c_str(), again.c_str());
        std::abort();
    }
    return 0;
}
