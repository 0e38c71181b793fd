/*
 * Plays level sounds from two sources: bus events for coins, win and loss, and a per-frame
 * comparison of LevelStats totals and the runner's count with the values of the frame before. Both
 * share _over: the first Won or Lost sets it, and this class starts no further sound after that.
 */
#include "content/GameSounds.h"

#include "core/EventManager.h"
#include "core/LevelStats.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/audio/Audio.h"
#include "platform/storage/PlayerPrefs.h"
#include "player/PlayerController.h"

#include <algorithm>
#include <cmath>

constinit const EventBinding<GameSounds> GameSounds::_busBindings[] = {
    BindEvent<EventManager::OnIncomeChange, &GameSounds::Coin>(),
    BindEvent<EventManager::OnGameWin, &GameSounds::Won>(),
    BindEvent<EventManager::OnGameLose, &GameSounds::Lost>(),
};

bool GameSounds::SoundOn() {
    return PlayerPrefs::GetInt(SoundKey, 1) != 0;
}

void GameSounds::SetSoundOn(bool on) {
    PlayerPrefs::SetInt(SoundKey, on ? 1 : 0);
    PlayerPrefs::Save();
    Audio::SetEnabled(on);
}

float GameSounds::JoinPitch(int step) {
    // Twelve steps double the pitch: step 0 gives 1.0, step 12 gives 2.0, and values outside that
    // range are clamped.
    return std::pow(2.0f, static_cast<float>(std::clamp(step, 0, SeriesSteps)) / 12.0f);
}

void GameSounds::Awake() {
    Audio::SetEnabled(SoundOn());
}

void GameSounds::OnEnable() {
    SubscribeAll(this, _busBindings);
}

void GameSounds::OnDisable() {
    UnsubscribeAll(this, _busBindings);
}

void GameSounds::Coin() {
    if (!_over) Audio::Play(Audio::Sound::Coin);
}

void GameSounds::Won() {
    if (_over) return;
    _over = true;
    Audio::Play(Audio::Sound::Win);
}

void GameSounds::Lost() {
    if (_over) return;
    _over = true;
    Audio::Play(Audio::Sound::Lose);
}

void GameSounds::LateUpdate() {
    const LevelStats::Gates& gates = LevelStats::gates();
    int hazards = LevelStats::Get(LevelStats::Cause::ToHazards);
    int enemies = LevelStats::Get(LevelStats::Cause::ToEnemies);
    int won = LevelStats::Get(LevelStats::Cause::FromEnemies);
    int bridged = LevelStats::Get(LevelStats::Cause::ToBridges);
    bool hit = hazards > _lastHazardPieces || gates.crashed > _lastGatesCrashed;
    bool beaten = enemies > _lastEnemyPieces;
    bool beat = won > _lastWonPieces;
    bool laid = bridged > _lastBridgePieces;
    bool paid = gates.passed > _lastGatesPassed;
    // Stored before any early return, so that a change is not reported again in a later frame.
    _lastHazardPieces = hazards;
    _lastEnemyPieces = enemies;
    _lastWonPieces = won;
    _lastBridgePieces = bridged;
    _lastGatesPassed = gates.passed;
    _lastGatesCrashed = gates.crashed;

    PlayerController* player = _player.Get();
    if (!player || !player->gameObject()->activeInHierarchy()) {
        player = FindObjectOfType<PlayerController>();
        _player = player;
    }
    int count = player ? player->PlayerLevel : 0;
    int last = _lastCount;
    _lastCount = count;
    // A last count of -1 marks the first frame, which only sets the baseline.
    if (_over || last < 0) return;

    if (paid) Audio::Play(Audio::Sound::Gate);
    if (hit) Audio::Play(Audio::Sound::Hit);
    if (beat) Audio::Play(Audio::Sound::EnemyBeaten);
    if (laid) {
        // A segment a piece: the knocks climb a little as the bridge grows, like the joins.
        _bridgeSteps = std::min(_bridgeSteps + 1, SeriesSteps);
        // Halved, so the pitch rises a semitone every second segment, up to six. The return below
        // keeps pieces spent on the bridge from also sounding as lost.
        Audio::Play(Audio::Sound::BridgeSegment, JoinPitch(_bridgeSteps / 2));
        return;
    }
    if (count > last) {
        double now = Time::GameTimeAsDouble();
        _series = now - _lastJoin <= SeriesGap ? _series + 1 : 0;
        _lastJoin = now;
        Audio::Play(Audio::Sound::PieceJoined, JoinPitch(_series));
        // Three pieces starting a series play step 0 and leave _series at 2; a join within 0.5
        // seconds then plays step 3.
        _series += count - last - 1; // several at once climb as far as one by one
    } else if (count < last && (beaten || !hit)) {
        // A hit already has its sound, so its loss stays quiet unless enemies also took pieces in
        // that frame.
        Audio::Play(Audio::Sound::PieceLost);
    }
}
