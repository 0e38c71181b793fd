#pragma once
// The level files (content/levels/level_01.json … level_21.json, schema in content/levels/README.md): parsed
// and checked whole before anything is built, so a faulty file never leaves a half-built level. Errors name
// the file, the element and the field: "level_07.json: elements[12] (Enemy): EnemyLevel must be a whole
// number >= 0, found \"ten\"".
#include "content/CourseElements.h"
#include "platform/Math.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LevelDescription {
    struct Group {
        float x = 0.0f, z = 0.0f;
        int count = 3;
    };
    // count coins in a row along z, two units apart.
    struct CoinRow {
        float x = 0.0f, z = 0.0f;
        int count = 4;
    };
    struct Element {
        std::string kind;
        Vector3 position{0.0f};
        CourseElements::ElementSettings settings;
        // The stretch of road the element takes: [zStart, zEnd].
        float zStart = 0.0f, zEnd = 0.0f;
        bool spansRoad = false;
    };

    int level = 1;
    // The finish wall's z; the road runs from -10 to it.
    float length = 250.0f;
    Color road{0.36f, 0.38f, 0.45f, 1.0f};
    Color sky{0.55f, 0.78f, 0.96f, 1.0f};
    std::vector<Group> groups;
    std::vector<CoinRow> coins;
    std::vector<Element> elements;
};

namespace LevelFile {

// The level's file, content/levels/level_<two digits>.json ("level_07.json" for 7).
std::filesystem::path PathOf(int levelNumber);
// Parses and checks a level file's text; fileName only labels the errors.
std::optional<LevelDescription> Parse(std::string_view fileName, std::string_view text, std::string& error);
// Reads and parses the level's file.
std::optional<LevelDescription> Load(int levelNumber, std::string& error);
// Adds the whole course to the scene being built: managers, runner, road, pickups, elements, finish wall,
// record sign, camera rig and light. (In LevelFileBuilder.cpp: the reading above links without the game's
// builders.)
void Build(const LevelDescription& level);

} // namespace LevelFile
