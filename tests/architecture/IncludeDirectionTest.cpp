// The direction between the source folders, checked on every #include line under src/:
//   - platform/ is the runtime: it includes only platform/;
//   - render/ sits beside the game, above platform/: it includes platform/ and render/, never a game class;
//   - core/ is the bottom of the game. core/LevelManager, which spawns the runner's stack out of course
//     pieces, is the one place that reaches up (to the runner and the collectable piece);
//   - player/ includes core/ and, of skills/, only the plain skill records (no skill component);
//   - skills/ includes core/ and player/;
//   - course/, drawing/, finale/, ui/ and monetisation/ include core/, player/, skills/ and one another;
//   - content/ wires every game class together; app/ is the program and may include anything;
//   - nothing but render/ and app/ includes SDL, OpenGL or epoxy.
// A folder under src/ that is not listed here fails the check until it is given its place.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct FolderRule {
    // Folders (or single headers, "folder/File.h") this folder's files may include.
    std::vector<std::string> mayInclude;
    // Whether SDL, OpenGL and epoxy headers are allowed.
    bool mayUseWindowing = false;
};

const std::vector<std::string> UpperGame = {"course", "drawing", "finale", "ui", "monetisation"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::map<std::string, FolderRule> Rules() {
    std::vector<std::string> game = Join({"core", "player", "skills", "platform"}, UpperGame);
    std::map<std::string, FolderRule> rules;
    rules["platform"] = {{"platform"}};
    rules["render"] = {{"platform", "render"}, true};
    rules["core"] = {{"core", "platform"}};
    rules["player"] = {{"core", "player", "platform", "skills/SkillSettings.h", "skills/SkillState.h"}};
    rules["skills"] = {{"core", "player", "skills", "platform"}};
    for (const std::string& folder : UpperGame)
        rules[folder] = {game};
    rules["content"] = {Join(game, {"content"})};
    rules["app"] = {Join(game, {"content", "app", "render"}), true};
    return rules;
}

// The one documented exception to a folder's rule: file (without extension) -> headers it may add.
const std::map<std::string, std::vector<std::string>>& Exceptions() {
    static const std::map<std::string, std::vector<std::string>> exceptions = {
        {"core/LevelManager",
         {"player/PlayerController.h", "player/PlayerStackController.h", "course/Collectable.h"}},
    };
    return exceptions;
}

bool Allows(const std::vector<std::string>& list, const std::string& target,
            const std::string& targetFolder) {
    return std::find(list.begin(), list.end(), targetFolder) != list.end() ||
           std::find(list.begin(), list.end(), target) != list.end();
}

bool IsWindowingHeader(const std::string& header) {
    for (const char* prefix : {"SDL", "GL/", "GLES", "EGL/", "epoxy/", "KHR/"})
        if (header.rfind(prefix, 0) == 0) return true;
    return false;
}

std::string Describe(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& entry : list)
        out += (out.empty() ? "" : ", ") + entry + (entry.find('.') == std::string::npos ? "/" : "");
    return out;
}

// Every include under root (a src/ tree) that breaks the direction, one line each:
// "player/PlayerStackController.cpp:28: #include \"skills/SkillManager.h\" (player/ may include ...)".
std::vector<std::string> FindViolations(const fs::path& root) {
    const std::map<std::string, FolderRule> rules = Rules();
    std::set<std::string> sourceFolders;
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.is_directory()) sourceFolders.insert(entry.path().filename().string());

    std::vector<std::string> violations;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".inl"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());

    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    for (const fs::path& file : files) {
        const std::string relative = fs::relative(file, root).generic_string();
        const std::string folder = relative.substr(0, relative.find('/'));
        auto rule = rules.find(folder);
        if (rule == rules.end()) {
            violations.push_back(relative + ": the folder " + folder +
                                 "/ has no place in the include direction");
            continue;
        }
        std::string stem = relative.substr(0, relative.rfind('.'));
        auto exception = Exceptions().find(stem);

        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const bool quoted = match[1] == "\"";
            const std::string target = match[2];
            const std::string where = relative + ":" + std::to_string(number) + ": #include " +
                                      (quoted ? "\"" + target + "\"" : "<" + target + ">");
            if (IsWindowingHeader(target)) {
                if (!rule->second.mayUseWindowing)
                    violations.push_back(where + " (only render/ and app/ include SDL, OpenGL or epoxy)");
                continue;
            }
            if (!quoted) continue;
            const std::string targetFolder = target.substr(0, target.find('/'));
            if (target.find('/') == std::string::npos || !sourceFolders.count(targetFolder)) continue;
            if (Allows(rule->second.mayInclude, target, targetFolder)) continue;
            if (exception != Exceptions().end() && Allows(exception->second, target, "")) continue;
            violations.push_back(where + " (" + folder + "/ may include " +
                                 Describe(rule->second.mayInclude) + ")");
        }
    }
    return violations;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += "  " + line + "\n";
    return out;
}

TEST(IncludeDirection, EveryIncludeUnderSrcFollowsTheDirection) {
    const fs::path root = SHELLSTACK_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "player")) << root;
    std::vector<std::string> violations = FindViolations(root);
    EXPECT_TRUE(violations.empty()) << "includes against the folders' direction:\n" << Lines(violations);
}

// The check itself, on a tiny tree written for the test: each kind of break is reported with its file,
// line and include, and the allowed ones are not.
class IncludeDirectionCheck : public ::testing::Test {
protected:
    void SetUp() override {
        _root = fs::temp_directory_path() /
                ("shellstack-includes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_root);
        for (const char* folder :
             {"platform", "render", "core", "player", "skills", "course", "content", "app"})
            fs::create_directories(_root / folder);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(_root, ec);
    }
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(_root / relative) << text;
    }
    fs::path _root;
};

TEST_F(IncludeDirectionCheck, ReportsEachBreakWithItsFileLineAndInclude) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected; // empty: allowed
    };
    const Case cases[] = {
        {"player/A.cpp", "#include \"core/X.h\"\n#include \"course/Coin.h\"\n",
         "player/A.cpp:2: #include \"course/Coin.h\""},
        {"player/B.cpp", "// the light records are fine\n#include \"skills/SkillState.h\"\n", ""},
        {"player/C.cpp", "#include <vector>\n\n  #  include \"skills/SkillManager.h\"\n",
         "player/C.cpp:3: #include \"skills/SkillManager.h\""},
        {"core/D.cpp", "#include \"player/PlayerController.h\"\n",
         "core/D.cpp:1: #include \"player/PlayerController.h\""},
        {"core/LevelManager.cpp",
         "#include \"player/PlayerController.h\"\n#include \"course/Collectable.h\"\n", ""},
        {"core/LevelManager.h", "#include \"course/Coin.h\"\n",
         "core/LevelManager.h:1: #include \"course/Coin.h\""},
        {"skills/E.cpp", "#include \"player/PlayerController.h\"\n#include \"course/Gate.h\"\n",
         "skills/E.cpp:2: #include \"course/Gate.h\""},
        {"course/F.cpp", "#include \"player/P.h\"\n#include \"skills/S.h\"\n#include <SDL2/SDL.h>\n",
         "course/F.cpp:3: #include <SDL2/SDL.h>"},
        {"course/G.cpp", "#include \"render/GlRenderer.h\"\n",
         "course/G.cpp:1: #include \"render/GlRenderer.h\""},
        {"platform/H.cpp", "#include \"core/EventManager.h\"\n",
         "platform/H.cpp:1: #include \"core/EventManager.h\""},
        {"platform/I.cpp", "#include <epoxy/gl.h>\n", "platform/I.cpp:1: #include <epoxy/gl.h>"},
        {"render/J.cpp", "#include <epoxy/gl.h>\n#include \"player/P.h\"\n",
         "render/J.cpp:2: #include \"player/P.h\""},
        {"content/K.cpp", "#include \"course/Coin.h\"\n#include <GL/gl.h>\n",
         "content/K.cpp:2: #include <GL/gl.h>"},
        {"app/L.cpp", "#include \"render/Window.h\"\n#include <SDL.h>\n#include \"content/Content.h\"\n", ""},
    };
    for (const Case& c : cases)
        Write(c.file, c.text);
    std::vector<std::string> violations = FindViolations(_root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        size_t reported = 0;
        for (const std::string& v : violations)
            if (v.rfind(std::string(c.file) + ":", 0) == 0) {
                ++reported;
                EXPECT_EQ(v.rfind(c.expected, 0), 0u) << v;
            }
        EXPECT_EQ(reported, std::string(c.expected).empty() ? 0u : 1u) << Lines(violations);
    }
}

TEST_F(IncludeDirectionCheck, AFolderWithoutARuleFails) {
    fs::create_directories(_root / "audio");
    Write("audio/Mixer.cpp", "#include \"platform/Time.h\"\n");
    std::vector<std::string> violations = FindViolations(_root);
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_NE(violations[0].find("audio/"), std::string::npos);
}

} // namespace
