// Income labels beside the runner: what they read, which pool object shows, and when it returns.
#include "ui/ParticlePool.h"

#include "core/NumberLocale.h"
#include "platform/GameObject.h"
#include "platform/graphics/TextMesh.h"
#include "player/RunnerWorld.h"

#include <vector>

namespace {

class ParticlePoolTest : public RunnerWorld {
protected:
    // A pool of `count` label objects, each with its world text one level down.
    void BuildWithPool(int count) {
        Options options;
        options.road = true;
        options.extra = [this, count] {
            GameObject* go = GameObject::New("IncomePool");
            _pool = go->AddComponent<ParticlePool>();
            for (int i = 0; i < count; ++i) {
                GameObject* label = GameObject::New("Income" + std::to_string(i));
                GameObject::New("Text", label->transform())->AddComponent<TextMesh>();
                _labels.push_back(label);
                _pool->_incomeParticles.emplace_back(label);
            }
        };
        BuildWorld(options);
        Step();
    }

    static std::string LabelText(GameObject* label) {
        return label->GetComponentInChildren<TextMesh>()->text();
    }

    ParticlePool* _pool = nullptr;
    std::vector<GameObject*> _labels;
};

TEST_F(ParticlePoolTest, LabelsReadTheIncomeOfOnePickupWhenTheLevelStarts) {
    for (float income : {7.0f, 2.0f, 12.5f}) {
        SCOPED_TRACE(income);
        BuildWithPool(2);
        data().Income = income;
        EXPECT_EQ(LabelText(_labels[0]), ""); // nothing written before the first tap
        EventManager::OnGameStart.Invoke();
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.1f$", static_cast<double>(income));
        for (GameObject* label : _labels)
            EXPECT_EQ(LabelText(label), expected);
        _labels.clear();
        Engine::Reset();
    }
}

TEST_F(ParticlePoolTest, EachPickupShowsTheNextLabelBesideTheRunnerForThreeQuartersOfASecond) {
    BuildWithPool(4);
    for (int i = 0; i < 3; ++i) {
        EventManager::OnIncomeChange.Invoke();
        GameObject* shown = _labels[static_cast<size_t>(i)];
        EXPECT_TRUE(shown->activeSelf());
        EXPECT_EQ(shown->transform()->position(),
                  runner()->transform()->position() + Vector3(1.0f, 0.5f, 0.0f));
        Step(10); // the three pickups come within 0.75 s
    }
    ASSERT_EQ(_pool->_incomeParticles.size(), 1u);
    EXPECT_EQ(_pool->_incomeParticles.front().Get(), _labels[3]);

    StepSeconds(0.75f - 20.0f / 60.0f); // the first label's 0.75 s are over, the others' are not
    ASSERT_EQ(_pool->_incomeParticles.size(), 2u);
    EXPECT_EQ(_pool->_incomeParticles.back().Get(), _labels[0]);
    EXPECT_FALSE(_labels[0]->activeSelf());
    EXPECT_TRUE(_labels[1]->activeSelf());

    Step(30);
    std::vector<GameObject*> order;
    for (const Ref<GameObject>& entry : _pool->_incomeParticles)
        order.push_back(entry.Get());
    EXPECT_EQ(order, (std::vector<GameObject*>{_labels[3], _labels[0], _labels[1], _labels[2]}));
}

TEST_F(ParticlePoolTest, AnEmptyPoolShowsNothing) {
    BuildWithPool(1);
    EventManager::OnIncomeChange.Invoke();
    EventManager::OnIncomeChange.Invoke(); // the only label is out: skipped, not a crash
    EXPECT_TRUE(_pool->_incomeParticles.empty());
    Step(50);
    EXPECT_EQ(_pool->_incomeParticles.size(), 1u);
}

} // namespace
