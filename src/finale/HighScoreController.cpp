/*
 * Measures how far the runner gets past a sign and adds that distance to a stored record. Start
 * places the sign from the saved position, then Update moves it with the runner, growing the
 * record by each frame's gain and refreshing the label. The sign's own position is the mark the
 * gain is measured from, so it has to move after the record is updated.
 */
#include "finale/HighScoreController.h"

#include "core/Brevlon.h"
#include "core/EventManager.h"
#include "core/PersistData.h"
#include "platform/GameObject.h"
#include "platform/graphics/TextMesh.h"
#include "player/PlayerController.h"

#include <cmath>
#include <cstdio>
#include <cstring>

constinit const EventBinding<HighScoreController> HighScoreController::_busBindings[] = {
    BindEvent<EventManager::OnGameWin, &HighScoreController::SetHighScoreOnWin>(),
};

void HighScoreController::OnEnable() {
    SubscribeAll(this, _busBindings);
}
void HighScoreController::OnDisable() {
    UnsubscribeAll(this, _busBindings);
}

void HighScoreController::Start() {
    PlayerController* player = FindObjectOfType<PlayerController>();
    if (!player) return;
    _playerTransform = player->transform();
    float stored = PersistData::Instance().HighScoreSignLastZPosition;
    Brevlon::SetZ_Pos(transform(), stored == 0.0f ? player->transform()->position().z : stored);
    ShowScore();
}

void HighScoreController::Update() {
    Transform* runner = _playerTransform.Get();
    if (!runner) return;
    float runnerZ = runner->position().z;
    // Distance counts in the Run state alone, so sliding along the end-game strip adds nothing.
    if (runnerZ < transform()->position().z ||
        PlayerController::PlayerState != PlayerController::PlayerStates::Run)
        return;
    // Must come before the sign moves. With the sign at 40 and the runner at 40.5 the record grows
    // by 0.5; moved first, the sign would leave a gain of 0.
    SetHighScore();
    Brevlon::SetZ_Pos(transform(), runnerZ);
    ShowScore();
}

void HighScoreController::SetHighScore() {
    Transform* runner = _playerTransform.Get();
    if (!runner) return;
    PersistData& data = PersistData::Instance();
    float runnerZ = runner->position().z;
    data.HighScore += runnerZ - transform()->position().z;
    data.HighScoreSignLastZPosition = runnerZ;
}

void HighScoreController::SetHighScoreOnWin() {
    PersistData::Instance().HighScoreSignLastZPosition = 0.0f;
}

std::string HighScoreController::FormatScore(float metres) {
    char text[32];
    // Rounded beforehand because printf formatting usually takes exact halves to the even number:
    // 12.5 would print as 12, whereas std::round makes it 13.
    std::snprintf(text, sizeof text, "%.0fm", static_cast<double>(std::round(metres)));
    return text;
}

void HighScoreController::ShowScore() {
    TextMesh* label = _highScoreText.Get();
    if (!label) return;
    // The label is a function of the whole metres alone: the same whole metres on a label that still
    // reads what was written last need no new text.
    const float metres = std::round(PersistData::Instance().HighScore);
    // The label's id is part of the test so that a different label gets its text even when the
    // metres are unchanged.
    if (label->id() == _shownOn && std::memcmp(&metres, &_shownMetres, sizeof metres) == 0 &&
        label->text() == _shownText)
        return;
    label->SetText(FormatScore(PersistData::Instance().HighScore));
    _shownOn = label->id();
    _shownMetres = metres;
    _shownText = label->text();
}
