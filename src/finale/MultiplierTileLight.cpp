/*
 * Watches a tile's trigger child each frame until its layer changes, then starts the colour and
 * scale tweens and switches itself off.
 */
#include "finale/MultiplierTileLight.h"

#include "core/GameLayers.h"
#include "platform/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/TextMesh.h"
#include "platform/tween/Tweens.h"

const Color MultiplierTileLight::LitFloor(0.9f, 0.6f, 0.24f, 1.0f);
const Color MultiplierTileLight::LitLabel(1.0f, 1.0f, 0.85f, 1.0f);

void MultiplierTileLight::Start() {
    if (Transform* trigger = transform()->Find("FinishGround")) _trigger = trigger->gameObject();
}

void MultiplierTileLight::LateUpdate() {
    GameObject* trigger = _trigger.Get();
    // Without a "FinishGround" child there is nothing to watch, and the tile stays unlit.
    if (_lit || !trigger || trigger->layer() == GameLayers::FinishGround) return;
    Light();
}

void MultiplierTileLight::Light() {
    _lit = true;
    // Tweens the renderer's own material, not a shared one, so that one tile can warm up while its
    // neighbours keep their colour.
    if (auto* floor = GetComponent<MeshRenderer>()) Tweens::Color(floor->material().get(), LitFloor, Seconds);
    if (Transform* stripe = transform()->Find("Stripe"))
        if (auto* renderer = stripe->GetComponent<MeshRenderer>())
            Tweens::Color(renderer->material().get(), Color::White(), Seconds);
    // A tile may carry several labels; each is tweened and punched.
    for (TextMesh* label : GetComponentsInChildren<TextMesh>()) {
        Tweens::Color(label, LitLabel, Seconds);
        Tweens::PunchScale(label->transform(), Vector3(0.45f), 0.35f, 2, 0.5f);
    }
    SetEnabled(false); // nothing more to watch
}
