#include "player/PlayerStackController.h"

#include "core/Brevlon.h"
#include "core/EventManager.h"
#include "core/GameLayers.h"
#include "core/LevelManager.h"
#include "core/PersistData.h"
#include "core/RemoteController.h"
#include "core/StackShape.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/TextMesh.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "player/PlayerMovementController.h"
#include "player/PlayerVfxController.h"
#include "skills/SkillState.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <typeinfo>

using BrevlonStudio::Brevlon;
using States = PlayerController::PlayerStates;

namespace {
constexpr float ThinnestShell = 9.0f;
constexpr float ThickestShell = 25.0f;
constexpr float EmptyStackThickness = 16.0f;
constexpr StackShape::PenTipPose AtRest = StackShape::PenTipAtRest;
constexpr StackShape::PenTipPose Full = StackShape::PenTipFullStack;

// Tweens one blend-shape weight of a renderer, clamping every write.
Tween TweenWeight(SkinnedMeshRenderer* renderer, int shape, float end, float duration, float low, float high) {
    return Tweens::To(
        renderer, [renderer, shape] { return renderer->GetBlendShapeWeight(shape); },
        [renderer, shape, low, high](float v) { renderer->SetBlendShapeWeight(shape, Mathf::Clamp(v, low, high)); },
        end, duration);
}

// Tweens one blend-shape weight, writing it unclamped.
Tween TweenWeight(SkinnedMeshRenderer* renderer, int shape, float end, float duration) {
    return Tweens::To(
        renderer, [renderer, shape] { return renderer->GetBlendShapeWeight(shape); },
        [renderer, shape](float v) { renderer->SetBlendShapeWeight(shape, v); }, end, duration);
}

// Calls visit for every renderer below holder, in the order and by the rules of
// holder->GetComponentsInChildren<SkinnedMeshRenderer>() (depth first, siblings in order, inactive objects
// skipped), leaving out the holder's own. Tests the exact type (the class is final) instead of a
// dynamic_cast per component and builds no list: the merge walks the whole stack once per enemy piece.
// (GetComponentsInChildren also drops components flagged while their object's destruction runs its
// OnDestroy calls; no reshaping happens inside those.)
template <class Visit> void VisitRenderersBelow(const GameObject& go, Visit& visit) {
    for (Transform* child : go.transform()->children()) {
        const GameObject& c = *child->gameObject();
        if (!c.activeSelf()) continue;
        for (const auto& component : c.components())
            if (typeid(*component) == typeid(SkinnedMeshRenderer))
                visit(static_cast<SkinnedMeshRenderer*>(component.get()));
        VisitRenderersBelow(c, visit);
    }
}

SkinnedMeshRenderer* PieceRenderer(Transform* piece) {
    return piece ? piece->GetComponentInChildren<SkinnedMeshRenderer>(true) : nullptr;
}

std::shared_ptr<Material> PieceMaterial(Transform* piece) {
    SkinnedMeshRenderer* r = PieceRenderer(piece);
    return r ? r->sharedMaterial() : nullptr;
}

Transform* TopPiece(Transform* holder) {
    return holder && holder->childCount() > 0 ? holder->GetChild(holder->childCount() - 1) : nullptr;
}

int MaxStackAmount() {
    LevelManager* level = LevelManager::Instance();
    return level ? level->PlayerMaxStackAmount : StackShape::VisibleStackCap;
}
} // namespace

void PlayerStackController::Awake() {
    _playerController = GetComponent<PlayerController>();
    _playerMovementController = GetComponent<PlayerMovementController>();
    _playerVfxController = GetComponent<PlayerVfxController>();
    _capsuleCollider = GetComponent<CapsuleCollider>();
    _stackText = GetComponentInChildren<TextMesh>();
    StackTextSet();
}

constinit const EventBinding<PlayerStackController> PlayerStackController::_busBindings[] = {
    BindEvent<EventManager::OnIncrementalUpgrade, &PlayerStackController::StackTextSet>(),
};

void PlayerStackController::OnEnable() {
    SubscribeAll(this, _busBindings);
}

void PlayerStackController::OnDisable() {
    UnsubscribeAll(this, _busBindings);
}

void PlayerStackController::Update() {
    // Development keys, read only from a hardware keyboard.
    if (Input::GetKeyDown(KeyCode::K) || Input::GetKeyDown(KeyCode::E) || Input::GetKeyDown(KeyCode::Q)) {
        int extra = Input::GetKeyDown(KeyCode::K) ? 80 : Input::GetKeyDown(KeyCode::E) ? 10 : 1;
        if (LevelManager* level = LevelManager::Instance()) level->SpawnCollectable(extra);
    }
    if (Input::GetKeyDown(KeyCode::R) && StackHolder)
        Debug::LogError(std::to_string(StackHolder->childCount()));
}

void PlayerStackController::StackTextSet() {
    if (TextMesh* text = _stackText.Get(); text && _playerController)
        text->SetText(std::to_string(_playerController->PlayerLevel));
}

void PlayerStackController::SetNewPenTip(SkinnedMeshRenderer* penTip) { _penTipSkin = penTip; }

// ---- growth ----

void PlayerStackController::CheckScaleAmount() {
    Transform* holder = StackHolder.Get();
    if (!holder) return;
    float n = static_cast<float>(holder->childCount());
    float thickness =
        EmptyStackThickness + (ThinnestShell - EmptyStackThickness) *
                                  std::min(n / static_cast<float>(StackShape::VisibleStackCap), 1.0f);
    LevelManager* level = LevelManager::Instance();
    if (level) level->CurrentThicknessBlendShape = thickness;

    if (Time::FrameCount() != _shapingFrame) {
        // Tweens from an earlier frame have started (or wait out a frozen time scale, and are then simply
        // not retargeted); dropping them keeps the map at the size of one frame's shells.
        _shaping.clear();
        _shapingFrame = Time::FrameCount();
    }
    Transform* innermost = holder->childCount() > 0 ? holder->GetChild(0) : nullptr;
    float growth = 0.0f;
    const GameObject& root = *holder->gameObject();
    auto visit = [&](SkinnedMeshRenderer* renderer) {
        if (renderer->transform() != innermost) {
            growth += thickness / 10.0f;
            ShapeShell(renderer, thickness, growth);
        } else {
            ShapeShell(renderer, thickness, 0.0f);
        }
    };
    if ((root.activeInHierarchy() || root.isTemplate()) && root.activeSelf())
        VisitRenderersBelow(root, visit);
    if (level) level->CurrentRadiusIncreaseAmount = growth;
}

void PlayerStackController::ShapeShell(SkinnedMeshRenderer* renderer, float thickness, float growth) {
    // Tweens of one weight with one start, duration and ease: the last one created writes last in every
    // frame, so retargeting the pending pair (which still takes the earlier steps of its first frame, see
    // Tween::ChangeEndValue) writes exactly what a new pair would.
    auto [it, added] = _shaping.try_emplace(renderer->id().Key());
    ShapingTweens& tweens = it->second;
    if (!added && !tweens.thickness.IsStarted() && !tweens.growth.IsStarted() &&
        tweens.thickness.IsActive() && tweens.growth.IsActive() &&
        TweenSystem::Instance().Newest(renderer->id()) == tweens.growth) {
        tweens.thickness.ChangeEndValue(thickness);
        tweens.growth.ChangeEndValue(growth);
        return;
    }
    tweens.thickness = TweenWeight(renderer, 0, thickness, 0.2f, ThinnestShell, ThickestShell);
    tweens.growth = TweenWeight(renderer, 1, growth, 0.2f, 0.0f, StackShape::MostGrowth);
}

void PlayerStackController::CalculatePenTip(float moveZDuration, bool isEnd) {
    StartRoutine(Brevlon::WaitAndAction(isEnd ? 0.0f : moveZDuration, [this, moveZDuration] {
        SkinnedMeshRenderer* tip = _penTipSkin.Get();
        LevelManager* level = LevelManager::Instance();
        float g =
            Mathf::Clamp(level ? level->CurrentRadiusIncreaseAmount : 0.0f, 0.0f, StackShape::MostGrowth);
        float t = g / StackShape::MostGrowth;
        if (CapsuleCollider* capsule = _capsuleCollider.Get()) capsule->SetRadius(0.25f + (1.47f - 0.25f) * t);
        if (Transform* holder = _meshHolder.Get())
            Tweens::MoveLocalY(holder, AtRest.HolderY + (Full.HolderY - AtRest.HolderY) * t, moveZDuration);
        if (!tip) return;
        Tweens::ScaleY(tip->transform(), AtRest.TipScaleY + (Full.TipScaleY - AtRest.TipScaleY) * t,
                       moveZDuration);
        TweenWeight(tip, 1, g, moveZDuration / 2.0f).SetEase(Ease::Linear);
        float thickness = level ? level->CurrentThicknessBlendShape : EmptyStackThickness;
        float tipThickness = thickness == EmptyStackThickness ? ThinnestShell
                                                               : Mathf::Clamp(thickness, ThinnestShell, ThickestShell);
        TweenWeight(tip, 0, tipThickness, moveZDuration / 2.0f).SetEase(Ease::Linear);
    }));
}

void PlayerStackController::FinishPenTip() {
    SkinnedMeshRenderer* tip = _penTipSkin.Get();
    if (!tip) return;
    TweenWeight(tip, 0, 0.0f, 0.2f);
    TweenWeight(tip, 1, 0.0f, 0.2f);
}

void PlayerStackController::AddStartStack(int levelCount) {
    PlayerController* player = _playerController.Get();
    Transform* holder = StackHolder.Get();
    if (!player || !holder) return;
    player->PlayerLevel += levelCount;
    StackTextSet();
    CheckScaleAmount();
    EventManager::OnCameraChangeDistance.Invoke(holder->childCount());

    Transform* top = TopPiece(holder);
    if (player->PlayerLevel > StackShape::VisibleStackCap && top) {
        // Flash one extra shell so the stack shows it is larger than what it draws.
        GameObject* copy = Instantiate(top->gameObject(), transform()->position() + transform()->forward() * 0.25f,
                                       QuaternionIdentity());
        Transform* ct = copy->transform();
        ct->SetParent(holder);
        ct->SetLocalRotation(QuaternionIdentity());
        ct->SetLocalPosition(Vec3::zero);
        copy->SetLayer(GameLayers::Default);
        copy->SetName("fakestack");
        if (SkinnedMeshRenderer* r = PieceRenderer(ct)) {
            LevelManager* level = LevelManager::Instance();
            if (level && !level->StackMaterials.empty())
                r->SetSharedMaterial(level->StackMaterials[static_cast<size_t>(
                    Random::Range(0, static_cast<int>(level->StackMaterials.size())))]);
            r->SetBlendShapeWeight(0, 70.0f);
            r->SetBlendShapeWeight(1, StackShape::MostGrowth);
        }
        ct->SetLocalScale(Vector3(1.0f, 0.0f, 1.0f));
        Ref<Transform> copyRef = ct;
        Ref<Transform> holderRef = holder;
        Tweens::ScaleY(ct, 1.0f, 0.3f).OnComplete([copyRef, holderRef] {
            SkinnedMeshRenderer* r = PieceRenderer(copyRef.Get());
            if (!r) return;
            Tweens::To(
                r, [] { return 70.0f; }, [r](float v) { r->SetBlendShapeWeight(0, v); }, 9.0f, 0.15f)
                .SetEase(Ease::Linear)
                .OnComplete([copyRef, holderRef] {
                    Transform* c = copyRef.Get();
                    Transform* h = holderRef.Get();
                    if (!c) return;
                    if (h && h->childCount() >= 2)
                        if (SkinnedMeshRenderer* below = PieceRenderer(h->GetChild(h->childCount() - 2)))
                            below->SetSharedMaterial(PieceMaterial(c));
                    Destroy(c->gameObject(), 0.1f);
                });
        });
    }
    CalculatePenTip(0.2f, false);
}

void PlayerStackController::AddStack(std::vector<Ref<Transform>> enemyStacks, float moveZDuration, bool isCollectable) {
    Transform* holder = StackHolder.Get();
    if (!holder) return;
    if (isCollectable) CheckScaleAmount();
    EventManager::OnCameraChangeDistance.Invoke(holder->childCount());
    if (auto material = PieceMaterial(TopPiece(holder)))
        if (PlayerVfxController* vfx = _playerVfxController.Get()) vfx->ChangeTrailColor(material->color());
    StartRoutine(StackMoveToPlayer(std::move(enemyStacks), moveZDuration, isCollectable));
}

Routine PlayerStackController::StackMoveToPlayer(std::vector<Ref<Transform>> enemyStacks, float moveZDuration,
                                                 bool isCollectable) {
    float maxStackScale = 10.0f;
    for (const Ref<Transform>& pieceRef : enemyStacks) {
        Transform* piece = pieceRef.Get();
        PlayerController* player = _playerController.Get();
        Transform* holder = StackHolder.Get();
        if (!piece || !player || !holder) continue;
        player->PlayerLevel += 1;
        StackTextSet();

        int cap = MaxStackAmount();
        if (player->PlayerLevel > cap) {
            if (isCollectable) {
                piece->SetParent(FakeStackHolder.Get(), true);
            } else if (Transform* general = GeneralFakeStackHolder.Get()) {
                // An inner shell leaves for every enemy piece beyond the cap, so the stack stays at the cap.
                int index = Mathf::Clamp(player->PlayerLevel - cap - 1, 0, 90);
                if (Transform* inner = holder->GetChild(index)) inner->SetParent(general, true);
            }
        }
        if (!isCollectable) CheckScaleAmount();

        piece->SetLocalRotation(QuaternionIdentity());
        if (isCollectable) {
            Haptics::Play(Haptics::Kind::LightImpact);
            Tweens::MoveLocalX(piece, 0.0f, 0.2f).SetEase(Ease::Linear);
            Tweens::MoveLocalZ(piece, 0.0f, moveZDuration).SetEase(Ease::Linear).OnComplete([pieceRef] {
                if (Transform* p = pieceRef.Get()) {
                    Tweens::MoveLocalY(p, 0.0f, 0.2f).SetEase(Ease::Linear);
                    Tweens::ScaleY(p, 1.0f, 0.3f);
                }
            });
        } else {
            Tweens::JumpLocal(piece, Vec3::zero, 3.0f, 1, 0.65f).OnComplete([pieceRef] {
                if (Transform* p = pieceRef.Get()) p->SetLocalScale(Vec3::one);
            });
        }

        if (piece->parent() && piece->parent() == FakeStackHolder.Get()) {
            // Beyond the cap a course piece hands its colour to the top shell and goes.
            if (SkinnedMeshRenderer* r = PieceRenderer(piece)) {
                // The reshaping started when the group joined still runs on this piece; stop it, or it
                // writes over the flash for its remaining 0.2 s.
                Tweens::Kill(r);
                r->SetBlendShapeWeight(0, maxStackScale);
                maxStackScale += 1.0f;
                Ref<Transform> holderRef = holder;
                TweenWeight(r, 0, 10.0f, 0.5f).SetEase(Ease::Linear).OnComplete([pieceRef, holderRef] {
                    Transform* p = pieceRef.Get();
                    if (!p) return;
                    if (SkinnedMeshRenderer* top = PieceRenderer(TopPiece(holderRef.Get())))
                        top->SetSharedMaterial(PieceMaterial(p));
                    Destroy(p->gameObject(), 0.1f);
                });
            }
        }
        if (isCollectable) co_await NextFrame{};
    }

    if (Transform* general = GeneralFakeStackHolder.Get()) {
        for (Transform* child : general->children()) Tweens::Scale(child, Vec3::zero, 0.75f);
        Ref<Transform> generalRef = general;
        StartRoutine(Brevlon::WaitAndAction(0.5f, [generalRef] {
            if (Transform* g = generalRef.Get())
                for (Transform* child : g->children()) Destroy(child->gameObject());
        }));
    }
    CalculatePenTip(moveZDuration, false);
}

void PlayerStackController::GetEnemy(Transform* enemyStackHolder) {
    Transform* holder = StackHolder.Get();
    PlayerController* player = _playerController.Get();
    if (!enemyStackHolder || !holder || !player) return;
    std::vector<Transform*> pieces = enemyStackHolder->children();
    std::vector<Ref<Transform>> list;
    list.reserve(pieces.size());
    for (Transform* piece : pieces) piece->SetLocalScale(Vector3(0.99f));
    for (size_t i = 0; i < pieces.size(); ++i) {
        pieces[i]->SetParent(holder, true);
        pieces[i]->SetSiblingIndex(static_cast<int>(i));
        list.emplace_back(pieces[i]);
    }
    AddStack(std::move(list), player->PlayerLevel < StackShape::VisibleStackCap ? 0.3f : 0.15f, false);
}

// ---- loss ----

void PlayerStackController::TakeDamageEnemy(int decreaseStackAmount, bool isOnBridge) {
    PlayerController* player = _playerController.Get();
    Transform* holder = StackHolder.Get();
    if (!player || !holder) return;
    int diff = player->PlayerLevel - decreaseStackAmount;
    player->PlayerLevel = std::max(diff, 0);
    StackTextSet();

    float fallHeight = transform()->position().y + 0.5f;
    if (player->PlayerLevel > MaxStackAmount()) {
        // The stack draws fewer shells than it counts: only a copy of the top shell falls off.
        if (Transform* top = TopPiece(holder)) {
            GameObject* copy = Instantiate(top->gameObject(), top->position(), top->rotation());
            Tweens::Kill(copy->transform());
            Tweens::Rotate(copy->transform(), Vector3(-90.0f, 0.0f, 0.0f), 0.5f).SetEase(Ease::Linear);
            Tweens::MoveY(copy->transform(), fallHeight, 0.5f);
        }
        return;
    }

    int count = holder->childCount();
    for (int i = count - 1; i >= std::max(count - decreaseStackAmount, 0); --i) {
        Transform* shell = holder->GetChild(i);
        if (!shell) continue;
        if (isOnBridge) {
            Ref<Transform> shellRef = shell;
            Tweens::ScaleY(shell, 0.0f, 0.59f).SetEase(Ease::Linear).OnComplete([shellRef] {
                if (Transform* s = shellRef.Get()) {
                    s->SetParent(nullptr, true);
                    s->gameObject()->SetActive(false);
                    Destroy(s->gameObject(), 1.0f);
                }
            });
        } else {
            shell->SetParent(nullptr, true);
            Tweens::Kill(shell);
            Tweens::Rotate(shell, Vector3(-90.0f, 0.0f, 0.0f), 0.5f).SetEase(Ease::Linear);
            Tweens::MoveY(shell, fallHeight, 0.5f);
        }
    }
    CheckScaleAmount();
    CalculatePenTip(0.35f, false);

    if (diff < 0) {
        EventManager::OnGameLose.Invoke();
        PlayerController::ChangeState(States::Dead);
    } else if (diff > 0) {
        if (auto material = PieceMaterial(TopPiece(holder)))
            if (PlayerVfxController* vfx = _playerVfxController.Get()) vfx->ChangeTrailColor(material->color());
    }
}

void PlayerStackController::EndGameThings() {
    Transform* holder = StackHolder.Get();
    PlayerController* player = _playerController.Get();
    if (!holder || !player) return;
    if (Transform* meshHolder = _meshHolder.Get()) _onEndGameHolderPosY = meshHolder->localPosition().y;
    SkinnedMeshRenderer* tip = _penTipSkin.Get();
    if (tip) _onEndGamePenScaleY = tip->transform()->localScale().y;
    _onEndGameStackCount = endGameStack = Mathf::Clamp(player->PlayerLevel, 0, holder->childCount() - 1);
    _penTipBlend = tip ? tip->GetBlendShapeWeight(1) : 0.0f;
    if (holder->childCount() == 0) {
        PlayerController::ChangeState(States::Finish);
        EventManager::OnGameWin.Invoke();
    }
}

void PlayerStackController::EndGameTakeDamage(int damage) {
    PlayerController* player = _playerController.Get();
    Transform* holder = StackHolder.Get();
    if (!player || !holder) return;
    const RemoteTuning& remote = RemoteController::Values();

    if (SkillState::ActiveSkill == SkillState::ActiveSkills::OnEndGameKnifeSkill) {
        _endGameKnifeCounter += 1;
        int distance = remote.EndGameDestroyerSkillDistance;
        if (_endGameKnifeCounter <= distance) {
            if (_endGameKnifeCounter == distance)
                if (PlayerVfxController* vfx = _playerVfxController.Get()) vfx->CloseKnife();
            return;
        }
    }

    player->PlayerLevel -= damage;
    EventManager::OnCameraChangeDistance.Invoke(player->PlayerLevel);
    player->PlayerLevel = std::max(player->PlayerLevel, 0);
    StackTextSet();

    if (player->PlayerLevel == 0) {
        for (Transform* shell : holder->children()) {
            Tweens::ScaleY(shell, 0.0f, 0.5f).SetEase(Ease::Linear);
            Destroy(shell->gameObject(), 0.45f);
        }
        int level = PersistData::Instance().CurrentLevel;
        int start = remote.ContinueOfferStartLevel;
        int frequency = std::abs(remote.ContinueOfferLevelFrequency);
        bool due = level >= start && (frequency == 0 ? level == start : (level - start) % frequency == 0);
        bool offer = due && !SkillState::ShouldGameFinish;

        Transform* me = transform();
        Tweens::MoveZ(me, me->position().z + 2.0f, 0.5f).OnComplete([this] { FinishPenTip(); });
        if (offer) {
            PlayerController::ChangeState(States::Hold);
            StartRoutine(Brevlon::WaitAndAction(2.0f, [] { EventManager::OnContinueOffer.Invoke(); }));
        } else {
            PlayerController::ChangeState(States::Finish);
            StartRoutine(Brevlon::WaitAndAction(2.0f, [] { EventManager::OnGameWin.Invoke(); }));
        }
        return;
    }

    if (player->PlayerLevel > StackShape::VisibleStackCap) {
        // The strip spends counted pieces beyond what the stack draws: a copy of the top shell peels off.
        Transform* top = TopPiece(holder);
        Transform* fake = FakeStackHolder.Get();
        if (!top || !fake) return;
        GameObject* copy = Instantiate(top->gameObject(), top->position(), top->rotation(), fake);
        Transform* ct = copy->transform();
        Tweens::Scale(ct, top->localScale() + Vector3(0.01f), 0.2f);
        if (SkinnedMeshRenderer* r = PieceRenderer(ct); r && holder->childCount() >= 2)
            r->SetSharedMaterial(PieceMaterial(holder->GetChild(Random::Range(0, holder->childCount() - 1))));
        Ref<GameObject> copyRef = copy;
        Tweens::ScaleY(ct, 0.0f, 0.5f).SetEase(Ease::Linear).OnComplete([copyRef] {
            if (GameObject* c = copyRef.Get()) Destroy(c);
        });
        return;
    }

    // Shrink in proportion to the part of the strip's reference count lost so far.
    float t = endGameStack == 0 ? 0.0f
                                : Mathf::Clamp01(static_cast<float>(endGameStack - player->PlayerLevel) /
                                                 static_cast<float>(endGameStack));
    int n = static_cast<int>(static_cast<float>(_onEndGameStackCount) * t);
    _penTipTween.Kill();
    if (Transform* meshHolder = _meshHolder.Get())
        Tweens::MoveLocalY(meshHolder, _onEndGameHolderPosY + (AtRest.HolderY - _onEndGameHolderPosY) * t,
                           0.3f)
            .SetEase(Ease::Linear);
    if (SkinnedMeshRenderer* tip = _penTipSkin.Get()) {
        Tweens::ScaleY(tip->transform(), _onEndGamePenScaleY + (AtRest.TipScaleY - _onEndGamePenScaleY) * t,
                       0.3f)
            .SetEase(Ease::Linear);
        Ref<SkinnedMeshRenderer> tipRef = tip;
        _penTipTween = Tweens::To(
                           this, [this] { return _penTipBlend; },
                           [this, tipRef](float v) {
                               _penTipBlend = v;
                               if (SkinnedMeshRenderer* r = tipRef.Get()) r->SetBlendShapeWeight(1, v);
                           },
                           _penTipBlend * (1.0f - t), 0.5f)
                           .SetEase(Ease::Linear);
    }
    for (int i = _onEndGameStackCount; i > _onEndGameStackCount - n; --i) {
        Transform* shell = holder->GetChild(i);
        if (!shell) continue;
        Tweens::Kill(shell);
        Tweens::ScaleY(shell, 0.0f, 0.5f).SetEase(Ease::Linear);
        Destroy(shell->gameObject(), 0.45f);
    }
    _onEndGameStackCount -= n;
}

void PlayerStackController::ContinueSkillUse() {
    StartRoutine(Brevlon::WaitAndAction(0.0f, [this] {
        PlayerController* player = _playerController.Get();
        Transform* holder = StackHolder.Get();
        if (!player || !holder) return;
        endGameStack = Mathf::Clamp(player->PlayerLevel, 0, StackShape::VisibleStackCap);
        _onEndGameStackCount = Mathf::Clamp(player->PlayerLevel, 0, holder->childCount() - 2);
        _penTipBlend = StackShape::MostGrowth;
        _onEndGameHolderPosY = Full.HolderY;
        _onEndGamePenScaleY = Full.TipScaleY;
    }));
}
