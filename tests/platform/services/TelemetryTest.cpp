/*
 * Checks the telemetry record, a file holding one JSON object per line, by sending reports and
 * then reading the file back. Most reports go through the public services, which shows what each
 * call writes; the rotation and recovery tests call Telemetry::Record directly. ReadAll gives the
 * parsed lines of the current file, and the raw text is read where the exact spelling or the line
 * ends matter. The fixture's new directory makes each record start empty, so line counts can be
 * exact.
 */
#include "platform/services/Telemetry.h"

#include "platform/Engine.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalGameAnalytics.h"
#include "tests/platform/services/ServicesFixture.h"

#include <algorithm>
#include <fstream>
#include <limits>

namespace {
class TelemetryTest : public ServicesFixture {};
} // namespace

TEST_F(TelemetryTest, EveryReportIsOneAppendedJsonLineWithTimeServiceEventAndParameters) {
    AnalyticsService& a = Services::Analytics();
    a.LevelStarted(4);
    // The clock moves between the first and second report, so the first line has time 0 and the
    // second about 0.333, not the 0.5 asked for.
    Engine::Step(0.5f);
    a.CustomEvent(
        "LevelEndStackCount", 4,
        {{"StackCount", int64_t{37}}, {"type", std::string("Upgrade")}, {"ratio", 0.5}, {"won", true}});
    a.Transaction("money", 4, 100, 250, "JumpSkill");
    a.LevelCompleted(4);
    a.LevelFailed(5);
    a.OpenPrivacyView();
    Services::GameAnalytics().Initialize();

    auto lines = Telemetry::ReadAll();
    // One line for each of the seven calls above, in call order, which the indexes below rely on.
    ASSERT_EQ(lines.size(), 7u);
    for (auto& l : lines) {
        EXPECT_TRUE(l["time"].is_number());
        EXPECT_TRUE(l["parameters"].is_object());
    }
    EXPECT_EQ(lines[0]["service"], "analytics");
    EXPECT_EQ(lines[0]["event"], "level_started");
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping
    // and would split the macro's arguments at the commas inside them.
    EXPECT_EQ(lines[0]["parameters"], (nlohmann::json{{"level", 4}}));
    EXPECT_EQ(lines[0]["time"], 0.0);
    EXPECT_NEAR(lines[1]["time"].get<double>(), 1.0 / 3.0, 1e-6); // the game clock (frame time is capped)

    EXPECT_EQ(lines[1]["event"], "custom_event");
    EXPECT_EQ(lines[1]["parameters"]["name"], "LevelEndStackCount");
    EXPECT_EQ(lines[1]["parameters"]["level"], 4);
    // The caller's own parameters sit in a nested "values" object, so a parameter called "level"
    // or "name" could not collide with the event's own fields. Numbers, text and booleans keep
    // their JSON types.
    EXPECT_EQ(lines[1]["parameters"]["values"],
              (nlohmann::json{{"StackCount", 37}, {"type", "Upgrade"}, {"ratio", 0.5}, {"won", true}}));
    EXPECT_EQ(lines[2]["parameters"], (nlohmann::json{{"currency", "money"},
                                                      {"level", 4},
                                                      {"amount", 100},
                                                      {"balance", 250},
                                                      {"source", "JumpSkill"}}));
    EXPECT_EQ(lines[3]["event"], "level_completed");
    EXPECT_EQ(lines[4]["event"], "level_failed");
    EXPECT_EQ(lines[4]["parameters"]["level"], 5);
    EXPECT_EQ(lines[5]["event"], "privacy_view_opened");
    EXPECT_EQ(lines[6]["service"], "game-analytics");
    EXPECT_EQ(lines[6]["event"], "initialize");
}

TEST_F(TelemetryTest, TextThatIsNotUtf8DoesNotCostTheLine) {
    // The byte 0xff never occurs in UTF-8, and 0xc3 must be followed by a continuation byte, which
    // "(" is not. By default nlohmann::json throws when it serialises such text. Two lines are
    // expected below, so the malformed report must still be written and must not disturb the one
    // after it.
    Services::Analytics().CustomEvent("bad\xff name", 1, {{"v", std::string("\xc3(")}});
    Services::Analytics().LevelStarted(2);
    auto lines = Telemetry::ReadAll();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["event"], "level_started");
}

TEST_F(TelemetryTest, AnInstalledServiceReplacesTheLocalOneUntilItIsRemoved) {
    class Counting final : public AppEventService {
    public:
        int logged = 0;
        void LogAppEvent(const std::string&) override { ++logged; }
    } counting;
    Services::AppEvents().LogAppEvent("first"); // the local service writes a telemetry line
    // From here calls go to the counting object, so "second" raises its count and leaves no
    // telemetry line. That is why the record holds "first" and "third" only.
    Services::SetAppEvents(&counting);
    Services::AppEvents().LogAppEvent("second");
    // The object lives on this test's stack and is registered by address, so it must be removed
    // before the test returns. Passing null brings the local service back.
    Services::SetAppEvents(nullptr);
    Services::AppEvents().LogAppEvent("third");
    EXPECT_EQ(counting.logged, 1);
    auto lines = Telemetry::ReadAll();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["service"], "app-events");
    EXPECT_EQ(lines[0]["event"], "first");
    EXPECT_EQ(lines[1]["event"], "third");
}

TEST_F(TelemetryTest, FloatsAreWrittenInTheirShortestForm) {
    for (int i = 0; i < 3; ++i)
        Engine::Step(1.0f / 60);
    // A float widened to double would print its extra digits: 0.9f would come out as
    // 0.8999999761581421. The real double 0.1 is included to show that both types are printed in
    // their own shortest form.
    Services::Analytics().CustomEvent("floats", 1,
                                      {{"ratio", 0.9f},
                                       {"whole", 100.0f},
                                       {"largest", std::numeric_limits<float>::max()},
                                       {"tiny", std::numeric_limits<float>::denorm_min()},
                                       {"negative", -0.05f},
                                       {"double", 0.1},
                                       {"count", int64_t{7}}});
    // The line is read as raw text because parsing it would hide how the numbers were spelled.
    std::ifstream in(Telemetry::Path());
    std::string line;
    std::getline(in, line);
    // The trailing comma belongs to each pattern, so "0.9," cannot match a longer number such as
    // 0.90000004. The last pattern ends in a brace because "count" was passed last and the
    // parameters keep the caller's order.
    for (const char* expected : {"\"ratio\":0.9,", "\"whole\":100.0,", "\"largest\":3.4028235e+38,",
                                 "\"tiny\":1e-45,", "\"negative\":-0.05,", "\"double\":0.1,", "\"count\":7}"})
        EXPECT_NE(line.find(expected), std::string::npos) << expected << " in " << line;
    // Three frames of 1/60 s on the float clock.
    EXPECT_EQ(line.rfind("{\"time\":0.050000004,\"frame\":3,", 0), 0u) << line;
    auto lines = Telemetry::ReadAll();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["parameters"]["values"]["ratio"].get<float>(), 0.9f) << "reads back as the same float";
    // Writing 100.0 rather than 100 is what lets a reader still see a float here instead of an
    // integer.
    EXPECT_TRUE(lines[0]["parameters"]["values"]["whole"].is_number_float());
}

// A long session's record stays bounded: at the size limit the file becomes the one older file, the
// newest line starts the new file, and every line in both files is whole.
TEST_F(TelemetryTest, TheRecordRotatesToOneOlderFileAtItsSizeLimit) {
    const std::string filler(10'000, 'x');
    // The filler alone adds up to about three times the size limit, and every line is longer than
    // its filler. The record therefore rotates at least twice, and the second rotation has to
    // replace an older file that already exists.
    const int reports = static_cast<int>(Telemetry::MaxFileBytes / filler.size()) * 3;
    for (int i = 0; i < reports; ++i)
        Telemetry::Record("analytics", "bulk", {{"n", i}, {"filler", filler}});

    const std::filesystem::path current = Telemetry::Path();
    const std::filesystem::path older = Telemetry::OlderPath(current);
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_LE(std::filesystem::file_size(current), Telemetry::MaxFileBytes);
    EXPECT_LE(std::filesystem::file_size(older), Telemetry::MaxFileBytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir()), {}), 2); // no third file

    // Returns the report numbers of one file in file order. json::parse throws on a line that was
    // cut, so this also checks that each line is whole.
    auto numbers = [](const std::filesystem::path& file) {
        std::vector<int> found;
        std::ifstream in(file, std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            found.push_back(nlohmann::json::parse(line)["parameters"]["n"]);
        return found;
    };
    std::vector<int> kept = numbers(older);
    std::vector<int> newest = numbers(current);
    ASSERT_FALSE(kept.empty());
    ASSERT_FALSE(newest.empty());
    EXPECT_EQ(newest.back(), reports - 1);
    EXPECT_EQ(kept.back() + 1, newest.front()); // nothing lost at the last rotation
    // The numbers in the older file must rise by exactly one, so a lost, repeated or reordered
    // report shows up. Together with the check above, the run is unbroken from the first kept
    // report to the last one written.
    for (size_t i = 1; i < kept.size(); ++i)
        EXPECT_EQ(kept[i], kept[i - 1] + 1);
    // ReadAll covers the current file only; reports that were rotated out are not part of its
    // result.
    EXPECT_EQ(Telemetry::ReadAll().size(), newest.size());
}

// A run killed in the middle of a line leaves it short; the next report must not join it.
TEST_F(TelemetryTest, AShortLastLineLeftByAKillIsDroppedBeforeTheNextReport) {
    const std::string whole =
        R"({"time":0.0,"frame":0,"service":"analytics","event":"before","parameters":{}})";
    const std::string longTail(9000, 'y'); // longer than one read back
    // Both tails lack a closing newline, which is what marks them as unfinished. The first is cut
    // inside a key, and the second is long enough that the last newline is not found in one step
    // back from the end.
    for (const std::string& tail :
         {std::string(R"({"time":1.0,"fra)"), std::string("{\"x\":\"") + longTail}) {
        WriteFile(Telemetry::Path(), whole + "\n" + tail);
        Telemetry::Record("analytics", "after");
        std::ifstream in(Telemetry::Path(), std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        // Repair must cut exactly after the last newline: the finished line before it has to
        // survive byte for byte.
        ASSERT_EQ(text.substr(0, whole.size() + 1), whole + "\n");
        auto lines = Telemetry::ReadAll();
        ASSERT_EQ(lines.size(), 2u) << text;
        EXPECT_EQ(lines[1]["event"], "after");
        // One newline ends the old line and one ends the new report, so the dropped tail leaves no
        // blank line behind.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    }
    // With no newline anywhere the whole content counts as an unfinished line, so the file is
    // emptied and the new report becomes its only line.
    WriteFile(Telemetry::Path(), "no newline at all");
    Telemetry::Record("analytics", "after");
    ASSERT_EQ(Telemetry::ReadAll().size(), 1u);
}
