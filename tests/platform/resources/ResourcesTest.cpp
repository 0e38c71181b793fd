/*
 * Registers small test items in named resource folders and checks how they come back: by folder,
 * by name, by path and by type. Items are held through shared pointers, and a folder may mix
 * types. The folders are global state, so the fixture clears them before and after each test.
 * Refusals and failed lookups are observed by capturing the debug log.
 */
#include "platform/resources/Resources.h"

#include "platform/Debug.h"
#include "platform/Engine.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
struct Swatch {
    std::string colour;
};
struct Skill {
    int level = 0;
};

std::vector<std::string> Colours(const std::vector<std::shared_ptr<Swatch>>& items) {
    std::vector<std::string> out;
    for (const auto& i : items)
        out.push_back(i->colour);
    return out;
}

class ResourcesTest : public ::testing::Test {
protected:
    // Engine::Reset leaves the folders in place, so they have to be cleared explicitly or one
    // test's items would show up in the next.
    void SetUp() override { Resources::Clear(); }
    void TearDown() override { Resources::Clear(); }
};

std::shared_ptr<Swatch> Make(std::string colour) {
    return std::make_shared<Swatch>(Swatch{std::move(colour)});
}
} // namespace

// "Zed" before "Alpha" shows that names aren't sorted. LoadAll leaves out items of another type,
// while Names lists all four whatever their type.
TEST_F(ResourcesTest, LoadAllKeepsRegistrationOrderAndFiltersByType) {
    Resources::Register<Swatch>("StackColors", {{"Zed", Make("red")}, {"Alpha", Make("green")}});
    Resources::Register<Skill>("StackColors", "Odd one", std::make_shared<Skill>());
    Resources::Register<Swatch>("StackColors", "Middle", Make("blue"));
    EXPECT_EQ(Colours(Resources::LoadAll<Swatch>("StackColors")),
              (std::vector<std::string>{"red", "green", "blue"}));
    EXPECT_EQ(Resources::LoadAll<Skill>("StackColors").size(), 1u);
    EXPECT_EQ(Resources::Names("StackColors"),
              (std::vector<std::string>{"Zed", "Alpha", "Odd one", "Middle"}));
}

TEST_F(ResourcesTest, ItemsAreSharedNotCopied) {
    auto skill = std::make_shared<Skill>();
    Resources::Register<Skill>("Skills", "Power", skill);
    // Changes the item through the loaded pointer; the level read through the original pointer
    // must follow.
    Resources::LoadAll<Skill>("Skills")[0]->level = 3;
    EXPECT_EQ(skill->level, 3);
    EXPECT_EQ(Resources::Load<Skill>("Skills", "Power"), skill);
}

TEST_F(ResourcesTest, RegisteringAgainReplacesInPlace) {
    Resources::Register<Swatch>("Whites", {{"A", Make("a1")}, {"B", Make("b1")}});
    // A and B keep their places and take the new values, and C is appended, so three items remain
    // and not five.
    Resources::Register<Swatch>("Whites", {{"A", Make("a2")}, {"B", Make("b2")}, {"C", Make("c2")}});
    EXPECT_EQ(Colours(Resources::LoadAll<Swatch>("Whites")), (std::vector<std::string>{"a2", "b2", "c2"}));
}

TEST_F(ResourcesTest, LoadByNameOrPath) {
    Resources::Register<Swatch>("UI/Gifts", "Pen 1", Make("gold"));
    struct Case {
        std::string folder, name;
        bool found;
    };
    // The last case shows that a folder is matched by its whole path: "Gifts" doesn't find
    // "UI/Gifts".
    const std::vector<Case> byName = {
        {"UI/Gifts", "Pen 1", true}, {"UI/Gifts", "Pen 2", false}, {"Gifts", "Pen 1", false}};
    for (const Case& c : byName) {
        Debug::Capture capture;
        auto item = Resources::Load<Swatch>(c.folder, c.name);
        EXPECT_EQ(item != nullptr, c.found) << c.folder << " " << c.name;
        EXPECT_EQ(capture.Count(Debug::Level::Warning), c.found ? 0u : 1u) << c.folder << " " << c.name;
    }
    // The folder itself contains a slash, so in the one-argument form the item's name is the part
    // after the last one.
    ASSERT_NE(Resources::Load<Swatch>("UI/Gifts/Pen 1"), nullptr);
    EXPECT_EQ(Resources::Load<Swatch>("UI/Gifts/Pen 1")->colour, "gold");
    Debug::Capture quiet;
    EXPECT_EQ(Resources::Load<Skill>("UI/Gifts/Pen 1"), nullptr) << "right name, wrong type";
}

TEST_F(ResourcesTest, UnknownFolderIsEmptyWithAWarning) {
    Debug::Capture capture;
    EXPECT_TRUE(Resources::LoadAll<Swatch>("PenTipMats").empty());
    EXPECT_TRUE(capture.Contains(Debug::Level::Warning, "PenTipMats"));
    EXPECT_FALSE(Resources::HasFolder("PenTipMats"));
    // A folder registered empty exists and is quietly empty.
    Resources::Register<Swatch>("GiftSkinUIs", std::vector<Resources::Named<Swatch>>{});
    // The lookups above logged a warning, which would otherwise be counted against the empty
    // folder.
    capture.Clear();
    EXPECT_TRUE(Resources::LoadAll<Swatch>("GiftSkinUIs").empty());
    EXPECT_EQ(capture.Count(Debug::Level::Warning), 0u);
}

TEST_F(ResourcesTest, EmptyItemsAndNamelessFoldersAreRefused) {
    Debug::Capture capture;
    Resources::Register<Swatch>("Gifts", "Nothing", nullptr);
    Resources::Register<Swatch>("", "Lost", Make("x"));
    // One error for the null item and one for the empty folder name.
    EXPECT_EQ(capture.Count(Debug::Level::Error), 2u);
    EXPECT_FALSE(Resources::HasFolder(""));
    EXPECT_TRUE(Resources::Names("Gifts").empty());
}

TEST_F(ResourcesTest, EngineResetKeepsFoldersAndClearEmptiesThem) {
    Resources::Register<Swatch>("StackColors", "Red", Make("red"));
    Engine::Reset();
    EXPECT_EQ(Resources::LoadAll<Swatch>("StackColors").size(), 1u);
    Resources::Clear();
    EXPECT_FALSE(Resources::HasFolder("StackColors"));
}
