/*
 * Grows one strip at a time from the runner's positions. An empty linePositions is the signal to
 * open a segment: Update then calls CreateMesh and stores the first point, and EndLine empties the
 * list again, on the timer or through StopDrawing. Off a bridge or outside the run state Update
 * returns early, so an open segment keeps its points and its timer until drawing resumes or is
 * stopped.
 */
#include "drawing/MeshDraw.h"

#include "core/LevelStats.h"
#include "drawing/MeshMaker.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Time.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"

namespace {
constexpr float SegmentSeconds = 0.6f;
}

void MeshDraw::Awake() {
    _playerStackController = GetComponent<PlayerStackController>();
    _playerController = GetComponent<PlayerController>();
    if (PlayerStackController* stack = _playerStackController.Get()) _stackHolder = stack->StackHolder;
}

void MeshDraw::Update() {
    PlayerController* player = _playerController.Get();
    if (PlayerController::PlayerState != PlayerController::PlayerStates::Run || !player ||
        !player->IsOnBridge)
        return;
    _drawCounter += Time::DeltaTime();
    // EndLine empties the list, so the same frame goes on to open the next segment below and no
    // sample is skipped between the two.
    if (_drawCounter > SegmentSeconds) {
        _drawCounter = 0.0f;
        EndLine();
    }
    const Vector3 candidate = transform()->position() - Vector3(0.0f, 1.0f, 0.0f);
    if (linePositions.empty()) {
        CreateMesh();
        startCallback.Invoke(meshMaker.Get(), nullptr);
        AddLineVert(candidate);
    }
    // The list holds at least one point here. A point stored just above is only zFightOffset away,
    // 0.01 against the default minimum of 0.15, so it isn't stored twice.
    if (glm::distance(candidate, linePositions.back()) >= minVertDistance) AddLineVert(candidate);
    if (drawMeshRuntime)
        if (MeshMaker* maker = meshMaker.Get()) maker->SetPositions(linePositions);
}

void MeshDraw::AddLineVert(const Vector3& hitPos) {
    // With the default offset, (0, 0, 10) is stored as (0, 0, 10.01).
    float length = glm::length(hitPos);
    // The origin itself has no direction to be pushed along.
    linePositions.push_back(length > 0.0f ? hitPos + hitPos / length * zFightOffset : hitPos);
}

void MeshDraw::CreateMesh() {
    const GameObject* templateObject = meshMakerObject.Get();
    if (!templateObject) return;
    GameObject* instance = Instantiate(templateObject);
    MeshMaker* maker = instance->GetComponent<MeshMaker>();
    // A template without a builder is dropped before the payment below, so it costs no piece.
    if (!maker) {
        Destroy(instance);
        return;
    }
    if (PlayerStackController* stack = _playerStackController.Get()) {
        // The level is read on both sides of the payment, so the statistics get the real change:
        // from 7 to 6 adds 1.
        const int before = _playerController.Get() ? _playerController->PlayerLevel : 0;
        stack->TakeDamageEnemy(1, true);
        const int after = _playerController.Get() ? _playerController->PlayerLevel : 0;
        LevelStats::Add(LevelStats::Cause::ToBridges, before - after);
    }
    meshMaker = maker;
    Transform* holder = _stackHolder.Get();
    if (!holder || holder->childCount() == 0) return;
    holder->SetLocalRotation(Mathf::Euler(0.0f, 180.0f, 0.0f));
    Transform* consumed = holder->GetChild(holder->childCount() - 1);
    if (auto* skin = consumed->GetComponentInChildren<SkinnedMeshRenderer>(true))
        if (auto material = skin->sharedMaterial()) maker->ChangeMat(material->color());
}

void MeshDraw::EndLine() {
    // Also needed when StopDrawing cuts a segment short, so that the next one gets its full 0.6 s.
    _drawCounter = 0.0f;
    MeshMaker* maker = meshMaker.Get();
    if (!drawMeshRuntime && maker) maker->SetPositions(linePositions);
    // Listeners run before the list is cleared and can still read the segment's points.
    finishCallback.Invoke(maker, nullptr);
    linePositions.clear();
}

void MeshDraw::StopDrawing() {
    if (Transform* holder = _stackHolder.Get()) holder->SetLocalRotation(QuaternionIdentity());
    EndLine();
}
