/*
 * Builds the end-game strip, fires the finish-line events and handles the jump skill and the
 * high-score sign. Start lays the ground tiles and the first 14 slots; crossing the line raises
 * OnFinishWall, which comes back to this object through the bus and starts a routine for the
 * remaining slots. Both passes share the running number, colour index and spawn position, so slots
 * must be created in ascending order, once each. The player transform stored at the line is what
 * the win and the skill later read.
 */
#include "finale/EndGameController.h"

#include "core/Brevlon.h"
#include "core/EventManager.h"
#include "core/PersistData.h"
#include "core/RemoteController.h"
#include "course/JumpController.h"
#include "finale/EndGameCashController.h"
#include "finale/EndGameObstacle.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/TextMesh.h"
#include "platform/physics/Collider.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "skills/SkillSettings.h"

#include <algorithm>
#include <cstdio>

// The last slot is tested first because it can also be a multiple of ten: with 51 slots, 10, 20,
// 30 and 40 are cash, 50 is the last cash, and 0 and the others are obstacles.
EndGameController::SlotKind EndGameController::KindOf(int slot, int slotCount) {
    if (slot == slotCount - 1) return SlotKind::LastCash;
    return slot > 0 && slot % 10 == 0 ? SlotKind::Cash : SlotKind::Obstacle;
}

// The step is changed before it is added, so a new step already counts at its own slot. Starting
// from a step of 5, slot 5 adds 5, slot 10 adds 10, slot 30 adds 25 and slot 50 adds 250; slots
// between the fives reuse the last number.
void EndGameController::AdvanceNumbering(int slot, int& number, int& increment) {
    switch (slot) {
    case 10:
        increment = 10;
        break;
    case 30:
        increment = 25;
        break;
    case 40:
        increment = 50;
        break;
    case 45:
        increment = 100;
        break;
    case 50:
        increment = 250;
        break;
    default:
        break;
    }
    if (slot > 0 && slot % 5 == 0) number += increment;
}

// Start level 3 with frequency 2 gives levels 3, 5, 7 and so on. Zero is handled apart, since a
// remainder by zero is undefined.
bool EndGameController::IsSkillOfferDue(int level, int startLevel, int frequency) {
    if (level < startLevel) return false;
    // A negative frequency counts like its size (so -1 is every level); 0 only the start level.
    return frequency == 0 ? level == startLevel : (level - startLevel) % frequency == 0;
}

void EndGameController::Awake() {
    _endGameMaxSpawnAmount = 51;
    _inGameMaxSpawnAmount = 14;
    groundMultiplier = 1.0f;
    _obstacleNumberIncrementAmount = 5;
}

constinit const EventBinding<EndGameController> EndGameController::_busBindings[] = {
    BindEvent<EventManager::OnFinishWall, &EndGameController::OnEndGame>(),
    BindEvent<EventManager::OnGameWin, &EndGameController::GameWin>(),
    BindEvent<EventManager::OnUseSkill, &EndGameController::UseSkill>(),
};

void EndGameController::OnEnable() {
    SubscribeAll(this, _busBindings);
}
void EndGameController::OnDisable() {
    UnsubscribeAll(this, _busBindings);
}

void EndGameController::Start() {
    if (Transform* sign = _highScoreSign.Get()) {
        Vector3 p = sign->localPosition();
        sign->SetLocalPosition(Vector3(p.x, p.y, PersistData::Instance().HighScoreSignPositionZ));
    }
    GameObject* tile = _spawnFinishGround.Get();
    Transform* holder = _finishGroundHolder.Get();
    if (tile && holder) {
        // Tiles stand 13 units apart, the same spacing as the slots. Labels run from x1.0 to x11.2
        // (1 + 51 × 0.2), and printing one decimal hides the float drift of the repeated addition.
        for (int k = 0; k < 52; ++k) {
            GameObject* ground =
                Instantiate(tile, holder->TransformPoint(Vector3(0.0f, 0.0f, spawnZPosForGrounds)),
                            holder->rotation(), holder);
            char label[16];
            std::snprintf(label, sizeof label, "x%.1f", static_cast<double>(groundMultiplier));
            for (TextMesh* text : ground->GetComponentsInChildren<TextMesh>(true))
                text->SetText(label);
            spawnZPosForGrounds += 13.0f;
            groundMultiplier += 0.2f;
        }
    }
    CreateEndGameObstacle();
}

void EndGameController::CreateEndGameObstacle() {
    for (int i = 0; i < _inGameMaxSpawnAmount; ++i) {
        AdvanceNumbering(i, obstacleNumber, _obstacleNumberIncrementAmount);
        CreateSlot(i);
    }
}

// Continues where CreateEndGameObstacle stopped, with slots 14 to 50. Pausing after each of the 33
// obstacles spreads the spawning over time; cash slots go straight on.
Routine EndGameController::OnEndGameCreateObstacle() {
    for (int i = _inGameMaxSpawnAmount; i < _endGameMaxSpawnAmount; ++i) {
        AdvanceNumbering(i, obstacleNumber, _obstacleNumberIncrementAmount);
        CreateSlot(i);
        if (KindOf(i, _endGameMaxSpawnAmount) == SlotKind::Obstacle) co_await WaitForSeconds{0.01f};
    }
}

void EndGameController::CreateSlot(int slot) {
    switch (KindOf(slot, _endGameMaxSpawnAmount)) {
    case SlotKind::LastCash: {
        GameObject* cash = CreateCash(true);
        if (!cash) break;
        Transform* pile = cash->transform();
        if (Transform* left = pile->GetChild(0)) left->gameObject()->SetActive(false);
        if (Transform* right = pile->GetChild(2)) right->gameObject()->SetActive(false);
        if (Transform* middle = pile->GetChild(1)) {
            middle->SetLocalScale(Vector3(3.5f));
            middle->SetLocalPosition(middle->localPosition() + Vector3(0.0f, 1.15f, 0.0f));
        }
        break;
    }
    case SlotKind::Cash:
        // Each cash pile moves the obstacles after it to the next colour; the index stops at the
        // last one when the palette is shorter than the strip.
        if (!_obstacleColors.empty())
            obstacleColorIndex =
                std::min(obstacleColorIndex + 1, static_cast<int>(_obstacleColors.size()) - 1);
        CreateCash(false);
        break;
    case SlotKind::Obstacle: {
        GameObject* prefab = _finishObstacle.Get();
        if (!prefab) break;
        // Placed before it wakes: its rope is built where the slot stands.
        GameObject* obstacle =
            Instantiate(prefab, transform()->TransformPoint(Vector3(0.0f, 0.0f, spawnZPosForObstacle)),
                        transform()->rotation(), transform());
        for (EndGameObstacle* piece : obstacle->GetComponentsInChildren<EndGameObstacle>(true)) {
            piece->ObstacleNumber = obstacleNumber;
            if (!_obstacleColors.empty())
                if (MeshRenderer* body = piece->GetComponentInChildren<MeshRenderer>(true))
                    body->material()->SetColor(_obstacleColors[static_cast<size_t>(obstacleColorIndex)]);
            piece->SetObstacleSettings(++_endGameObstacleOrder);
        }
        break;
    }
    }
    // Advances even when a prefab is missing, so later slots keep their places.
    spawnZPosForObstacle += 13.0f;
    ++_slotsCreated;
}

GameObject* EndGameController::CreateCash(bool last) {
    GameObject* prefab = _finishCash.Get();
    if (!prefab) return nullptr;
    GameObject* cash =
        Instantiate(prefab, transform()->TransformPoint(Vector3(0.0f, 1.0f, spawnZPosForObstacle)),
                    transform()->rotation() * Mathf::Euler(0.0f, 180.0f, 0.0f), transform());
    if (last)
        for (EndGameCashController* pile : cash->GetComponentsInChildren<EndGameCashController>(true))
            pile->IsLastCash = true;
    return cash;
}

void EndGameController::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (go->layer() == _enemyCarLayer) {
        Destroy(go);
        return;
    }
    if (go->layer() != _playerLayer || _finishLineFired) return;
    // Set at once so that a second player collider cannot announce the finish again.
    _finishLineFired = true;
    const RemoteTuning& remote = RemoteController::Values();
    if (IsSkillOfferDue(PersistData::Instance().CurrentLevel, remote.EndGameSkillStartLevel,
                        remote.EndGameSkillLevelFrequency))
        EventManager::OnOpenSkillUi.Invoke();
    _playerTransform = other.transform();
    gameObject()->SetLayer(GameLayers::Default);
    if (PlayerController* player = other.GetComponentInParent<PlayerController>()) {
        _playerTransform = player->transform();
        player->GetEndGameColorList();
    }
    EventManager::OnFinishWall.Invoke();
}

void EndGameController::OnEndGame() {
    // A repeated finish event must not start a second routine, which would run through the same
    // slots again.
    if (_creating) return;
    _creating = true;
    StartRoutine(OnEndGameCreateObstacle());
}

void EndGameController::GameWin() {
    Transform* sign = _highScoreSign.Get();
    Transform* runner = _playerTransform.Get();
    if (!sign || !runner) return;
    float runnerZ = runner->position().z;
    // The sign only moves forward, so a shorter run leaves the record alone.
    if (sign->position().z >= runnerZ) return;
    Ref<Transform> signRef = sign;
    // The record is saved only when the move completes, and in local space because Start restores
    // it as a local position. The sign is held by Ref, so one destroyed during the move is
    // skipped.
    Tweens::MoveZ(sign, runnerZ + 4.0f, 1.0f).OnComplete([signRef] {
        if (Transform* s = signRef.Get())
            PersistData::Instance().HighScoreSignPositionZ = s->localPosition().z - 2.0f;
    });
}

void EndGameController::UseSkill(const SkillSettings& skillSettings) {
    if (skillSettings.SkillType != SkillSettings::SkillTypes::EndGameJump) return;
    RemoteController* remote = RemoteController::Instance();
    GameObject* pad = _jumpObj.Get();
    if (!remote || !pad) return;
    int lines = remote->JumpOverLineCount;
    int increment = remote->JumpOverIncrementAmount;
    pad->SetActive(true);
    if (Transform* anchor = _jumpAnchor.Get()) {
        Vector3 at = anchor->position();
        Brevlon::SetX_Pos(pad->transform(), at.x);
        Brevlon::SetZ_Pos(pad->transform(), at.z);
    }
    Transform* runner = _playerTransform.Get();
    float runnerY = runner ? runner->position().y : 0.0f;
    // The forward reach is 7 units per line: 5 lines with an increment of 2 give 49. The increment
    // rises only afterwards, so the next use gives 56.
    if (JumpController* jump = pad->GetComponentInChildren<JumpController>(true))
        jump->_jumpOffset = Vector3(0.0f, runnerY, static_cast<float>(lines + increment) * 7.0f);
    Tweens::MoveLocalY(pad->transform(), -1.3f, 0.5f).SetEase(Ease::OutBounce);
    remote->JumpOverIncrementAmount = increment + 1;
    PlayerPrefs::SetInt("JumpOverIncrementAmount", remote->JumpOverIncrementAmount);
}
