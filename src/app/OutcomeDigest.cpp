/*
 * Folds a run into one 64-bit number: Observe adds the state after each frame, and Finish adds the
 * save file at the end. The hash depends on order, so changing what is added, or when, makes
 * digests differ from those printed before.
 */
#include "app/OutcomeDigest.h"

#include "core/LevelManager.h"
#include "core/PersistData.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/storage/AtomicFile.h"
#include "player/PlayerController.h"

#include <cmath>
#include <cstdio>

namespace {
// With scale 1000 both 1.2341 and 1.2344 become 1234, so such a small difference leaves the digest
// alone.
int64_t Rounded(float v, double scale) {
    return static_cast<int64_t>(std::llround(static_cast<double>(v) * scale));
}
} // namespace

void OutcomeDigest::Add(const void* data, size_t size) {
    auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        _hash = (_hash ^ bytes[i]) * 1099511628211ULL;
}

void OutcomeDigest::Observe() {
    PlayerController* runner = _runner.Get();
    // The scene is searched only when the remembered runner is gone or inactive, not every frame.
    if (!runner || !runner->gameObject()->activeInHierarchy()) {
        runner = FindObjectOfType<PlayerController>();
        _runner = runner;
    }
    Add(SceneManager::ActiveBuildIndex());
    Add(Rounded(PersistData::Instance().Money, 100.0));
    if (!runner) return;
    const Vector3 p = runner->transform()->position();
    Add(Rounded(p.x, 1000.0));
    Add(Rounded(p.y, 1000.0));
    Add(Rounded(p.z, 1000.0));
    Add(runner->PlayerLevel);
    Add(static_cast<int64_t>(PlayerController::PlayerState));
    if (LevelManager* level = LevelManager::Instance()) Add(Rounded(level->InGameMoney, 100.0));
}

uint64_t OutcomeDigest::Finish(const std::filesystem::path& dataDir) {
    std::optional<std::string> save = AtomicFile::Read(dataDir / std::string(PersistData::persistFileName));
    // The length goes in first, with -1 for no file, so a missing save differs from an empty one
    // (0).
    Add(save ? static_cast<int64_t>(save->size()) : -1);
    if (save) Add(save->data(), save->size());
    return _hash;
}

std::string OutcomeDigest::Hex(uint64_t digest) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(digest));
    return text;
}
