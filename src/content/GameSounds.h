#pragma once
// Turns what happens in a level into sound effects: it watches the runner's count (a blip per join,
// climbing in pitch over a quick series; a falling tone when pieces are lost), the gates, the hazards,
// the enemies beaten, the bridge's segments, the coins and the level's end. One per level scene; it changes
// nothing it watches. The player's sound setting lives in the key-value store under SoundKey (on unless set
// off).
#include "core/GameEvent.h"
#include "platform/Component.h"
#include "platform/Object.h"

class PlayerController;

class GameSounds : public Behaviour {
public:
    static constexpr const char* SoundKey = "Sound";
    // Joins closer together than this (game seconds) are one series, each a semitone above the last.
    static constexpr float SeriesGap = 0.5f;
    static constexpr int SeriesSteps = 12;

    // The stored setting, applied to Audio.
    static bool SoundOn();
    static void SetSoundOn(bool on);

    // The pitch of the join that is step joins into a quick series (0 = the first).
    static float JoinPitch(int step);

    static const EventBinding<GameSounds> _busBindings[];

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Coin();
    void Won();
    void Lost();

    // The level's runner, found once and again only when it is gone or switched off.
    Ref<PlayerController> _player;
    int _lastCount = -1;
    int _lastGatesPassed = 0, _lastGatesCrashed = 0, _lastHazardPieces = 0, _lastEnemyPieces = 0;
    int _lastWonPieces = 0, _lastBridgePieces = 0, _bridgeSteps = 0;
    int _series = 0;
    double _lastJoin = -1.0e9;
    bool _over = false;
};
