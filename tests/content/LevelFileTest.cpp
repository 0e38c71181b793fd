// The level files: every shipped level passes its checks, and a broken file is refused whole with a
// message that names the file, the element and the field.
#include "content/LevelFile.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Each level must load without a refusal and then keep to limits narrower than the format's own.
// The refusal message in the cases below allows a length from 60 to 2000, while the levels here
// must lie between 250 and 450.
TEST(LevelFileTest, EveryShippedLevelPassesItsChecks) {
    // Zero lets level 1 pass the comparison with the level before it.
    float previousLength = 0.0f;
    for (int n = 1; n <= 21; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        std::string error;
        std::optional<LevelDescription> level = LevelFile::Load(n, error);
        // Ends the test with the loader's own message when a level is refused, since the checks
        // below read through the optional.
        ASSERT_TRUE(level.has_value()) << error;
        // The number inside the file must agree with the number it was asked for by, which catches
        // a file copied to a new level without being edited.
        EXPECT_EQ(level->level, n);
        EXPECT_FALSE(level->groups.empty());
        EXPECT_FALSE(level->elements.empty());
        EXPECT_GE(level->length, 250.0f);
        EXPECT_LE(level->length, 450.0f);
        // Two neighbouring levels may be equally long, but none of the first ten may be shorter
        // than the one before. From level 11 on only the common limits apply.
        if (n <= 10) {
            EXPECT_GE(level->length, previousLength) << "the first ten levels grow longer";
        }
        previousLength = level->length;
    }
}

// Each broken text must give no level at all and exactly the expected message, and a second list
// of near misses must be accepted. Together the two lists pin each spacing rule from both sides,
// so a rule made stricter or looser shows up in one of them.
TEST(LevelFileTest, ABrokenFileIsRefusedWithAPreciseMessage) {
    // A small valid level the cases break one field at a time.
    auto level = [](const std::string& elements, const std::string& extra = "") {
        // The elements text is spliced in between the list's brackets, so it may hold one element,
        // several or none. The extra text follows the closing bracket and must bring its own
        // leading comma, as the sky case does. The group at z 20 is in every text built this way,
        // which is why a bridge from 15 to 25 collides with groups[0].
        return R"({"level": 7, "length": 300, "groups": [{"x": 0, "z": 20, "count": 3}], "elements": [)" +
               elements + "]" + extra + "}";
    };
    struct Case {
        const char* name;
        std::string text;
        // Compared in full, so changing the wording of a message means changing it here as well.
        std::string message;
    };
    // Most positions follow from the base length of 300, where elements must end by 295: a bridge
    // at 290 with length 20 would reach 310. The steep hill needs 8 * 4 = 32 units of length and
    // has 20. An ordinary overlap names the later element first, but the hill rule names the
    // element standing on the hill first, whichever is listed first. Fields are judged by kind, so
    // Height is unknown on a Bump though a Hill requires it. The deep nesting is balanced, so
    // depth is the reason for its refusal and not broken syntax.
    const Case cases[] = {
        {"not JSON", "{\"level\": 7,", "level_07.json: not valid JSON"},
        {"missing field", R"({"length": 300})", "level_07.json: level is missing"},
        {"wrong type", level(R"({"kind": "Enemy", "x": 1, "z": 60, "EnemyLevel": "ten"})"),
         "level_07.json: elements[0] (Enemy): EnemyLevel must be a whole number >= 0, found \"ten\""},
        {"negative enemy", level(R"({"kind": "Enemy", "x": 1, "z": 60, "EnemyLevel": -3})"),
         "level_07.json: elements[0] (Enemy): EnemyLevel must be a whole number >= 0, found -3"},
        {"missing element field", level(R"({"kind": "Gate", "z": 60})"),
         "level_07.json: elements[0] (Gate): Cost is missing"},
        {"unknown kind", level(R"({"kind": "Trampoline", "z": 60})"),
         "level_07.json: elements[0]: kind must be one of Enemy, Obstacle, Bump, Divider, RotatingPlatform, "
         "Gate, JumpPad, Swing, Bridge, SpeedRoad, Hill, found \"Trampoline\""},
        {"unknown field", level(R"({"kind": "Bump", "z": 60, "Height": 2})"),
         "level_07.json: elements[0] (Bump): unknown field \"Height\""},
        {"off the road", level(R"({"kind": "Obstacle", "x": 4, "z": 60})"),
         "level_07.json: elements[0] (Obstacle): x must lie on the road, from -2.75 to 2.75, found 4"},
        {"past the finish wall", level(R"({"kind": "Bridge", "z": 290, "Length": 20})"),
         "level_07.json: elements[0] (Bridge): the element must lie on the road between z 5 and 295 (the "
         "finish "
         "wall stands at the level's length)"},
        {"overlapping elements",
         level(
             R"({"kind": "Obstacle", "x": 1, "z": 60}, {"kind": "Enemy", "x": 0.5, "z": 61, "EnemyLevel": 3})"),
         "level_07.json: elements[1] (Enemy) overlaps elements[0] (Obstacle)"},
        {"overlapping spans",
         level(R"({"kind": "Swing", "z": 60}, {"kind": "SpeedRoad", "z": 80, "Length": 10})"),
         "level_07.json: elements[1] (SpeedRoad) overlaps elements[0] (Swing)"},
        {"a group under a bridge", level(R"({"kind": "Bridge", "z": 15, "Length": 10})"),
         "level_07.json: elements[0] (Bridge) overlaps groups[0]"},
        {"bad enum", level(R"({"kind": "Gate", "z": 60, "Cost": 5, "GateType": "Free"})"),
         "level_07.json: elements[0] (Gate): GateType must be one of Bonus, Booster, Challange, Money, found "
         "\"Free\""},
        {"bad colour", level("", R"(, "sky": [1, 2, 3])"),
         "level_07.json: sky must be three numbers from 0 to 1 [r, g, b], found [1,2,3]"},
        {"too deep", std::string(40, '[') + std::string(40, ']'),
         "level_07.json: nested deeper than the level format goes"},
        {"wrong type at the top", R"({"level": 7, "length": "long"})",
         "level_07.json: length must be a number from 60 to 2000, found \"long\""},
        {"elements not a list", R"({"level": 7, "length": 300, "elements": {}})",
         "level_07.json: elements must be a list, found {}"},
        {"an element not an object", level("3"), "level_07.json: elements[0]: must be an object, found 3"},
        {"no kind", level(R"({"z": 60})"), "level_07.json: elements[0]: kind is missing"},
        {"kind not a name", level(R"({"kind": 3, "z": 60})"),
         "level_07.json: elements[0]: kind must be one of Enemy, Obstacle, Bump, Divider, RotatingPlatform, "
         "Gate, JumpPad, Swing, Bridge, SpeedRoad, Hill, found 3"},
        {"a group off the road", R"({"level": 7, "length": 300, "groups": [{"x": -3.5, "z": 20}]})",
         "level_07.json: groups[0]: x must be a number from -2.75 to 2.75, found -3.5"},
        {"a coin row into the finish wall",
         R"({"level": 7, "length": 300, "coins": [{"z": 290, "count": 5}]})",
         "level_07.json: coins[0]: the row runs into the finish wall"},
        {"an element under a swing",
         level(R"({"kind": "Swing", "z": 60}, {"kind": "Obstacle", "x": 2, "z": 75})"),
         "level_07.json: elements[1] (Obstacle) overlaps elements[0] (Swing)"},
        // Hills: a smooth rise and fall that carries only pickups.
        {"a hill without its length", level(R"({"kind": "Hill", "z": 60, "Height": 2})"),
         "level_07.json: elements[0] (Hill): Length is missing"},
        {"a hill without its height", level(R"({"kind": "Hill", "z": 60, "Length": 40})"),
         "level_07.json: elements[0] (Hill): Height is missing"},
        {"a dip", level(R"({"kind": "Hill", "z": 60, "Length": 40, "Height": -2})"),
         "level_07.json: elements[0] (Hill): Height must be a number from 0.5 to 4, found -2"},
        {"a flat hill", level(R"({"kind": "Hill", "z": 60, "Length": 40, "Height": 0})"),
         "level_07.json: elements[0] (Hill): Height must be a number from 0.5 to 4, found 0"},
        {"a hill too long", level(R"({"kind": "Hill", "z": 60, "Length": 150, "Height": 2})"),
         "level_07.json: elements[0] (Hill): Length must be a number from 10 to 120, found 150"},
        {"a hill too steep", level(R"({"kind": "Hill", "z": 60, "Length": 20, "Height": 4})"),
         "level_07.json: elements[0] (Hill): Length must be at least 8 times Height (32 for Height 4), found "
         "20"},
        {"a hill into the finish wall", level(R"({"kind": "Hill", "z": 270, "Length": 40, "Height": 2})"),
         "level_07.json: elements[0] (Hill): the element must lie on the road between z 5 and 295 (the "
         "finish "
         "wall stands at the level's length)"},
        {"a hill across a bridge",
         level(
             R"({"kind": "Hill", "z": 60, "Length": 40, "Height": 2}, {"kind": "Bridge", "z": 95, "Length": 10})"),
         "level_07.json: elements[1] (Bridge) overlaps elements[0] (Hill)"},
        {"an enemy on a hill",
         level(
             R"({"kind": "Hill", "z": 60, "Length": 40, "Height": 2}, {"kind": "Enemy", "z": 80, "EnemyLevel": 3})"),
         "level_07.json: elements[1] (Enemy) stands on elements[0] (Hill): only groups and coins may stand "
         "on a "
         "hill"},
        {"an obstacle at a hill's foot, listed first",
         level(
             R"({"kind": "Obstacle", "x": 2, "z": 101}, {"kind": "Hill", "z": 60, "Length": 40, "Height": 2})"),
         "level_07.json: elements[0] (Obstacle) stands on elements[1] (Hill): only groups and coins may "
         "stand on "
         "a hill"},
        {"an enemy walking onto a hill",
         level(
             R"({"kind": "Hill", "z": 60, "Length": 40, "Height": 2}, {"kind": "Enemy", "z": 50, "EnemyLevel": 3, "WalksPath": true})"),
         "level_07.json: elements[1] (Enemy) stands on elements[0] (Hill): only groups and coins may stand "
         "on a "
         "hill"},
        {"a jump landing on a hill",
         level(R"({"kind": "Hill", "z": 60, "Length": 40, "Height": 2}, {"kind": "JumpPad", "z": 52})"),
         "level_07.json: elements[1] (JumpPad) stands on elements[0] (Hill): only groups and coins may stand "
         "on a "
         "hill"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure, which would otherwise show only the shared lines
        // below.
        SCOPED_TRACE(c.name);
        std::string error;
        // The name passed here is only a label for the messages; the text comes from the case and
        // not from a file of that name.
        EXPECT_FALSE(LevelFile::Parse("level_07.json", c.text, error).has_value());
        // Equality also proves that only one problem is reported: the text holding nothing but a
        // length has no groups either, yet the message speaks of the missing level alone.
        EXPECT_EQ(error, c.message);
    }
    // Just clear of each other: accepted.
    const std::string accepted[] = {
        level(R"({"kind": "Bump", "x": -2, "z": 60})"),
        level(R"({"kind": "Obstacle", "x": 1, "z": 60}, {"kind": "Obstacle", "x": 1, "z": 62.5})"),
        level(R"({"kind": "Obstacle", "x": -0.9, "z": 60}, {"kind": "Obstacle", "x": 0.9, "z": 60})"),
        level(R"({"kind": "Swing", "z": 60}, {"kind": "SpeedRoad", "z": 88, "Length": 10})"),
        // Pickups on a hill, elements just clear of its feet, spans end to end with it, two hills in a row.
        level(R"({"kind": "Hill", "z": 15, "Length": 30, "Height": 3})",
              R"(, "coins": [{"z": 25, "count": 6}])"),
        level(R"({"kind": "Hill", "z": 60, "Length": 40, "Height": 2}, {"kind": "Obstacle", "z": 57.5},
                 {"kind": "Enemy", "z": 102.5, "EnemyLevel": 3}, {"kind": "JumpPad", "z": 50.4})"),
        level(
            R"({"kind": "Hill", "z": 60, "Length": 40, "Height": 2}, {"kind": "SpeedRoad", "z": 100, "Length": 20},
                 {"kind": "Hill", "z": 120, "Length": 32, "Height": 4})"),
    };
    // These sit just on the allowed side of the cases above. A hill from 60 to 100 refuses an
    // obstacle at 101 but takes an enemy at 102.5, and a jump pad at 52 is refused where one at
    // 50.4 passes. After a swing at 60, a speed road at 80 overlaps and one at 88 does not. The
    // last text puts a speed road from 100 to 120 exactly between two hills, and its second hill
    // is 32 long for a height of 4, the shortest that the slope rule allows.
    for (const std::string& text : accepted) {
        std::string error;
        // A refusal prints the text together with the parser's reason, since these cases carry no
        // names.
        EXPECT_TRUE(LevelFile::Parse("level_07.json", text, error)) << text << "\n" << error;
    }
}

} // namespace
