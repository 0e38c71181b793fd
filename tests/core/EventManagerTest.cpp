/*
 * Pins down the rules of the event bus: a raise calls its handlers synchronously in subscription
 * order, and the list stays usable when a handler removes, adds, clears or raises while it is
 * being walked. Handlers append to one shared log, so one comparison checks both who ran and in
 * which order. Local events cover the list rules, and the static events of the bus are then used
 * with engine components that subscribe when enabled and leave when disabled. The log and the bus
 * outlive a test, so the fixture empties them.
 */
#include "core/EventManager.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"

#include <gtest/gtest.h>
#include <string>
#include <type_traits>
#include <vector>

namespace {
// Shared by the handlers of all listeners. Tests that raise in several phases clear it in between,
// so each comparison covers one phase.
std::vector<std::string> g_log;

// Handlers refer to a listener by its address, so it has to stay in place while it is subscribed.
// The tests fill it by position, as in {"remover", &e, &late}, so the order of the first three
// fields matters.
struct Listener {
    std::string name;
    GameEvent<>* event = nullptr; // what the reacting handlers act on
    Listener* other = nullptr;    // for handlers that act on another listener
    GameEvent<>* alsoRaise = nullptr;

    void Hear() { g_log.push_back(name); }
    void HearOther() { g_log.push_back(name + ".other"); }
    // std::to_string prints six decimals, so name "b" with 1.5, true and -2 logs
    // "b:1.500000,end,-2.000000".
    void HearSpeed(float multiplier, bool endOfRoad, float height) {
        g_log.push_back(name + ":" + std::to_string(multiplier) + "," + (endOfRoad ? "end" : "first") + "," +
                        std::to_string(height));
    }
    void LeaveSelf() {
        g_log.push_back(name);
        event->Unsubscribe<&Listener::LeaveSelf>(this);
    }
    // Removes only a subscription made with Hear; the same listener subscribed through another
    // method would stay.
    void RemoveOther() {
        g_log.push_back(name);
        event->Unsubscribe<&Listener::Hear>(other);
    }
    void AddOther() {
        g_log.push_back(name);
        event->Subscribe<&Listener::Hear>(other);
    }
    void RaiseAnother() {
        g_log.push_back(name);
        alsoRaise->Invoke();
    }
    void ClearAll() {
        g_log.push_back(name);
        event->Clear();
    }
    // Leaves the list before raising again. In the opposite order the nested raise would call this
    // handler again without end.
    void NestedOnce() {
        g_log.push_back(name);
        event->Unsubscribe<&Listener::NestedOnce>(this);
        event->Invoke();
    }
};

void FreeHandler() {
    g_log.push_back("free");
}

class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        // The engine goes first, so that components still alive can unsubscribe in OnDisable;
        // ClearAll then drops what no component owns.
        Engine::Reset();
        EventManager::ClearAll();
    }
    void TearDown() override {
        Engine::Reset();
        EventManager::ClearAll();
    }
};

using Log = std::vector<std::string>;
} // namespace

// The bus's argument types are part of every subscriber's signature.
static_assert(std::is_same_v<decltype(EventManager::OnUseSkill), GameEvent<const SkillSettings&>>);
static_assert(std::is_same_v<decltype(EventManager::ChangeSpeedOnRoads), GameEvent<float, bool, float>>);
static_assert(std::is_same_v<decltype(EventManager::OnCameraChangeDistance), GameEvent<int>>);
static_assert(std::is_same_v<decltype(EventManager::OnPopUpStatusChange), GameEvent<bool>>);
static_assert(std::is_same_v<decltype(EventManager::OnGetFinishMoney), GameEvent<float>>);
// Two pointers per handler, nothing more.
static_assert(sizeof(GameEvent<float, bool, float>::Handler) == 2 * sizeof(void*));

// The subscription order b, a, c differs from both the alphabetical and the declaration order, so
// neither can pass for it by accident.
TEST_F(EventBusTest, RaisingCallsEveryHandlerSynchronouslyInSubscriptionOrderWithTheArguments) {
    Listener a{"a"}, b{"b"}, c{"c"};
    GameEvent<float, bool, float>& e = EventManager::ChangeSpeedOnRoads;
    e.Invoke(1.0f, false, 0.0f); // no subscriber: nothing happens
    e.Subscribe<&Listener::HearSpeed>(&b);
    e.Subscribe<&Listener::HearSpeed>(&a);
    e.Subscribe<&Listener::HearSpeed>(&c);
    e.Invoke(1.5f, true, -2.0f);
    EXPECT_EQ(g_log,
              (Log{"b:1.500000,end,-2.000000", "a:1.500000,end,-2.000000", "c:1.500000,end,-2.000000"}));
}

// A subscription is identified by instance and method together. Removing Hear of a leaves
// HearOther of a and Hear of b in the list, and removing a pair that was not subscribed has no
// effect.
TEST_F(EventBusTest, UnsubscribeRemovesTheHandlerOfTheSameInstanceAndMethodOnly) {
    Listener a{"a"}, b{"b"};
    GameEvent<> e;
    e.Subscribe<&Listener::Hear>(&a);
    e.Subscribe<&Listener::HearOther>(&a);
    e.Subscribe<&Listener::Hear>(&b);
    e += GameEvent<>::Handler::Bind<&FreeHandler>();

    e.Unsubscribe<&Listener::Hear>(&a);
    e.Unsubscribe<&Listener::HearOther>(&b); // never subscribed: nothing changes
    e.Invoke();
    EXPECT_EQ(g_log, (Log{"a.other", "b", "free"}));

    g_log.clear();
    // This handler is built anew and still removes the one added above, so handlers are compared
    // by what they are bound to and not by identity.
    e -= GameEvent<>::Handler::Bind<&FreeHandler>();
    e.Invoke();
    EXPECT_EQ(g_log, (Log{"a.other", "b"}));
}

// With a, b, a in the list, one removal leaves a, b. Taking the earlier entry would leave b, a,
// which the second comparison would catch.
TEST_F(EventBusTest, AHandlerAddedTwiceRunsTwiceAndOneUnsubscribeRemovesTheLaterOne) {
    Listener a{"a"}, b{"b"};
    GameEvent<> e;
    e.Subscribe<&Listener::Hear>(&a);
    e.Subscribe<&Listener::Hear>(&b);
    e.Subscribe<&Listener::Hear>(&a);
    e.Invoke();
    EXPECT_EQ(g_log, (Log{"a", "b", "a"}));
    g_log.clear();
    e.Unsubscribe<&Listener::Hear>(&a);
    e.Invoke();
    EXPECT_EQ(g_log, (Log{"a", "b"}));
}

// The walk must not skip a neighbour when an entry disappears: leaver removes itself and remover,
// next in line, still runs. An entry removed before its turn, here late, is not called in that
// raise.
TEST_F(EventBusTest, HandlersRemovedDuringARaiseAreNotCalledAgainAndTheRestKeepTheirOrder) {
    GameEvent<> e;
    Listener leaver{"leaver", &e}, first{"first"}, late{"late"};
    Listener remover{"remover", &e, &late};
    e.Subscribe<&Listener::Hear>(&first);
    e.Subscribe<&Listener::LeaveSelf>(&leaver);
    e.Subscribe<&Listener::RemoveOther>(&remover);
    e.Subscribe<&Listener::Hear>(&late); // removed by remover before its turn
    e.Invoke();
    EXPECT_EQ(g_log, (Log{"first", "leaver", "remover"}));
    // Four handlers were subscribed; leaver and late are gone, first and remover remain.
    EXPECT_EQ(e.size(), 2u);

    g_log.clear();
    // In this raise remover asks to remove late once more; it is no longer in the list, so nothing
    // changes.
    e.Invoke();
    EXPECT_EQ(g_log, (Log{"first", "remover"}));
}

// Each raise adds one more entry for the same listener, which is first heard in the next raise.
// The first raise leaves one entry behind, so raise k of the loop hears k of them, and the
// eleventh hears 11.
TEST_F(EventBusTest, AHandlerAddedDuringARaiseIsFirstCalledByTheNextRaise) {
    GameEvent<> e;
    Listener added{"added"};
    Listener adder{"adder", &e, &added};
    e.Subscribe<&Listener::AddOther>(&adder);
    e.Invoke();
    EXPECT_EQ(g_log, (Log{"adder"}));
    // Raise until the list outgrows its first storage while it is being walked.
    for (int i = 0; i < 11; ++i) {
        // Cleared before each raise, so the comparison after the loop sees the last raise alone.
        g_log.clear();
        e.Invoke();
    }
    Log expected{"adder"};
    expected.insert(expected.end(), 11, "added");
    EXPECT_EQ(g_log, expected);
}

TEST_F(EventBusTest, AHandlerMayRaiseOtherEventsAndTheSameEventAgain) {
    GameEvent<> outer, inner;
    Listener relay{"relay"};
    relay.alsoRaise = &inner;
    Listener innerHears{"inner"}, outerLast{"outer-last"};
    outer.Subscribe<&Listener::RaiseAnother>(&relay);
    outer.Subscribe<&Listener::Hear>(&outerLast);
    inner.Subscribe<&Listener::Hear>(&innerHears);
    outer.Invoke();
    // "inner" stands between the other two because a nested raise finishes before the outer one
    // goes on.
    EXPECT_EQ(g_log, (Log{"relay", "inner", "outer-last"}));

    // A nested raise of the same event, with a removal inside it: every handler runs once per raise that
    // still holds it, and the list is whole afterwards.
    g_log.clear();
    GameEvent<> e;
    Listener once{"once", &e}, after{"after"};
    e.Subscribe<&Listener::NestedOnce>(&once);
    e.Subscribe<&Listener::Hear>(&after);
    e.Invoke();
    // once runs in the outer raise, removes itself and raises again. The nested raise reaches
    // after for the first time, then the outer raise goes on and reaches it for the second.
    EXPECT_EQ(g_log, (Log{"once", "after", "after"}));
    EXPECT_EQ(e.size(), 1u);
}

// Clearing from inside a handler ends the current raise after that handler. The event can still be
// raised afterwards; with an empty list the log does not grow.
TEST_F(EventBusTest, ClearingDuringARaiseStopsTheRemainingHandlers) {
    GameEvent<> e;
    Listener clearer{"clearer", &e}, later{"later"};
    e.Subscribe<&Listener::ClearAll>(&clearer);
    e.Subscribe<&Listener::Hear>(&later);
    e.Invoke();
    EXPECT_EQ(g_log, (Log{"clearer"}));
    EXPECT_TRUE(e.empty());
    e.Invoke();
    EXPECT_EQ(g_log, (Log{"clearer"}));
}

namespace {
// The way game components use the bus: subscribe when enabled, unsubscribe when disabled.
class StartListener : public Behaviour {
public:
    // The scene builder sets this after AddComponent has returned, so the handler reads it only
    // when the event is raised.
    std::string label;
    void GameStarted() { g_log.push_back(label); }

protected:
    // Subscribing and unsubscribing name the same method and the same instance; a mismatch would
    // leave a pointer to a destroyed component in the static event.
    void OnEnable() override { EventManager::OnGameStart.Subscribe<&StartListener::GameStarted>(this); }
    void OnDisable() override { EventManager::OnGameStart.Unsubscribe<&StartListener::GameStarted>(this); }
};
} // namespace

TEST_F(EventBusTest, ComponentsHearEventsOnlyWhileEnabledAndLeaveNothingBehindWithTheirScene) {
    SceneManager::SetBuildList({{"Level", [](Scene& scene) {
                                     for (const char* label : {"x", "y"})
                                         GameObject::New(label, scene)->AddComponent<StartListener>()->label =
                                             label;
                                 }}});
    SceneManager::LoadScene(0);
    Engine::Step(1.0f / 60);
    ASSERT_EQ(EventManager::SubscriberCount(), 2u);

    auto listeners = FindObjectsOfType<StartListener>();
    ASSERT_EQ(listeners.size(), 2u);
    // The first listener found is x, so with it disabled only y answers.
    listeners[0]->SetEnabled(false);
    EventManager::OnGameStart.Invoke();
    EXPECT_EQ(g_log, (Log{"y"}));

    SceneManager::LoadScene(0); // a reload: the old components go, the new ones subscribe
    Engine::Step(1.0f / 60);
    // Still 2 after the reload; if the old components had stayed subscribed, the count would be 4.
    EXPECT_EQ(EventManager::SubscriberCount(), 2u);
    g_log.clear();
    EventManager::OnGameStart.Invoke();
    EXPECT_EQ(g_log, (Log{"x", "y"}));

    // The count reaches 0 without EventManager::ClearAll(), so it is the components themselves
    // that unsubscribe when the engine is reset.
    Engine::Reset();
    EXPECT_EQ(EventManager::SubscriberCount(), 0u);
}

namespace {
// A component that states its bus bindings once, as every game component does.
class BoundListener : public Behaviour {
public:
    void Started() { g_log.push_back("start"); }
    void Distance(int d) { g_log.push_back("distance " + std::to_string(d)); }
    // A const method can be bound too. Parameters the handler ignores stay in its signature,
    // unnamed, because the signature has to match the event's argument types.
    void Speed(float multiplier, bool, float) const {
        g_log.push_back("speed " + std::to_string(multiplier));
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Declared without a length, which becomes known only at the definition below; OnEnable and
    // OnDisable are therefore defined after it.
    static const EventBinding<BoundListener> _busBindings[];
};

// constinit makes the build fail if the list needs code at start-up. Each entry pairs an event
// with a method, and the same list drives both subscribing and unsubscribing, so the two cannot
// drift apart.
constinit const EventBinding<BoundListener> BoundListener::_busBindings[] = {
    BindEvent<EventManager::OnGameStart, &BoundListener::Started>(),
    BindEvent<EventManager::OnCameraChangeDistance, &BoundListener::Distance>(),
    BindEvent<EventManager::ChangeSpeedOnRoads, &BoundListener::Speed>(),
};
// After the list: the walk needs its length.
void BoundListener::OnEnable() {
    SubscribeAll(this, _busBindings);
}
void BoundListener::OnDisable() {
    UnsubscribeAll(this, _busBindings);
}

void RaiseTheBoundEvents() {
    EventManager::OnGameStart.Invoke();
    EventManager::OnCameraChangeDistance.Invoke(7);
    EventManager::ChangeSpeedOnRoads.Invoke(1.5f, false, 0.0f);
}
} // namespace

// The list is constant data: two function pointers per entry, nothing built at run time.
static_assert(sizeof(EventBinding<BoundListener>) == 2 * sizeof(void (*)()));

// The count of 3 is one subscription per list entry, and the log then shows that each event
// reaches its own method with its own arguments.
TEST_F(EventBusTest, ABindingListSubscribesEveryHandlerOnEnableAndTheSameListRemovesThemOnDisable) {
    SceneManager::SetBuildList(
        {{"Level", [](Scene& scene) { GameObject::New("x", scene)->AddComponent<BoundListener>(); }}});
    SceneManager::LoadScene(0);
    Engine::Step(1.0f / 60);
    ASSERT_EQ(EventManager::SubscriberCount(), 3u);
    RaiseTheBoundEvents();
    EXPECT_EQ(g_log, (Log{"start", "distance 7", "speed 1.500000"}));

    BoundListener* listener = FindObjectOfType<BoundListener>();
    ASSERT_NE(listener, nullptr);
    for (int round = 0; round < 3; ++round) { // toggling never doubles or strands a handler
        listener->SetEnabled(false);
        EXPECT_EQ(EventManager::SubscriberCount(), 0u);
        // The object is made inactive while the component is disabled, so enabling the component
        // alone must not subscribe. Only reactivating the object brings the count from 0 back to
        // 3.
        listener->gameObject()->SetActive(false);
        listener->SetEnabled(true);
        EXPECT_EQ(EventManager::SubscriberCount(), 0u) << "enabled on an inactive object hears nothing";
        listener->gameObject()->SetActive(true);
        EXPECT_EQ(EventManager::SubscriberCount(), 3u);
    }
    g_log.clear();
    RaiseTheBoundEvents();
    EXPECT_EQ(g_log, (Log{"start", "distance 7", "speed 1.500000"}));

    // The count is read after a step, so the check does not depend on whether Destroy acts at
    // once.
    Destroy(listener->gameObject());
    Engine::Step(1.0f / 60);
    EXPECT_EQ(EventManager::SubscriberCount(), 0u);
}
