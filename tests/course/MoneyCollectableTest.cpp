// Coin pickups: who may take one, what it pays and what it shows.
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/RunnerWorld.h"

#include <vector>

namespace {

// Puts coins on a road and checks what a pickup does to money, level money, income events, haptic
// pulses and the coin itself. BuildWithCoins builds the world, runs one frame and only then
// attaches the probe and empties the haptic record, so the counts start from zero for the touch
// under test. MakeToucher then places a collider on a chosen layer, or the runner itself runs
// along the row. Money and income are set before the build, and a test that loops over layers must
// reset the engine, the events, the coin refs and the probe between passes.
struct IncomeProbe {
    int changes = 0;
    void Changed() { ++changes; }
    void Attach() { EventManager::OnIncomeChange.Subscribe<&IncomeProbe::Changed>(this); }
};

class MoneyCollectableTest : public RunnerWorld {
protected:
    void BuildWithCoins(std::vector<float> zs, float x = 0.0f) {
        Options options;
        options.road = true;
        // Captures zs and x by value, so the callback does not depend on the parameters staying
        // alive; the coins reach the fixture through this.
        options.extra = [this, zs, x] {
            for (float z : zs)
                _coins.emplace_back(CourseBuilder::AddCoin(Vector3(x, 0.0f, z)));
        };
        BuildWorld(options);
        Step();
        probe.Attach();
        Haptics::ClearRecord();
    }

    // The kinematic body without gravity keeps the sphere where it is placed, so the layer is the
    // only thing that varies between callers.
    static GameObject* MakeToucher(int layer, const Vector3& at) {
        GameObject* go = GameObject::New("Toucher");
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(0.3f);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        return go;
    }

    static int Pulses(Haptics::Kind kind) {
        int n = 0;
        for (const Haptics::Pulse& p : Haptics::played())
            if (p.kind == kind) ++n;
        return n;
    }

    std::vector<Ref<GameObject>> _coins;
    IncomeProbe probe;
};

TEST_F(MoneyCollectableTest, TheRunnerAndItsRigCollidersTakeTheIncome) {
    for (int layer : {8, 4, 19}) {
        SCOPED_TRACE("layer " + std::to_string(layer));
        data().Money = 5.0f;
        data().Income = 2.0f;
        BuildWithCoins({20.0f});
        // The level's money is compared as a difference from this reading, so the test does not
        // depend on its starting value.
        float levelMoney = level()->InGameMoney;
        GameObject* coin = _coins[0].Get();
        // Copied now because the coin is gone after the step, while the effect's position is still
        // checked against it.
        Vector3 at = coin->transform()->position();

        MakeToucher(layer, at);
        Step();
        EXPECT_FLOAT_EQ(data().Money, 7.0f);
        EXPECT_FLOAT_EQ(level()->InGameMoney, levelMoney + 2.0f);
        EXPECT_EQ(probe.changes, 1);
        EXPECT_EQ(Pulses(Haptics::Kind::SoftImpact), 1);
        EXPECT_EQ(_coins[0].Get(), nullptr); // gone at the end of the frame
        GameObject* effect = GameObject::Find("CoinEffect");
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->transform()->position(), at + Vec3::up);

        // The toucher is still in place, so five more frames would show a second payment: 5 + 2
        // must stay 7.
        Step(5);
        EXPECT_FLOAT_EQ(data().Money, 7.0f);
        EXPECT_EQ(probe.changes, 1);
        Engine::Reset();
        // The event holds a pointer to the probe, and the next BuildWithCoins subscribes the same
        // probe again; emptying the events keeps one subscription per pass.
        EventManager::ClearAll();
        _coins.clear();
        probe = IncomeProbe();
    }
}

TEST_F(MoneyCollectableTest, OtherLayersLeaveTheCoinAlone) {
    for (int layer : {0, 1, 5, 12, 17, 18}) {
        SCOPED_TRACE("layer " + std::to_string(layer));
        data().Money = 5.0f;
        BuildWithCoins({20.0f});
        float levelMoney = level()->InGameMoney;
        MakeToucher(layer, _coins[0]->transform()->position());
        Step(3);
        EXPECT_FLOAT_EQ(data().Money, 5.0f);
        EXPECT_FLOAT_EQ(level()->InGameMoney, levelMoney);
        EXPECT_EQ(probe.changes, 0);
        EXPECT_EQ(Pulses(Haptics::Kind::SoftImpact), 0);
        EXPECT_NE(_coins[0].Get(), nullptr);
        EXPECT_EQ(GameObject::Find("CoinEffect"), nullptr);
        Engine::Reset();
        EventManager::ClearAll();
        _coins.clear();
        probe = IncomeProbe();
    }
}

TEST_F(MoneyCollectableTest, TwoTouchesInOneFramePayOnce) {
    data().Money = 0.0f;
    data().Income = 2.0f;
    BuildWithCoins({20.0f});
    Vector3 at = _coins[0]->transform()->position();
    MakeToucher(8, at);
    // Raised by 0.2, less than the sphere's 0.3 radius, so both touchers overlap the coin's
    // position in the same frame. Paying for each would give 4 instead of 2.
    MakeToucher(19, at + Vector3(0.0f, 0.2f, 0.0f));
    Step();
    EXPECT_FLOAT_EQ(data().Money, 2.0f);
    EXPECT_EQ(probe.changes, 1);
    EXPECT_EQ(Pulses(Haptics::Kind::SoftImpact), 1);
    EXPECT_EQ(FindObjectsOfType<ParticleSystem>().size(), 1u + 1u); // the runner's pen sparks and one effect
}

TEST_F(MoneyCollectableTest, RunningThroughARowPaysEachCoinOnce) {
    // Both of the runner's colliders reach each coin, in the same frame or one after the other.
    data().Money = 0.0f;
    data().Income = 3.5f;
    BuildWithCoins({4.0f, 6.0f, 8.0f, 10.0f});
    float levelMoney = level()->InGameMoney;
    EventManager::OnGameStart.Invoke();
    // The cap of 120 frames ends the loop even if the runner stalls; z = 12 lies 2 beyond the last
    // coin.
    for (int i = 0; i < 120 && runner()->transform()->position().z < 12.0f; ++i)
        Step();
    // Four coins at 3.5 each make 14; a coin paid for both colliders would push this higher.
    EXPECT_FLOAT_EQ(data().Money, 14.0f);
    EXPECT_FLOAT_EQ(level()->InGameMoney, levelMoney + 14.0f);
    EXPECT_EQ(probe.changes, 4);
    EXPECT_EQ(Pulses(Haptics::Kind::SoftImpact), 4);
    for (auto& coin : _coins)
        EXPECT_EQ(coin.Get(), nullptr);
}

TEST_F(MoneyCollectableTest, ACoinBesideTheRunnersLineStays) {
    data().Money = 0.0f;
    BuildWithCoins({6.0f}, 2.5f);
    EventManager::OnGameStart.Invoke();
    for (int i = 0; i < 120 && runner()->transform()->position().z < 10.0f; ++i)
        Step();
    EXPECT_FLOAT_EQ(data().Money, 0.0f);
    EXPECT_NE(_coins[0].Get(), nullptr);
}

} // namespace
