/*
 * Swaps the pen tip between the default pen, a gift skin and the knife, and keeps the trail and
 * particles in step. Start settles which pen is in use and records it in _currentPenTip; the knife
 * is kept out of that field, so CloseKnife knows what to bring back. On a swap the
 * PlayerStackController beside this component is given the incoming skin, so that later shaping
 * drives the tip on show. The knife swap is a chain of tweens, each step started from the
 * completion of the one before. Choosing the next gift runs apart from this, from a bus event.
 */
#include "player/PlayerVfxController.h"

#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/PersistData.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/ParticleSystemRenderer.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/TrailRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerStackController.h"

namespace {
// Local height at which a tip is exchanged: the outgoing one rises to it before being hidden, and
// the pen comes back down from it.
constexpr float PenTipLiftedY = 0.739f;

// The true argument takes in inactive children: CloseKnife asks for the pen's skin while the pen
// is still switched off.
SkinnedMeshRenderer* SkinOf(GameObject* go) {
    return go ? go->GetComponentInChildren<SkinnedMeshRenderer>(true) : nullptr;
}

// A skin with no stored key reads as 0 and so counts as not equipped.
bool SkinEquipped(int index) { return PlayerPrefs::GetInt("GiftSkin" + std::to_string(index) + "Equip", 0) == 1; }
} // namespace

constinit const EventBinding<PlayerVfxController> PlayerVfxController::_busBindings[] = {
    BindEvent<EventManager::OnGiftFillCompleted, &PlayerVfxController::SetGiftIndex>(),
};

void PlayerVfxController::OnEnable() {
    SubscribeAll(this, _busBindings);
}

void PlayerVfxController::OnDisable() {
    UnsubscribeAll(this, _busBindings);
}

void PlayerVfxController::Start() {
    _myGradient.AddKey(Color(0.15f, 0.54f, 1.0f, 1.0f), 0.5f);
    // Set before the early returns, so a run without a gift skin still has a pen for the tinting
    // and the knife swap.
    _currentPenTip = _defaultPenTip;

    PersistData& data = PersistData::Instance();
    Transform* skins = _skinHolder.Get();
    if (!data.IsSkinEquipt || !skins) return;
    int i = data.CurrentGiftSkinIndex;
    // One index picks both the skin child and its material, so the children of _skinHolder must
    // stand in the same order as the loaded materials.
    Transform* skin = skins->GetChild(i);
    std::vector<std::shared_ptr<Material>> materials = Resources::LoadAll<Material>("PenTipMats");
    // Leaves before anything is switched, so a missing skin or material keeps the default look
    // whole.
    if (!skin || i >= static_cast<int>(materials.size())) return;
    const std::shared_ptr<Material>& material = materials[static_cast<size_t>(i)];

    if (GameObject* pen = _defaultPenTip.Get()) pen->SetActive(false);
    skin->gameObject()->SetActive(true);
    if (MeshRenderer* body = _defaultMesh.Get()) body->SetSharedMaterial(material);
    if (TrailRenderer* trail = _trailRenderer.Get()) trail->SetStartColor(material->color());
    if (auto* particles = GetComponentInChildren<ParticleSystemRenderer>(true)) particles->SetSharedMaterial(material);
    if (auto* stack = GetComponent<PlayerStackController>()) stack->SetNewPenTip(SkinOf(skin->gameObject()));
    _currentPenTip = skin->gameObject();
}

void PlayerVfxController::ChangeTrailColor(const Color& targetColor) {
    if (TrailRenderer* trail = _penTrail.Get()) {
        trail->SetStartColor(targetColor);
        trail->SetEndColor(targetColor);
        if (auto* particles = trail->GetComponentInChildren<ParticleSystemRenderer>(true))
            particles->material()->SetColor(targetColor);
    }
    if (SkinnedMeshRenderer* tip = SkinOf(_currentPenTip.Get())) tip->material()->SetColor(targetColor);
}

// Mirrors the two particles about local x = 0 and keeps their own y and z. EndRoof is the
// counterpart that hides them and restarts the trail.
void PlayerVfxController::SetParticlePositions(float xPos) {
    if (ParticleSystem* left = _leftRoofParticle.Get()) {
        Vector3 p = left->transform()->localPosition();
        left->transform()->SetLocalPosition(Vector3(-xPos, p.y, p.z));
    }
    if (ParticleSystem* right = _rightRoofParticle.Get()) {
        Vector3 p = right->transform()->localPosition();
        right->transform()->SetLocalPosition(Vector3(xPos, p.y, p.z));
    }
    DisableTrail(false);
    if (ParticleSystem* left = _leftRoofParticle.Get()) left->gameObject()->SetActive(true);
    if (ParticleSystem* right = _rightRoofParticle.Get()) right->gameObject()->SetActive(true);
}

void PlayerVfxController::EndRoof() {
    DisableTrail(true);
    if (ParticleSystem* left = _leftRoofParticle.Get()) left->gameObject()->SetActive(false);
    if (ParticleSystem* right = _rightRoofParticle.Get()) right->gameObject()->SetActive(false);
}

// The flag works against the name: false stops the trail, true lets it emit again.
void PlayerVfxController::DisableTrail(bool status) {
    if (TrailRenderer* trail = _trailRenderer.Get()) trail->SetEmitting(status);
}

// Steps forward past equipped skins; on running off the end it takes the first unequipped one from
// the start. With 4 skins, index 1 and skins 2 and 3 equipped, it steps to 2, 3 and 4, then
// rescans and picks 0 if that is free. With all of them equipped the index stays past the last
// skin.
void PlayerVfxController::SetGiftIndex() {
    PersistData& data = PersistData::Instance();
    Transform* skins = _skinHolder.Get();
    int n = skins ? skins->childCount() : 0;
    for (;;) {
        data.GiftSkinIndex += 1;
        if (data.GiftSkinIndex >= n) {
            for (int j = 0; j < n; ++j)
                if (!SkinEquipped(j)) {
                    data.GiftSkinIndex = j;
                    break;
                }
            return;
        }
        if (!SkinEquipped(data.GiftSkinIndex)) return;
    }
}

// Without a pen or a knife there is nothing to animate, so the callback runs at once, inside this
// call. Otherwise it comes about 1.4 s later: 0.4 s of lifting and 1 s of dropping.
void PlayerVfxController::UseKnife(std::function<void(bool)> callback) {
    GameObject* pen = _currentPenTip.Get();
    Transform* knife = _knifePenTip.Get();
    if (!pen || !knife) {
        if (callback) callback(true);
        return;
    }
    // The tween outlives this call, so it holds Refs and looks the objects up again when the lift
    // ends.
    Ref<GameObject> penRef = pen;
    Ref<Transform> knifeRef = knife;
    Tweens::MoveLocalY(pen->transform(), PenTipLiftedY, 0.4f).OnComplete([this, penRef, knifeRef, callback] {
        GameObject* p = penRef.Get();
        Transform* k = knifeRef.Get();
        if (!p || !k) return;
        p->SetActive(false);
        k->gameObject()->SetActive(true);
        Tweens::ScaleY(k, p->transform()->localScale().y, 0.0f);
        if (TrailRenderer* trail = _penTrail.Get()) trail->SetStartColor(Color::Black());

        SkinnedMeshRenderer* knifeSkin = SkinOf(k->gameObject());
        SkinnedMeshRenderer* penSkin = SkinOf(p);
        if (knifeSkin) {
            // Weight 0 is thickness and weight 1 growth. Both are read from the pen, then the
            // knife swells from 0 to them: a thickness of 60 stands at 30 when f is 0.5.
            float thickness = penSkin ? penSkin->GetBlendShapeWeight(0) : 0.0f;
            float growth = penSkin ? penSkin->GetBlendShapeWeight(1) : 0.0f;
            knifeSkin->SetBlendShapeWeight(0, 0.0f);
            knifeSkin->SetBlendShapeWeight(1, 0.0f);
            Tweens::To(
                knifeSkin, [] { return 0.0f; },
                [knifeSkin, thickness, growth](float f) {
                    knifeSkin->SetBlendShapeWeight(0, thickness * f);
                    knifeSkin->SetBlendShapeWeight(1, growth * f);
                },
                1.0f, 0.35f)
                .OnComplete([knifeRef] {
                    // The turn starts after the 0.35 s swelling and takes 0.4 s, so it is over
                    // before the 1 s drop ends.
                    if (Transform* kk = knifeRef.Get()) Tweens::RotateLocal(kk, Vector3(0.0f, -90.0f, 0.0f), 0.4f);
                });
            if (auto* stack = GetComponent<PlayerStackController>()) stack->SetNewPenTip(knifeSkin);
        }
        Tweens::MoveLocalY(k, 0.0f, 1.0f).SetEase(Ease::OutBounce).OnComplete([callback] {
            if (callback) callback(true);
        });
    });
}

void PlayerVfxController::CloseKnife() {
    GameObject* pen = _currentPenTip.Get();
    Transform* knife = _knifePenTip.Get();
    if (!pen || !knife) return;
    // Shaping goes back to the pen first, while it is still hidden, so a reshaping during the swap
    // reaches the tip that will stay.
    if (auto* stack = GetComponent<PlayerStackController>()) stack->SetNewPenTip(SkinOf(pen));
    Tweens::Kill(knife);
    // A lift still under way would otherwise complete and bring the knife out after it was closed.
    Tweens::Kill(pen->transform());
    Tweens::Scale(knife, Vec3::zero, 0.8f);
    Ref<GameObject> penRef = pen;
    Ref<Transform> knifeRef = knife;
    Tweens::MoveLocalY(knife, PenTipLiftedY, 0.2f).OnComplete([penRef, knifeRef] {
        if (Transform* k = knifeRef.Get()) k->gameObject()->SetActive(false);
        if (GameObject* p = penRef.Get()) {
            p->SetActive(true);
            Tweens::MoveLocalY(p->transform(), 0.0f, 0.2f);
        }
    });
}
