// The runner's looks: colours, trails, side particles, the choice of the next gift skin, the gift skin
// shown from the record, and the knife pen tip going out and coming back.
#include "platform/Mathf.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/ParticleSystemRenderer.h"
#include "platform/graphics/TrailRenderer.h"
#include "platform/resources/Resources.h"
#include "player/PlayerVfxController.h"
#include "player/RunnerWorld.h"

#include <set>
#include <vector>

namespace {

// The next-gift test checks this against the children of the skin holder. Valid indices run from 0
// to 4, and 5 itself serves as the first index without a skin.
constexpr int Skins = 5;

// The helpers look everything up through runner() on each call, so they work once BuildWorld has
// run and follow the new runner when a loop builds another world.
class PlayerVfxTest : public RunnerWorld {
protected:
    PlayerVfxController* vfx() const { return runner()->GetComponent<PlayerVfxController>(); }
    TrailRenderer* mainTrail() const { return vfx()->_trailRenderer.Get(); }
    TrailRenderer* penTrail() const { return vfx()->_penTrail.Get(); }
    GameObject* defaultTip() const { return vfx()->_defaultPenTip.Get(); }
    Transform* giftTip(int i) const { return vfx()->_skinHolder->GetChild(i); }
    Transform* knife() const { return vfx()->_knifePenTip.Get(); }
    // Passing true also searches inactive objects, which is needed because gift tips and the knife
    // start hidden and the default tip is hidden while another one is shown.
    static SkinnedMeshRenderer* SkinOf(const GameObject* go) {
        return go->GetComponentInChildren<SkinnedMeshRenderer>(true);
    }
    ParticleSystemRenderer* penSparks() const {
        return penTrail()->GetComponentInChildren<ParticleSystemRenderer>(true);
    }
    // Skin i is paired with the i-th material that the load returns, so the checks depend on that
    // order. at() throws on a short list instead of reading past its end.
    static std::shared_ptr<Material> TipMaterial(int i) {
        return Resources::LoadAll<Material>("PenTipMats").at(static_cast<size_t>(i));
    }
};

// ---- colours and trails ----

TEST_F(PlayerVfxTest, TheRunnerColourTintsThePenTrailItsSparksAndThePenTipAtOnce) {
    BuildWorld();
    Step();
    // Taken before the tint, so this pointer still reaches the original material after the
    // renderer has been given a copy.
    std::shared_ptr<Material> sharedTip = SkinOf(defaultTip())->sharedMaterial();
    Color sharedColour = sharedTip->color();
    const Color colour(0.2f, 0.7f, 0.3f, 1.0f);
    vfx()->ChangeTrailColor(colour);
    EXPECT_EQ(penTrail()->startColor(), colour);
    EXPECT_EQ(penTrail()->endColor(), colour);
    EXPECT_EQ(penSparks()->sharedMaterial()->color(), colour);
    EXPECT_EQ(SkinOf(defaultTip())->sharedMaterial()->color(), colour);
    // The runner's own copies are tinted, not the materials it was built with.
    EXPECT_EQ(sharedTip->color(), sharedColour);
}

TEST_F(PlayerVfxTest, TheMainTrailIsSwitchedOffAndOn) {
    BuildWorld();
    Step();
    // Without this, the check after switching off could pass on a trail that was not emitting in
    // the first place.
    ASSERT_TRUE(mainTrail()->emitting());
    vfx()->DisableTrail(false);
    EXPECT_FALSE(mainTrail()->emitting());
    vfx()->DisableTrail(true);
    EXPECT_TRUE(mainTrail()->emitting());
}

TEST_F(PlayerVfxTest, TheSideParticlesShowAtPlusMinusXWhileTheMainTrailRests) {
    BuildWorld();
    Step();
    ParticleSystem* left = vfx()->_leftRoofParticle.Get();
    ParticleSystem* right = vfx()->_rightRoofParticle.Get();
    // The old y and z are kept to show that the call moves x alone: 2.25 puts the left side at
    // -2.25 and the right side at 2.25.
    Vector3 leftBefore = left->transform()->localPosition();
    Vector3 rightBefore = right->transform()->localPosition();
    ASSERT_FALSE(left->gameObject()->activeSelf());

    vfx()->SetParticlePositions(2.25f);
    EXPECT_EQ(left->transform()->localPosition(), Vector3(-2.25f, leftBefore.y, leftBefore.z));
    EXPECT_EQ(right->transform()->localPosition(), Vector3(2.25f, rightBefore.y, rightBefore.z));
    EXPECT_TRUE(left->gameObject()->activeSelf());
    EXPECT_TRUE(right->gameObject()->activeSelf());
    EXPECT_FALSE(mainTrail()->emitting());

    vfx()->EndRoof();
    EXPECT_FALSE(left->gameObject()->activeSelf());
    EXPECT_FALSE(right->gameObject()->activeSelf());
    EXPECT_TRUE(mainTrail()->emitting());
}

// ---- next gift ----

TEST_F(PlayerVfxTest, TheNextGiftIsTheNextSkinNotYetEquippedWrappingToTheLowest) {
    struct Case {
        int index;
        std::set<int> equipped;
        int next;
    };
    // The search starts one above the index. From 1 with 2 and 3 equipped it reaches 4; from 4
    // with just 2 free it finds nothing higher and wraps to 2; from 0 with 1 to 4 equipped it
    // comes back to 0. With all five equipped the result is 5, an index no skin has.
    const Case cases[] = {
        {1, {2, 3}, 4}, {4, {0, 1, 3, 4}, 2}, {1, {0, 1, 2, 3, 4}, 5}, {1, {}, 2},
        {4, {}, 0},     {3, {4}, 0},          {0, {1, 2, 3, 4}, 0},    {-1, {0}, 1},
    };
    BuildWorld();
    Step();
    ASSERT_EQ(vfx()->_skinHolder->childCount(), Skins);
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index) + ", " + std::to_string(c.equipped.size()) +
                     " equipped");
        // One world serves all cases, so every flag is written, zeros included; otherwise skins
        // equipped by an earlier case would carry over.
        for (int j = 0; j < Skins; ++j)
            PlayerPrefs::SetInt("GiftSkin" + std::to_string(j) + "Equip", c.equipped.count(j) ? 1 : 0);
        data().GiftSkinIndex = c.index;
        // The handler runs inside Invoke, so the new index can be read without stepping a frame.
        EventManager::OnGiftFillCompleted.Invoke();
        EXPECT_EQ(data().GiftSkinIndex, c.next);
    }
}

TEST_F(PlayerVfxTest, TheNextGiftIsChosenOnlyWhileTheRunnerIsEnabled) {
    BuildWorld();
    Step();
    data().GiftSkinIndex = 0;
    vfx()->SetEnabled(false);
    EventManager::OnGiftFillCompleted.Invoke();
    EXPECT_EQ(data().GiftSkinIndex, 0);
    vfx()->SetEnabled(true);
    // One raise must move the index by one. A handler subscribed twice after re-enabling would
    // take it from 0 to 2.
    EventManager::OnGiftFillCompleted.Invoke();
    EXPECT_EQ(data().GiftSkinIndex, 1);
}

// ---- the pen tip shown ----

TEST_F(PlayerVfxTest, WithoutASkinTheDefaultPenTipStaysAndIsShaped) {
    BuildWorld();
    Step();
    EXPECT_TRUE(defaultTip()->activeSelf());
    for (int i = 0; i < Skins; ++i)
        EXPECT_FALSE(giftTip(i)->gameObject()->activeSelf());
    // The looks controller and the stack each keep their own pen tip. They must agree, or the
    // stack would shape a tip that is not on show.
    EXPECT_EQ(vfx()->currentPenTip(), defaultTip());
    EXPECT_EQ(PenTip(), SkinOf(defaultTip()));
}

TEST_F(PlayerVfxTest, AnEquippedGiftSkinIsShownWithItsMaterialAndShapedByTheStack) {
    for (int skin : {0, 2, 4}) {
        SCOPED_TRACE("skin " + std::to_string(skin));
        // The record is filled before BuildWorld because the runner takes its skin from it while
        // starting up.
        data().IsSkinEquipt = true;
        data().CurrentGiftSkinIndex = skin;
        BuildWorld();
        Step();
        GameObject* tip = giftTip(skin)->gameObject();
        std::shared_ptr<Material> material = TipMaterial(skin);

        EXPECT_FALSE(defaultTip()->activeSelf());
        for (int i = 0; i < Skins; ++i)
            EXPECT_EQ(giftTip(i)->gameObject()->activeSelf(), i == skin);
        EXPECT_EQ(vfx()->currentPenTip(), tip);
        // Compares pointers, so the pen body must hold the very material from the resources, not a
        // tinted copy.
        EXPECT_EQ(vfx()->_defaultMesh->sharedMaterial(), material);
        EXPECT_EQ(mainTrail()->startColor(), material->color());
        EXPECT_EQ(runner()->GetComponentInChildren<ParticleSystemRenderer>(true)->sharedMaterial(), material);
        EXPECT_EQ(PenTip(), SkinOf(tip));

        // The stack reshapes the gift tip (ten shells), not the hidden default one.
        float defaultScale = defaultTip()->transform()->localScale().y;
        // Ten shells give a thickness of 16 - 7 * 10 / 100 = 15.3, and the outermost, child 9, a
        // growth of 9 * 15.3 / 10 = 13.77. The gift tip takes both values.
        FillStack(10);
        EXPECT_NEAR(tip->transform()->localScale().y, 1.178f, 2e-3f);
        EXPECT_NEAR(SkinOf(tip)->GetBlendShapeWeight(0), 15.3f, 1e-3f);
        EXPECT_NEAR(SkinOf(tip)->GetBlendShapeWeight(1), 13.77f, 2e-3f);
        EXPECT_FLOAT_EQ(defaultTip()->transform()->localScale().y, defaultScale);

        // Tinting the gift tip leaves the pen body, which shares its material, as it was.
        vfx()->ChangeTrailColor(Color(0.1f, 0.2f, 0.3f, 1.0f));
        EXPECT_EQ(SkinOf(tip)->sharedMaterial()->color(), Color(0.1f, 0.2f, 0.3f, 1.0f));
        EXPECT_EQ(vfx()->_defaultMesh->sharedMaterial()->color(), material->color());
        Engine::Reset();
    }
}

TEST_F(PlayerVfxTest, ASkinIndexOutsideTheSkinsKeepsTheDefaultPenTip) {
    // One past the last skin, further past it, and below zero. The equipped flag stays true, so
    // the index alone must lead to the default tip.
    for (int skin : {Skins, 7, -1}) {
        SCOPED_TRACE("skin " + std::to_string(skin));
        data().IsSkinEquipt = true;
        data().CurrentGiftSkinIndex = skin;
        BuildWorld();
        Step();
        EXPECT_TRUE(defaultTip()->activeSelf());
        EXPECT_EQ(vfx()->currentPenTip(), defaultTip());
        EXPECT_EQ(PenTip(), SkinOf(defaultTip()));
        Engine::Reset();
    }
}

// ---- the knife ----

TEST_F(PlayerVfxTest, TheKnifeTakesThePenTipsShapeDropsWithABounceAndTurns) {
    BuildWorld();
    Step();
    GameObject* pen = defaultTip();
    // Scale 2, thickness 12 and growth 40 all differ from the empty stack's 0.81, 9 and 0, so the
    // knife can match them later only by copying this tip.
    pen->transform()->SetLocalScale(Vector3(1.0f, 2.0f, 1.0f));
    SkinOf(pen)->SetBlendShapeWeight(0, 12.0f);
    SkinOf(pen)->SetBlendShapeWeight(1, 40.0f);
    SkinnedMeshRenderer* knifeSkin = SkinOf(knife()->gameObject());

    std::vector<bool> calls;
    vfx()->UseKnife([&calls](bool landed) { calls.push_back(landed); });

    // The pen tip lifts for 0.4 s.
    StepSeconds(0.2f);
    EXPECT_GT(pen->transform()->localPosition().y, 0.1f);
    EXPECT_FALSE(knife()->gameObject()->activeSelf());
    // StepSeconds rounds up to whole frames: 12 + 14 frames make 0.433 s, just past the end of the
    // lift.
    StepSeconds(0.22f);
    EXPECT_NEAR(pen->transform()->localPosition().y, 0.739f, 1e-4f);
    EXPECT_FALSE(pen->activeSelf());
    EXPECT_TRUE(knife()->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(knife()->localScale().y, 2.0f);
    EXPECT_EQ(penTrail()->startColor(), Color::Black());
    EXPECT_EQ(PenTip(), knifeSkin);

    // The weights grow together from 0 to the pen tip's over 0.35 s.
    StepSeconds(0.15f);
    float w0 = knifeSkin->GetBlendShapeWeight(0), w1 = knifeSkin->GetBlendShapeWeight(1);
    EXPECT_GT(w0, 0.5f);
    EXPECT_LT(w0, 12.0f);
    // Both weights share one progress value, so their ratio stays 40 / 12 at any moment of the
    // growth.
    EXPECT_NEAR(w1 / w0, 40.0f / 12.0f, 1e-3f);
    StepSeconds(0.25f);
    EXPECT_NEAR(knifeSkin->GetBlendShapeWeight(0), 12.0f, 1e-3f);
    EXPECT_NEAR(knifeSkin->GetBlendShapeWeight(1), 40.0f, 1e-3f);

    // Meanwhile it falls to 0 and bounces; it lands 1 s after it appeared.
    float lowest = knife()->localPosition().y;
    bool bounced = false;
    // The loop ends on the frame of the callback. The limit of 40 frames turns a callback that
    // never comes into a failed check below instead of an endless loop.
    for (int frame = 0; frame < 40 && calls.empty(); ++frame) {
        float before = knife()->localPosition().y;
        Step();
        float now = knife()->localPosition().y;
        EXPECT_LE(now, 0.739f);
        lowest = std::min(lowest, now);
        // The small margin keeps rounding noise from counting as a bounce.
        if (now > before + 1e-4f) bounced = true;
    }
    EXPECT_TRUE(bounced);
    EXPECT_LT(lowest, 0.05f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0]);
    EXPECT_NEAR(knife()->localPosition().y, 0.0f, 1e-4f);
    EXPECT_LT(Mathf::Angle(knife()->localRotation(), Mathf::Euler(0.0f, -90.0f, 0.0f)), 0.01f);
    // Another second passes to show that the landing is reported once.
    Step(60);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(PlayerVfxTest, TheKnifeLandsAfterOnePointFourSeconds) {
    BuildWorld();
    Step();
    int calls = 0;
    vfx()->UseKnife([&calls](bool) { ++calls; });
    // The 0.4 s lift and the 1 s drop add up to 1.4 s, so the two checks, at 1.35 s and 1.45 s,
    // close in on the landing from both sides.
    StepSeconds(1.35f);
    EXPECT_EQ(calls, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(PlayerVfxTest, PuttingTheKnifeAwayShrinksItAndDropsThePenTipBack) {
    BuildWorld();
    Step();
    GameObject* pen = defaultTip();
    // No callback is given, so the landing has to work with nobody to tell.
    vfx()->UseKnife(nullptr);
    // Longer than the 1.4 s landing, so the knife is at rest before it is put away.
    StepSeconds(1.5f);
    ASSERT_TRUE(knife()->gameObject()->activeSelf());

    vfx()->CloseKnife();
    // The stack gets its old tip back at once, before a frame has run and while the knife is still
    // visible.
    EXPECT_EQ(PenTip(), SkinOf(pen));
    StepSeconds(0.1f);
    EXPECT_TRUE(knife()->gameObject()->activeSelf());
    EXPECT_GT(knife()->localPosition().y, 0.1f);
    // Up in 0.2 s, then the pen tip returns and drops to 0 in 0.2 s more.
    StepSeconds(0.12f);
    EXPECT_FALSE(knife()->gameObject()->activeSelf());
    EXPECT_TRUE(pen->activeSelf());
    StepSeconds(0.22f);
    EXPECT_NEAR(pen->transform()->localPosition().y, 0.0f, 1e-4f);
    StepSeconds(0.4f);
    // The knife was hidden earlier, yet its scale must still end at exactly zero.
    EXPECT_EQ(knife()->localScale(), Vec3::zero);
}

} // namespace
