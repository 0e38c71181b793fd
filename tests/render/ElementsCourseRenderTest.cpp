// The elements course as the player sees it, a few seconds into the run: an enemy runner with its count,
// the hazard on the centre line and the money gate with its price are all in view, each in its own
// colours. Kept as a PNG artifact. Each element is checked by hiding it and seeing its colours go.
#include "RenderTestSupport.h"
#include "content/Content.h"
#include "content/CourseElements.h"
#include "core/PersistData.h"
#include "course/EnemyController.h"
#include "course/ObstacleController.h"
#include "course/SplineGateController.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/graphics/TextMesh.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/Services.h"
#include "player/PlayerController.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using rendertest::RenderTest;

namespace {

using Pixel = Bitmap::Pixel;

class ElementsCourseRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        _dir = std::filesystem::temp_directory_path() /
               ("shellstack-elements-render-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        Application::SetPersistentDataPath(_dir);
        PersistData::ResetInstance();
        Services::Reset();
        Random::InitState(7);
        _input.Install();
        RegisterContent();
        SceneManager::LoadScene(CourseElements::ElementsCourseScene);
        for (int i = 0; i < 20; ++i)
            Engine::Step(1.0f / 60.0f);
        _input.Tap(Vector2(Width * 0.5f, Height * 0.25f));
        // Straight down the centre line: the pickups are in, the enemy is a few units ahead.
        while (Time::GameTime() < 8.0f)
            Engine::Step(1.0f / 60.0f);
        // Nothing moves between the pictures from here on.
        Time::SetTimeScale(0.0f);
        _picture = Frame();
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        RenderTest::TearDown();
        PersistData::ResetInstance();
        Services::Reset();
        std::filesystem::remove_all(_dir);
    }

    struct Box {
        int x0, x1, y0, y1;
    };
    Box Around(const Vector3& world, int halfWidth, int halfHeight) {
        Vector3 s = renderer().lastView().WorldToScreenPoint(world, Width, Height);
        int cx = static_cast<int>(s.x), cy = Height - static_cast<int>(s.y);
        return {std::max(0, cx - halfWidth), std::min(Width, cx + halfWidth), std::max(0, cy - halfHeight),
                std::min(Height, cy + halfHeight)};
    }
    static int Count(const Bitmap& image, const Box& box, const std::function<bool(Pixel)>& colour) {
        int n = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x)
                n += colour(image.At(x, y)) ? 1 : 0;
        return n;
    }
    // Pixels of the colour in the box with the object shown, and with it hidden.
    std::pair<int, int> WithAndWithout(GameObject* object, const Box& box,
                                       const std::function<bool(Pixel)>& colour) {
        const int with = Count(_picture, box, colour);
        object->SetActive(false);
        const int without = Count(Frame(), box, colour);
        object->SetActive(true);
        return {with, without};
    }

    ScriptedInput _input;
    std::filesystem::path _dir;
    Bitmap _picture;
};

bool Red(Pixel p) {
    return p.r > 150 && p.g < 70 && p.b < 70;
}
bool LabelGreen(Pixel p) {
    return p.g > 150 && p.r < 110 && p.b < 90;
}
// The money gate's frame (not the orange of a jump pad further on).
bool Gold(Pixel p) {
    return p.r > 170 && p.g > 0.68f * p.r && p.b < 90;
}

} // namespace

TEST_F(ElementsCourseRenderTest, AnEnemyAHazardAndAGateReadAtAGlance) {
    std::string error;
    ASSERT_TRUE(_picture.WritePng(std::string(SHELLSTACK_ARTIFACT_DIR) + "/elements-course.png", error))
        << error;
    ASSERT_EQ(PlayerController::PlayerState, PlayerController::PlayerStates::Run);
    PlayerController* player = FindObjectOfType<PlayerController>();
    EnemyController* enemy = FindObjectOfType<EnemyController>();
    ASSERT_TRUE(player && enemy);
    ASSERT_FALSE(enemy->isDead()) << "the enemy is still ahead";
    ASSERT_GE(player->PlayerLevel, enemy->EnemyLevel) << "the runner can beat it: its count shows green";

    // The enemy's count above its pen, green.
    TextMesh* count = enemy->GetComponentInChildren<TextMesh>();
    ASSERT_EQ(count->text(), std::to_string(enemy->EnemyLevel));
    auto [enemyWith, enemyWithout] =
        WithAndWithout(count->gameObject(), Around(count->transform()->position(), 24, 24), LabelGreen);
    EXPECT_GE(enemyWith, 20);
    EXPECT_LT(enemyWithout, enemyWith / 4);

    // The standing hazard in the runner's way, red (the first standing one along the course).
    ObstacleController* hazard = nullptr;
    for (auto* o : FindObjectsOfType<ObstacleController>())
        if (o->_obstacleType == ObstacleController::ObstacleType::Stay && !o->_isBumper &&
            (!hazard || o->transform()->position().z < hazard->transform()->position().z))
            hazard = o;
    ASSERT_NE(hazard, nullptr);
    auto [hazardWith, hazardWithout] = WithAndWithout(
        hazard->gameObject(), Around(hazard->transform()->position() + Vector3(0, 0.55f, 0), 30, 20), Red);
    EXPECT_GE(hazardWith, 60);
    EXPECT_LT(hazardWithout, hazardWith / 4);

    // The gate: its gold frame and its price, green for a runner that can pay.
    SplineGateController* gate = FindObjectOfType<SplineGateController>();
    ASSERT_NE(gate, nullptr);
    auto [frameWith, frameWithout] =
        WithAndWithout(gate->transform()->parent()->gameObject(),
                       Around(gate->transform()->position() + Vector3(0, 1.6f, 0), 40, 40), Gold);
    EXPECT_GE(frameWith, 40);
    EXPECT_LT(frameWithout, frameWith / 4);
    TextMesh* price = gate->_costText.Get();
    auto [priceWith, priceWithout] =
        WithAndWithout(price->gameObject(), Around(price->transform()->position(), 30, 20), LabelGreen);
    EXPECT_GE(priceWith, 10);
    EXPECT_LT(priceWithout, priceWith / 4);
}
