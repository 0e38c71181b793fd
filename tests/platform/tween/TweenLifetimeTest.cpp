// How tweens start, stop and die: kills, destroyed targets, stale handles, delays, time scale, reset.
#include "TweenFixture.h"

#include <string>
#include <vector>

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetWithoutCompleting) {
    Transform* a = NewTransform("A");
    Transform* b = NewTransform("B");
    int completions = 0;
    Tweens::MoveX(a, 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completions++; });
    Tweens::Scale(a, 3.0f, 1.0f).OnComplete([&] { completions++; });
    Tween delayed = Tweens::MoveY(a, 5, 1.0f).SetDelay(10).OnComplete([&] { completions++; });
    Tween other = Tweens::MoveX(b, 10, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    Tweens::Kill(a);
    EXPECT_FLOAT_EQ(a->position().x, 5.0f); // stays where it was
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_FALSE(delayed.IsActive());
    EXPECT_TRUE(Tweens::IsTweening(b));
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
    Frames(8);
    EXPECT_FLOAT_EQ(a->position().x, 5.0f);
    EXPECT_EQ(a->position().y, 0.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(b->position().x, 10.0f);
    EXPECT_FALSE(other.IsActive());
}

TEST_F(TweenTest, KillByTargetWithCompleteWritesEveryEndValueThenRunsCallbacksInCreationOrder) {
    Transform* a = NewTransform("A");
    std::vector<std::string> log;
    Tweens::MoveX(a, 10, 1.0f).OnComplete([&] { log.push_back("x " + std::to_string(a->position().y)); });
    // Not started yet: its start value is read first, so its yoyo ends where y is now.
    Tweens::MoveY(a, 5, 1.0f).SetDelay(3).SetLoops(2, Tween::LoopType::Yoyo).OnComplete([&] {
        log.push_back("y");
    });
    Tweens::ScaleZ(a, 2, 1.0f).OnComplete([&] {
        log.push_back("z");
        Tweens::ScaleZ(a, 4, 1.0f); // a follow-up started from a callback survives the kill
    });
    Engine::Step(Frame);
    a->SetPosition({a->position().x, 1.5f, 0});
    Tweens::Kill(a, true);
    EXPECT_EQ(a->position(), Vector3(10, 1.5f, 0));
    EXPECT_EQ(a->localScale().z, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"x 1.500000", "y", "z"}));
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
    Frames(4);
    EXPECT_EQ(a->localScale().z, 4.0f);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilently) {
    GameObject* shell = GameObject::New("Shell");
    Transform* child = NewTransform("Child", shell->transform());
    Tinted material;
    int calls = 0;
    Tween move = Tweens::MoveY(shell->transform(), 3, 1.0f).OnComplete([&] { calls++; });
    Tween childMove = Tweens::ScaleY(child, 0, 1.0f).OnUpdate([&] { calls++; });
    Tween fade = Tweens::Fade(&material, 0, 1.0f);
    Engine::Step(Frame);
    calls = 0;
    Destroy(shell); // the child goes with it, at the end of this frame
    Engine::Step(Frame);
    EXPECT_EQ(calls, 1); // the child's OnUpdate still ran in the frame the destroy was asked for
    Engine::Step(Frame);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(childMove.IsActive());
    EXPECT_TRUE(fade.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
    Frames(8);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, HandlesToFinishedOrKilledTweensDoNothingEvenAfterTheirSlotIsReused) {
    Transform* t = NewTransform();
    Tween finished = Tweens::MoveX(t, 1, 0.25f);
    Tween killed = Tweens::MoveY(t, 1, 10.0f);
    killed.Kill();
    Frames(2);
    EXPECT_FALSE(finished.IsActive());
    EXPECT_FALSE(killed.IsActive());
    EXPECT_EQ(finished.target(), ObjectId{});

    // New tweens take the freed slots; the old handles must not reach them.
    int completions = 0;
    std::vector<Transform*> others;
    for (int i = 0; i < 4; ++i) {
        others.push_back(NewTransform("Other"));
        Tweens::MoveZ(others.back(), 8, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completions++; });
    }
    for (Tween stale : {finished, killed}) {
        stale.SetEase(Ease::InQuad).SetLoops(-1).SetDelay(5).SetSpeedBased().SetUpdate(true).OnComplete([] {
            FAIL() << "stale handle";
        });
        stale.Kill();
        stale.Complete();
    }
    EXPECT_EQ(Tweens::ActiveCount(), 4u);
    Frames(2);
    for (Transform* o : others)
        EXPECT_FLOAT_EQ(o->position().z, 4.0f);
    Frames(2);
    EXPECT_EQ(completions, 4);
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill(true);
}

TEST_F(TweenTest, KillingASingleTweenWithOrWithoutCompletion) {
    Transform* t = NewTransform();
    int completions = 0;
    Tween x = Tweens::MoveX(t, 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completions++; });
    Tween y = Tweens::MoveY(t, 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completions++; });
    Frames(1);
    x.Kill();
    y.Kill(true);
    EXPECT_FLOAT_EQ(t->position().x, 2.5f);
    EXPECT_EQ(t->position().y, 10.0f);
    EXPECT_EQ(completions, 1);
    y.Kill(true);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tweens::IsTweening(t));
}

TEST_F(TweenTest, DelayedTweenStartsFromTheValueAtTheEndOfItsDelay) {
    Transform* t = NewTransform();
    t->SetPosition({0, 1, 0});
    bool started = false;
    Tween tween =
        Tweens::MoveY(t, 5, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { started = true; });
    Engine::Step(Frame);
    t->SetPosition({0, 3, 0}); // moved by someone else while the tween waits
    Engine::Step(Frame);       // the delay runs out at the end of this frame: the tween starts, at 0 progress
    EXPECT_TRUE(started);
    EXPECT_EQ(t->position().y, 3.0f);
    started = false;
    Engine::Step(Frame);   // 0.25 s after the delay: a quarter of the way from 3
    EXPECT_FALSE(started); // OnStart runs once
    EXPECT_FLOAT_EQ(t->position().y, 3.5f);
    Frames(3);
    EXPECT_EQ(t->position().y, 5.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, ADelayThatEndsMidFrameCarriesTheRestOfTheFrameIntoTheTween) {
    Transform* t = NewTransform();
    Tweens::MoveX(t, 8, 1.0f).SetEase(Ease::Linear).SetDelay(0.125f);
    Engine::Step(Frame);
    EXPECT_FLOAT_EQ(t->position().x, 1.0f);
}

TEST_F(TweenTest, ZeroDurationTweenWritesItsEndInTheSameFrameAndCompletes) {
    // Created in Update, read back in LateUpdate of the same frame.
    struct Shaper : Behaviour {
        float seen = -1;
        int completions = 0;
        void Update() override {
            if (Time::FrameCount() != 1) return;
            Tweens::ScaleY(transform(), 3.19f, 0.0f).OnComplete([this] { completions++; });
        }
        void LateUpdate() override {
            if (Time::FrameCount() == 1) seen = transform()->localScale().y;
        }
    };
    auto* shaper = GameObject::New("Tip")->AddComponent<Shaper>();
    Frames(3);
    EXPECT_EQ(shaper->seen, 3.19f);
    EXPECT_EQ(shaper->completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, ZeroDurationWithLoopsEndsWhereItsLastLoopWould) {
    GameObject* owner = GameObject::New("Owner");
    float yoyo = 1, incremental = 1, endless = 1;
    Tweens::To(
        owner, [&] { return yoyo; }, [&](float v) { yoyo = v; }, 5.0f, 0.0f)
        .SetLoops(2, Tween::LoopType::Yoyo);
    Tweens::To(
        owner, [&] { return incremental; }, [&](float v) { incremental = v; }, 2.0f, 0.0f)
        .SetLoops(3, Tween::LoopType::Incremental);
    Tween forever = Tweens::To(
                        owner, [&] { return endless; }, [&](float v) { endless = v; }, 2.0f, 0.0f)
                        .SetLoops(-1);
    Engine::Step(Frame);
    EXPECT_EQ(yoyo, 1.0f);
    EXPECT_EQ(incremental, 4.0f);
    EXPECT_EQ(endless, 2.0f);
    EXPECT_FALSE(forever.IsActive()); // an endless zero-length loop ends instead of spinning
}

TEST_F(TweenTest, TimeScaleZeroFreezesRunningAndDelayedTweens) {
    Transform* t = NewTransform();
    Tweens::MoveX(t, 4, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveY(t, 4, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
    Tween instant = Tweens::MoveZ(t, 9, 0.0f);
    Engine::Step(Frame);
    EXPECT_EQ(t->position(), Vector3(1, 0, 9));
    Tween created = Tweens::ScaleX(t, 0, 0.0f); // made while paused: waits too
    Time::SetTimeScale(0);
    Frames(10);
    EXPECT_EQ(t->position(), Vector3(1, 0, 9));
    EXPECT_EQ(t->localScale().x, 1.0f);
    EXPECT_TRUE(created.IsActive());
    Time::SetTimeScale(1);
    Engine::Step(Frame);
    EXPECT_EQ(t->position(), Vector3(2, 1, 9));
    EXPECT_EQ(t->localScale().x, 0.0f);
    EXPECT_FALSE(instant.IsActive());
}

TEST_F(TweenTest, TimeScaleSpeedsTweensUp) {
    Transform* t = NewTransform();
    Tweens::MoveX(t, 4, 1.0f).SetEase(Ease::Linear);
    Time::SetTimeScale(2);
    Engine::Step(Frame);
    EXPECT_FLOAT_EQ(t->position().x, 2.0f);
}

TEST_F(TweenTest, EngineResetKillsEveryTweenAndStaleHandlesStayDead) {
    Transform* t = NewTransform();
    int completions = 0;
    Tween a = Tweens::MoveX(t, 4, 1.0f).OnComplete([&] { completions++; });
    Tweens::MoveY(t, 4, 1.0f).SetUpdate(true);
    Engine::Reset();
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_FALSE(a.IsActive());
    SceneManager::CreateScene("Again");
    Transform* u = NewTransform();
    Tween b = Tweens::MoveX(u, 4, 1.0f);
    a.Kill();
    EXPECT_TRUE(b.IsActive());
    Frames(5);
    EXPECT_EQ(u->position().x, 4.0f);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, CallbacksMayChainNewTweensAndKillThemselves) {
    Transform* coin = NewTransform("Coin");
    std::vector<std::string> log;
    Tween self;
    self = Tweens::MoveX(coin, 100, 1.0f)
               .SetEase(Ease::Linear)
               .OnUpdate([&] {
                   log.push_back("update");
                   if (coin->position().x >= 50) self.Kill();
               })
               .OnComplete([&] { log.push_back("never"); });
    Tweens::MoveY(coin, 1, 0.5f).OnComplete([&] {
        log.push_back("up done");
        // The next leg starts from where the first one ended, in the next frame.
        Tweens::MoveY(coin, 0, 0.5f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("down done"); });
    });
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "update", "up done"}));
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(coin->position().x, 50.0f);
    EXPECT_EQ(coin->position().y, 1.0f);
    Engine::Step(Frame);
    EXPECT_FLOAT_EQ(coin->position().y, 0.5f);
    Engine::Step(Frame);
    EXPECT_EQ(coin->position().y, 0.0f);
    EXPECT_EQ(log.back(), "down done");
}

TEST_F(TweenTest, OnUpdateRunsOnEveryStepIncludingTheLast) {
    Transform* t = NewTransform();
    std::vector<float> seen;
    bool activeInComplete = true;
    Tween tween;
    tween = Tweens::MoveX(t, 1, 1.0f)
                .SetEase(Ease::Linear)
                .OnUpdate([&] { seen.push_back(t->position().x); })
                .OnComplete([&] { activeInComplete = tween.IsActive(); });
    Frames(6);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_FALSE(activeInComplete);
}

TEST_F(TweenTest, ATargetDeletedByACallbackInTheMiddleOfAPassIsNotTouched) {
    // Assets such as materials are plain Objects whose owner may free them at any moment.
    auto* material = new Tinted;
    GameObject* owner = GameObject::New("Owner");
    float value = 0;
    bool drop = false;
    Tweens::To(
        owner, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
        .OnUpdate([&] {
            if (!drop) return;
            delete material;
            material = nullptr;
            drop = false;
        });
    Tween fade = Tweens::Fade(material, 0.0f, 1.0f);
    Frames(2); // both running; every target known alive
    drop = true;
    Engine::Step(Frame); // the fade steps after the callback that frees its target
    EXPECT_EQ(material, nullptr);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
}

TEST_F(TweenTest, ATweenMovedToTheOtherPhaseHasItsTargetCheckedThere) {
    struct Dropper : Behaviour {
        Tinted* material = nullptr;
        void LateUpdate() override {
            delete material;
            material = nullptr;
        }
    };
    auto* material = new Tinted;
    GameObject* owner = GameObject::New("Owner");
    float value = 0;
    Tweens::To(
        owner, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f)
        .SetUpdate(true);
    Tween fade = Tweens::Fade(material, 0.0f, 10.0f);
    Frames(2); // both running, both phases checked
    owner->AddComponent<Dropper>()->material = material;
    Engine::Step(Frame); // LateUpdate frees the material; then the late phase checks its own tweens
    fade.SetUpdate(true);
    Engine::Step(Frame); // the fade must be looked up in the late phase, found dead and dropped
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(TweenTest, TweensOfOneTargetStopTouchingItOnceAnEarlierOneDestroysIt) {
    // The first tween's callback destroys the shared target at once; the second, next in the same pass,
    // must find it gone. Once with a material freed by its owner, once with a transform flushed mid-frame.
    for (bool transformTarget : {false, true}) {
        SCOPED_TRACE(transformTarget ? "transform" : "material");
        auto* material = new Tinted;
        Transform* t = NewTransform("Shell");
        bool drop = false;
        TweenCallback destroy = [&, t] {
            if (!drop) return;
            drop = false;
            if (transformTarget) {
                Destroy(t->gameObject());
                Engine::FlushDestroyed();
            } else {
                delete material;
                material = nullptr;
            }
        };
        Tween first = transformTarget ? Tweens::MoveX(t, 1, 10.0f) : Tweens::Fade(material, 0, 10.0f);
        Tween second =
            transformTarget ? Tweens::MoveY(t, 1, 10.0f) : Tweens::Color(material, Color::Red(), 10.0f);
        first.OnUpdate(std::move(destroy));
        Frames(2);
        delete new Tinted; // something unrelated died: this pass looks its targets up
        drop = true;
        Engine::Step(Frame);
        EXPECT_TRUE(first.IsActive()); // its own step was already done when it destroyed the target
        EXPECT_FALSE(second.IsActive());
        Engine::Step(Frame);
        EXPECT_FALSE(first.IsActive());
        if (material) delete material;
    }
}
