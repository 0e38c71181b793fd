/*
 * Checks that haptic pulses played through SdlRumble reach a game controller with the right motor
 * strengths. VirtualPad attaches a pad to SDL whose rumble callback, RecordRumble, appends what it
 * receives to g_felt, and the tests compare that list with HapticsBackend::RumbleFor. The list is
 * shared, so each test clears it before playing anything.
 */
#include "render/SdlRumble.h"

#include "platform/Engine.h"
#include "platform/haptics/Haptics.h"

#include <SDL2/SDL.h>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {
// Motor strengths as SDL passes them, from 0 to 65535.
struct Felt {
    Uint16 low, high;
};
std::vector<Felt> g_felt;

// Returning 0 tells SDL that the rumble succeeded.
int RecordRumble(void*, Uint16 low, Uint16 high) {
    if (low || high) g_felt.push_back({low, high}); // SDL sends a zero rumble when a pulse runs out
    return 0;
}

// SDL's own virtual game controller with a rumble motor: a real device as far as SDL is concerned.
class VirtualPad {
public:
    // The controller subsystem has to be running before a virtual pad can be attached. A negative
    // index means SDL refused it, which attached() reports.
    VirtualPad() {
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Shellstack test pad";
        desc.Rumble = RecordRumble;
        _index = SDL_JoystickAttachVirtualEx(&desc);
    }
    ~VirtualPad() {
        if (_index >= 0) SDL_JoystickDetachVirtual(_index);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    bool attached() const { return _index >= 0; }
    // Forgetting the index keeps the destructor from detaching a second time.
    void Detach() {
        if (_index >= 0) SDL_JoystickDetachVirtual(_index);
        _index = -1;
    }

private:
    int _index = -1;
};

// Scales 0..1 to SDL's 16-bit range, rounding to nearest: 0.5 gives 32767.5 and so 32768.
Uint16 Strength(float v) {
    return static_cast<Uint16>(std::lround(v * 65535.0f));
}
} // namespace

TEST(SdlRumble, WithoutAControllerPulsesAreNotFelt) {
    g_felt.clear();
    SdlRumble rumble;
    rumble.Play(Haptics::Kind::HeavyImpact);
    EXPECT_FALSE(rumble.hasController());
    EXPECT_EQ(rumble.rumblesSent(), 0);
}

TEST(SdlRumble, EachPulseKindRumblesWithTheHouseStrengths) {
    g_felt.clear();
    SdlRumble rumble;
    // Attached after the rumble was created, so the controller must be found later than
    // construction.
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    const Haptics::Kind kinds[] = {Haptics::Kind::LightImpact, Haptics::Kind::MediumImpact,
                                   Haptics::Kind::HeavyImpact, Haptics::Kind::SoftImpact,
                                   Haptics::Kind::Failure};
    for (Haptics::Kind kind : kinds) {
        size_t before = g_felt.size();
        rumble.Play(kind);
        // Exactly one new entry per pulse; a kind with both strengths zero would fail here, since
        // RecordRumble skips it.
        ASSERT_EQ(g_felt.size(), before + 1) << Haptics::KindName(kind);
        HapticsBackend::Rumble want = HapticsBackend::RumbleFor(kind);
        EXPECT_EQ(g_felt.back().low, Strength(want.lowFrequency)) << Haptics::KindName(kind);
        EXPECT_EQ(g_felt.back().high, Strength(want.highFrequency)) << Haptics::KindName(kind);
    }
    EXPECT_EQ(rumble.rumblesSent(), 5);
}

TEST(SdlRumble, PicksUpAControllerPluggedInLaterAndLetsGoOfAnUnpluggedOne) {
    g_felt.clear();
    SdlRumble rumble;
    EXPECT_FALSE(rumble.hasController());
    {
        VirtualPad pad;
        ASSERT_TRUE(pad.attached()) << SDL_GetError();
        EXPECT_TRUE(rumble.hasController());
        // Unplugged while the rumble still exists, which must notice the loss by itself.
        pad.Detach();
        EXPECT_FALSE(rumble.hasController());
    }
    rumble.Play(Haptics::Kind::MediumImpact);
    EXPECT_TRUE(g_felt.empty());
}

// The runtime's haptics switch decides; the backend only plays what reaches it.
TEST(SdlRumble, HapticsPulsesReachTheControllerOnlyWhileHapticsAreOn) {
    Engine::Reset();
    g_felt.clear();
    SdlRumble rumble;
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    Haptics::SetBackend(&rumble);
    Haptics::Play(Haptics::Kind::LightImpact);
    Haptics::SetEnabled(false);
    Haptics::Play(Haptics::Kind::HeavyImpact);
    // The backend is a local object, so it is unregistered before it goes out of scope. The switch
    // is static too and is turned back on for later tests.
    Haptics::SetBackend(nullptr);
    Haptics::SetEnabled(true);
    // Only the light pulse arrived; the heavy one was played while haptics were off.
    ASSERT_EQ(g_felt.size(), 1u);
    EXPECT_EQ(g_felt[0].high, Strength(HapticsBackend::RumbleFor(Haptics::Kind::LightImpact).highFrequency));
    Engine::Reset();
}
