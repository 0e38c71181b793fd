/*
 * Exercises the small helpers the game shares: short number texts, delayed actions, setters for
 * one axis, a limited turn towards a target and the lookup of a scene's single instance. The delay
 * tests start a routine on an owner object and then step the engine by hand at 60 frames a second,
 * so a delay of 2 s is 120 frames and nothing waits on the real clock. The engine is reset around
 * each test, while the locale test also changes state of the whole process and puts that back
 * itself.
 */
#include "core/Brevlon.h"

#include "core/MonoSingleton.h"
#include "core/NumberLocale.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Transform.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <locale>
#include <string>

using BrevlonStudio::Brevlon;

namespace {
class UtilityTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    static void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            Engine::Step(1.0f / 60);
    }
};

// Adds nothing of its own; it gives the delay tests a component whose object can be switched off
// or destroyed under a running routine.
class Owner : public Behaviour {};

// The delayed lambdas hold a reference to it, so it has to outlive the frames in which they may
// run.
struct Ticket {
    int runs = 0;
};
} // namespace

TEST_F(UtilityTest, AbbreviateNumberFormatsWholeNumbersBelowAThousandAndOneDecimalWithASuffixAbove) {
    struct Case {
        float number;
        const char* text;
    };
    // 2.5 and 1250 are exact halves in binary (1250 / 1000 = 1.25), so they tell the rounding
    // rules apart: printf-style rounding to even would give 2 and 1.2K. The suffix is chosen
    // before rounding, which is why 999.6 becomes 1000 without a K. A small negative number that
    // rounds to zero loses its sign.
    const Case cases[] = {
        {0.0f, "0"},
        {999.0f, "999"},
        {999.4f, "999"},
        {999.6f, "1000"}, // rounded, no suffix
        {2.5f, "3"},      // halves away from zero
        {-0.4f, "0"},
        {1000.0f, "1.0K"},
        {1500.0f, "1.5K"},
        {1250.0f, "1.3K"},
        {-1500.0f, "-1.5K"},    // thresholds compare the size
        {999999.0f, "1000.0K"}, // rounding after the division, no carry into M
        {2500000.0f, "2.5M"},
        {12345678.0f, "12.3M"},
        {1e9f, "1.0B"},
        {std::nextafter(1e12f, 0.0f), "1000.0B"}, // the float just below the T threshold
        {1e12f, "1.0T"},
        {-2e12f, "-2.0T"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Brevlon::AbbrevationUtility::AbbreviateNumber(c.number), c.text) << c.number;
}

namespace {
// Changes only the decimal point and inherits the rest of the standard number format. The locale
// it is installed in owns it and deletes it.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};
} // namespace

TEST_F(UtilityTest, AbbreviateNumberUsesTheUsersDecimalSeparatorAndNeverTheGlobalLocale) {
    struct Case {
        const char* separator;
        bool commaGlobalLocale; // a library that switched the program's global locale
        const char* thousands;
        const char* whole;
    };
    const Case cases[] = {
        {".", false, "1.5K", "12"}, {",", false, "1,5K", "12"},           {".", true, "1.5K", "12"},
        {",", true, "1,5K", "12"},  {"\u066B", false, "1\u066B5K", "12"}, // a separator beyond ASCII
                                                                          // (Arabic), as UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.separator) + (c.commaGlobalLocale ? " with a comma global locale" : ""));
        NumberLocale::SetDecimalSeparator(c.separator);
        // Setting the global locale returns the one in force before, which is kept for putting
        // back.
        std::locale previous = c.commaGlobalLocale
                                   ? std::locale::global(std::locale(std::locale(), new CommaDecimal))
                                   : std::locale();
        std::string k = Brevlon::AbbrevationUtility::AbbreviateNumber(1500.0f);
        std::string whole = Brevlon::AbbrevationUtility::AbbreviateNumber(12.0f);
        // Restored before the checks, so that a failing one is not reported under the comma locale
        // and no later test inherits it.
        if (c.commaGlobalLocale) std::locale::global(previous);
        EXPECT_EQ(k, c.thousands);
        EXPECT_EQ(whole, c.whole);
    }
    NumberLocale::SetDecimalSeparator("");
}

TEST_F(UtilityTest, ADelayedActionWaitsOnGameTimeAndStandsStillWhileTheTimeScaleIsZero) {
    SceneManager::CreateScene("Test");
    auto* owner = GameObject::New("Owner")->AddComponent<Owner>();
    Ticket ticket;
    owner->StartRoutine(Brevlon::WaitAndAction(2.0f, [&ticket] { ticket.runs++; }));

    Step(30);                 // 0.5 s
    Time::SetTimeScale(0.0f); // a pop-up opens
    Step(600);                // ten real seconds pass
    EXPECT_EQ(ticket.runs, 0);
    Time::SetTimeScale(1.0f);
    Step(85); // 0.1 s of the delay still to go
    EXPECT_EQ(ticket.runs, 0);
    // 30 + 85 + 10 = 125 frames of game time, about 2.08 s. Stopping at 115 and then at 125 leaves
    // five frames either side of the 120 due, so rounding in the summed time does not matter.
    Step(10);
    EXPECT_EQ(ticket.runs, 1);
    Step(200);
    EXPECT_EQ(ticket.runs, 1);
}

TEST_F(UtilityTest, AZeroDelayRunsOnTheNextFrameAndAnEmptyActionIsSkipped) {
    SceneManager::CreateScene("Test");
    auto* owner = GameObject::New("Owner")->AddComponent<Owner>();
    Ticket ticket;
    owner->StartRoutine(Brevlon::WaitAndAction(0.0f, [&ticket] { ticket.runs++; }));
    owner->StartRoutine(Brevlon::WaitAndAction(0.0f, nullptr));
    // Even with no delay the action must not run inside StartRoutine itself; it waits for the next
    // frame.
    EXPECT_EQ(ticket.runs, 0);
    Step(1);
    EXPECT_EQ(ticket.runs, 1);
}

TEST_F(UtilityTest, ADelayedActionNeverRunsAfterItsOwnerIsDeactivatedOrDestroyed) {
    SceneManager::CreateScene("Test");
    auto* deactivated = GameObject::New("A")->AddComponent<Owner>();
    auto* destroyed = GameObject::New("B")->AddComponent<Owner>();
    Ticket a, b;
    deactivated->StartRoutine(Brevlon::WaitAndAction(0.5f, [&a] { a.runs++; }));
    destroyed->StartRoutine(Brevlon::WaitAndAction(0.5f, [&b] { b.runs++; }));
    // Ten frames are 0.17 s of the 0.5 s delay, so both actions are still pending when their
    // owners go.
    Step(10);
    deactivated->gameObject()->SetActive(false);
    Destroy(destroyed->gameObject());
    Step(60);
    // Switching the object on again must not resume the routine: the 60 frames that follow would
    // be more than enough for the remaining 20.
    deactivated->gameObject()->SetActive(true);
    Step(60);
    EXPECT_EQ(a.runs, 0);
    EXPECT_EQ(b.runs, 0);
}

TEST_F(UtilityTest, CoordinateSettersChangeOneAxisOfTheWorldOrLocalPosition) {
    SceneManager::CreateScene("Test");
    auto* parent = GameObject::New("Parent");
    // Offset and scale make world and local values differ: local (1, 2, 3) becomes world (12, 24,
    // 36). Setting world x to -7 therefore needs a local x of (-7 - 10) / 2 = -8.5.
    parent->transform()->SetPosition({10.0f, 20.0f, 30.0f});
    parent->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    auto* child = GameObject::New("Child", parent->transform());
    const Vector3 local{1.0f, 2.0f, 3.0f};

    using Setter = void (*)(Transform*, float, Brevlon::Space);
    const Setter setters[] = {&Brevlon::SetX_Pos, &Brevlon::SetY_Pos, &Brevlon::SetZ_Pos};
    for (int axis = 0; axis < 3; ++axis) {
        // Put back for each axis and each space, since the setter before has moved the child.
        child->transform()->SetLocalPosition(local);
        const Vector3 world = child->transform()->position();
        setters[axis](child->transform(), -7.0f, Brevlon::Space::World);
        Vector3 expectedWorld = world;
        expectedWorld[axis] = -7.0f;
        const Vector3 gotWorld = child->transform()->position();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(gotWorld[i], expectedWorld[i], 1e-4f) << "world axis " << axis;

        child->transform()->SetLocalPosition(local);
        setters[axis](child->transform(), -7.0f, Brevlon::Space::Self);
        Vector3 expectedLocal = local;
        expectedLocal[axis] = -7.0f;
        const Vector3 gotLocal = child->transform()->localPosition();
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(gotLocal[i], expectedLocal[i]) << "local axis " << axis;
    }
    // World is the default space.
    child->transform()->SetLocalPosition(local);
    // Called by name because a default argument is not available through the function pointers
    // used above.
    Brevlon::SetY_Pos(child->transform(), 0.5f);
    EXPECT_NEAR(child->transform()->position().y, 0.5f, 1e-4f);
}

TEST_F(UtilityTest, LookAtSmoothlyTurnsByAtMostTheGivenDegreesTowardsTheTarget) {
    SceneManager::CreateScene("Test");
    auto* self = GameObject::New("Self")->transform();
    auto* target = GameObject::New("Target")->transform();
    target->SetPosition({5.0f, 0.0f, 0.0f}); // 90 degrees to the right of forward
    const Quaternion goal = Mathf::LookRotation(Vec3::right);

    // The third argument is the most one call may turn: 30 of the 90 degrees are done and 60
    // remain. The next call allows 100 but has to stop at those 60.
    Brevlon::LookAtSmoothly(self, target, 30.0f);
    EXPECT_NEAR(Mathf::Angle(self->rotation(), QuaternionIdentity()), 30.0f, 0.05f);
    EXPECT_NEAR(Mathf::Angle(self->rotation(), goal), 60.0f, 0.05f);
    Brevlon::LookAtSmoothly(self, target, 100.0f); // never overshoots
    EXPECT_NEAR(Mathf::Angle(self->rotation(), goal), 0.0f, 0.05f);
}

namespace {
class SceneSingleton : public MonoSingleton<SceneSingleton> {};
} // namespace

TEST_F(UtilityTest, InstanceIsEmptyWithoutAnObjectAndFindsOneAddedLaterAndAFreshOneAfterAReload) {
    // Index 0 holds the singleton and index 1 does not. The empty scene is loaded first, so that
    // the lookup fails once before an object exists.
    SceneManager::SetBuildList(
        {{"Level", [](Scene& scene) { GameObject::New("S", scene)->AddComponent<SceneSingleton>(); }},
         {"Empty", [](Scene&) {}}});
    SceneManager::LoadScene(1);
    Step(1);
    EXPECT_EQ(SceneSingleton::Instance(), nullptr);
    auto* added = GameObject::New("Late")->AddComponent<SceneSingleton>();
    // The failed lookup before must not have been remembered as the answer.
    EXPECT_EQ(SceneSingleton::Instance(), added);

    SceneManager::LoadScene(0);
    Step(1);
    SceneSingleton* first = SceneSingleton::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->scene()->buildIndex(), 0);
    EXPECT_EQ(SceneSingleton::Instance(), first);

    SceneManager::LoadScene(0);
    Step(1);
    SceneSingleton* second = SceneSingleton::Instance();
    ASSERT_NE(second, nullptr);
    // The old pointer is not compared with the new one, as a new object may get the freed address.
    // Being active and being the one the scene search finds shows that it is the live instance.
    EXPECT_TRUE(second->isActiveAndEnabled());
    EXPECT_EQ(FindObjectOfType<SceneSingleton>(), second);
}
