/*
 * Recycles a queue of label objects. At game start SetInComeAmount writes the text once; each
 * income event then takes the front label out and shows it beside the runner, and a delayed
 * routine hides it and returns it to the back. A label on show is out of the queue, so it cannot
 * be taken twice.
 */
#include "ui/ParticlePool.h"

#include "core/Brevlon.h"
#include "core/NumberLocale.h"
#include "core/PersistData.h"
#include "platform/GameObject.h"
#include "platform/graphics/TextMesh.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"

#include <cstdio>
#include <string>

namespace {

constexpr float _showSeconds = 0.75f;
const Vector3 _besideRunner(1.0f, 0.5f, 0.0f);

// "7.0$": the income of one pickup with one decimal, in the user's decimal separator like every money label.
std::string IncomeLabel(float amount) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(amount));
    std::string label = buffer;
    if (size_t point = label.find('.'); point != std::string::npos)
        label.replace(point, 1, NumberLocale::DecimalSeparator());
    return label + "$";
}

// The first label on the object or among its active descendants: a world text or a UI text.
void WriteLabel(GameObject* go, const std::string& label) {
    // A world text takes precedence; the UI text is written only if there is none.
    if (TextMesh* mesh = go->GetComponentInChildren<TextMesh>()) {
        mesh->SetText(label);
        return;
    }
    if (Text* text = go->GetComponentInChildren<Text>()) text->SetText(label);
}

} // namespace

constinit const EventBinding<ParticlePool> ParticlePool::_busBindings[] = {
    BindEvent<EventManager::OnGameStart, &ParticlePool::SetInComeAmount>(),
    BindEvent<EventManager::OnIncomeChange, &ParticlePool::ShowIncome>(),
};

void ParticlePool::OnEnable() {
    SubscribeAll(this, _busBindings);
}
void ParticlePool::OnDisable() {
    UnsubscribeAll(this, _busBindings);
}

void ParticlePool::Start() {
    if (PlayerController* runner = FindObjectOfType<PlayerController>()) _incomePos = runner->transform();
}

void ParticlePool::SetInComeAmount() {
    _incomeAmount = PersistData::Instance().Income;
    const std::string label = IncomeLabel(_incomeAmount);
    for (const Ref<GameObject>& entry : _incomeParticles)
        if (GameObject* go = entry.Get()) WriteLabel(go, label);
}

void ParticlePool::ShowIncome() {
    // Labels destroyed behind the pool's back drop out instead of being shown.
    while (!_incomeParticles.empty() && _incomeParticles.front().Get() == nullptr)
        _incomeParticles.erase(_incomeParticles.begin());
    // With three labels, a fourth event within 0.75 s finds the queue empty and is skipped.
    if (_incomeParticles.empty()) return;

    // Copied before the erase below, which destroys the front entry; the routine needs its own Ref
    // to return the label.
    Ref<GameObject> label = _incomeParticles.front();
    GameObject* go = label.Get();
    // Without a runner the label appears wherever it last stood.
    if (Transform* runner = _incomePos.Get())
        go->transform()->SetPosition(runner->position() + _besideRunner);
    go->SetActive(true);
    _incomeParticles.erase(_incomeParticles.begin());
    StartRoutine(Brevlon::WaitAndAction(_showSeconds, [this, label] {
        // A label destroyed while on show is still queued; the loop above drops it once it reaches
        // the front.
        _incomeParticles.push_back(label);
        if (GameObject* shown = label.Get()) shown->SetActive(false);
    }));
}
