// Recorded runs: the file reads back exactly what was written, a broken or cut-short file is refused with
// a message naming the line, and a level recorded in the tree replays to its pinned digest.
#include "app/ReplayFile.h"
#include "app/ReplayRun.h"
#include "support/GameProcess.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace {

// Level 3 (a bridge, side-to-side hazards, the upgrade panel) played by the good bot from a save at
// level 3, seed 5, the ad network filling: `shellstack --headless --autoplay --levels 1 --seed 5
// --data-dir DIR --record tests/app/data/level_03.replay` with DIR holding {"CurrentLevel":3,...}.
// When a change is MEANT to alter the simulation, record the level again with that command, check the
// new run is the intended one, and pin the digest its recording prints.
constexpr const char* PinnedDigest = "0x3733b119af05a42c";
// The path is built from the source directory compiled into the test, so the recording is found
// whatever directory the test runs from. The ".." steps from that directory up to the one holding
// tests.
const std::string RecordedLevel = std::string(SHELLSTACK_SOURCE_DIR) + "/../tests/app/data/level_03.replay";

// Digests are compared as text, so a failed check prints the value in the same form as
// PinnedDigest and it can be copied across.
std::string Hex(uint64_t digest) {
    return OutcomeDigest::Hex(digest);
}

// Fields get values that a careless writer or parser would change: the extremes of a range, floats
// with no short decimal form, and bytes that look like the format itself.
TEST(ReplayFileTest, AWrittenRecordingReadsBackBitForBit) {
    ReplayFile file;
    // This is the largest 64-bit unsigned value, 2^64 - 1. Reading it through a signed integer or
    // a double would not give it back.
    file.seed = 18446744073709551615ull;
    file.platform = "iphone";
    file.ads = "alternate";
    file.adSkip = true;
    file.bot = "careless";
    file.levels = 4;
    // 1/30 has no exact binary or short decimal form, so rounding it in the text would show up in
    // the memcmp below.
    file.step = 1.0f / 30.0f;
    // The explicit length of 20 keeps the bytes after the embedded NUL; without it the string
    // would stop after the 11 bytes of JSON. The content also holds a non-ASCII byte and a line
    // break followed by "end 3", which is what the closing line of a 3-frame recording looks like,
    // and the name contains a space.
    file.files["Persist Brevlon"] = std::string("{\"Money\":1}\0\xff\n end 3", 20);
    file.files["prefs.sqlite"] = "";
    file.remoteConfig = "{\"Player_Speed\": 9}";
    // Three frames allow events on frames 0 to 2, so the key event below sits on the last
    // permitted frame.
    file.frames = 3;
    ReplayFile::Event touch;
    touch.frame = 0;
    touch.touch.fingerId = 2;
    touch.touch.phase = Touch::Phase::Canceled;
    touch.touch.position = Vector2(0.1f, 1e-30f);
    ReplayFile::Event key;
    key.frame = 2;
    key.isKey = true;
    key.key = KeyCode::Escape;
    key.keyDown = true;
    // Events must be listed in frame order, because the parser refuses a frame lower than the one
    // before it.
    file.events = {touch, key};

    std::string error;
    std::optional<ReplayFile> back = ReplayFile::Parse("run.replay", file.Write(), error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->seed, file.seed);
    EXPECT_EQ(back->platform, "iphone");
    EXPECT_EQ(back->ads, "alternate");
    EXPECT_TRUE(back->adSkip);
    EXPECT_EQ(back->bot, "careless");
    EXPECT_EQ(back->levels, 4);
    // The bytes are compared because a replay depends on the exact step; a nearly equal float is
    // not enough.
    EXPECT_EQ(std::memcmp(&back->step, &file.step, sizeof file.step), 0);
    EXPECT_EQ(back->files, file.files);
    EXPECT_EQ(back->remoteConfig, file.remoteConfig);
    EXPECT_EQ(back->frames, 3);
    ASSERT_EQ(back->events.size(), 2u);
    const Touch& t = back->events[0].touch;
    EXPECT_EQ(t.fingerId, 2);
    EXPECT_EQ(t.phase, Touch::Phase::Canceled);
    EXPECT_EQ(std::memcmp(&t.position, &touch.touch.position, sizeof t.position), 0) << "bit for bit";
    EXPECT_TRUE(back->events[1].isKey);
    EXPECT_EQ(back->events[1].key, KeyCode::Escape);
    EXPECT_TRUE(back->events[1].keyDown);
    EXPECT_EQ(back->events[1].frame, 2);
}

TEST(ReplayFileTest, ABrokenFileIsRefusedWithAPreciseMessage) {
    const std::string head = "shellstack-replay 1\nseed 1\nstep 0x1.111112p-6\nframes 10\n";
    struct Case {
        const char* name;
        std::string text;
        // The start of the expected error, not necessarily all of it: the "bad key" entry stops
        // before the upper limit.
        std::string message;
    };
    // Texts that contain NUL bytes need an explicit length, as in "binary". Its literal is split
    // after \x7f because the E of ELF is a hex digit and would be read as part of the escape.
    const Case cases[] = {
        {"empty", "", "r.replay: empty, not a replay file"},
        {"not a replay", "{\"levels\": []}\n",
         "r.replay: line 1: not a replay file (it must start with \"shellstack-replay 1\")"},
        {"binary",
         std::string("\x7f"
                     "ELF\x02\x01\0\0",
                     8) +
             "\n",
         "r.replay: line 1: not a replay file"},
        {"a later version", "shellstack-replay 2\n", "r.replay: line 1: replay version 2 is not one"},
        {"cut short", head + "t 3 0 b 10 10\n",
         "r.replay: the file ends before its \"end\" line: it is truncated"},
        {"cut mid-line", head + "t 3 0 b 10", "r.replay: line 5: the line is cut short (no line end)"},
        {"end does not match", head + "end 9\n", "r.replay: line 5: \"end 9\" does not match \"frames 10\""},
        {"after the end", head + "end 10\nt 1 0 b 1 1\n",
         "r.replay: line 6: nothing may follow the \"end\" line"},
        {"missing seed", "shellstack-replay 1\nstep 0x1p-6\nframes 1\nend 1\n",
         "r.replay: the \"seed\" line is missing"},
        {"seed twice", "shellstack-replay 1\nseed 1\nseed 2\n", "r.replay: line 3: \"seed\" is given twice"},
        {"bad seed", "shellstack-replay 1\nseed -4\n",
         "r.replay: line 2: the seed must be a whole number from 0 to 18446744073709551615, found \"-4\""},
        {"unknown record", "shellstack-replay 1\nspeed 3\n", "r.replay: line 2: unknown record \"speed\""},
        {"zero step", "shellstack-replay 1\nstep 0x0p+0\n",
         "r.replay: line 2: the step must be more than 0 and at most 1 second"},
        {"input before frames", "shellstack-replay 1\nseed 1\nt 0 0 b 1 1\n",
         "r.replay: line 3: input before the \"frames\" line"},
        {"frame past the end", head + "t 10 0 b 1 1\n",
         "r.replay: line 5: the frame must be a whole number from 0 to 9, found \"10\""},
        {"frames going back", head + "t 4 0 b 1 1\nt 3 0 e 1 1\n",
         "r.replay: line 6: frame 3 comes after frame 4"},
        {"bad phase", head + "t 4 0 x 1 1\n",
         "r.replay: line 5: the phase must be b, m, s, e or c, found \"x\""},
        {"too few fields", head + "t 4 0 b 1\n", "r.replay: line 5: expected \"t FRAME FINGER PHASE X Y\""},
        {"not a number", head + "t 4 0 b nan 1\n",
         "r.replay: line 5: x must be a finite number, found \"nan\""},
        {"bad key", head + "k 4 d 999\n", "r.replay: line 5: the key code must be a whole number from 1 to"},
        {"bad base64", "shellstack-replay 1\nfile save ab$=\n",
         "r.replay: line 2: the file's bytes are not valid base64"},
        {"a path for a file name", "shellstack-replay 1\nfile ..%2Fescape AAAA\n",
         "r.replay: line 2: a file name must be a plain name inside the data directory"},
        {"header after input", head + "t 1 0 b 1 1\nseed 4\n",
         "r.replay: line 6: \"seed\" after the input began"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ReplayFile::Parse("r.replay", c.text, error).has_value());
        // rfind with position 0 can match only at the very start, so this is a prefix test; any
        // other outcome gives npos.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

// The level kept in the tree, played again: the outcome is a property of the code and the recording.
class RecordedLevelTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameProcess(); }
    void TearDown() override { ResetGameProcess(); }

    // Loads and plays the recording. Failures are reported with EXPECT, since ASSERT cannot be
    // used in a function that returns a value, and callers must check the optional before using
    // it.
    std::optional<ReplayOutcome> Play(const std::string& report = "") {
        std::string error;
        std::optional<ReplayFile> file = ReplayFile::Load(RecordedLevel, error);
        EXPECT_TRUE(file.has_value()) << error;
        if (!file) return std::nullopt;
        std::optional<ReplayOutcome> outcome = PlayRecording(*file, report, error);
        EXPECT_TRUE(outcome.has_value()) << error;
        return outcome;
    }
};

TEST_F(RecordedLevelTest, TheRecordedLevelReplaysToThePinnedDigest) {
    // The process id keeps test processes running at the same time from sharing one report file.
    const std::string report = (std::filesystem::temp_directory_path() /
                                ("shellstack-replay-report-" + std::to_string(::getpid()) + ".json"))
                                   .string();
    std::optional<ReplayOutcome> outcome = Play(report);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(Hex(outcome->digest), PinnedDigest)
        << "the simulation changed (" << outcome->frames << " frames). If the change is meant, record the "
        << "level again and re-pin PinnedDigest.";
    // The watching bot saw the level played to its win, from the recording's starting save.
    std::ifstream in(report);
    // With exceptions turned off, a missing or malformed report yields a discarded value, which
    // the is_object check then rejects.
    nlohmann::json levels = nlohmann::json::parse(in, nullptr, false);
    // Removed before the assertions, so a failing one does not leave the report behind.
    std::filesystem::remove(report);
    ASSERT_TRUE(levels.is_object());
    ASSERT_EQ(levels["levels"].size(), 1u);
    EXPECT_EQ(levels["levels"][0]["level"], 3);
    EXPECT_EQ(levels["levels"][0]["result"], "win");
}

// This check does not use the pinned digest, so it still holds after an intended simulation
// change. It fails when state left by the first run affects the second.
TEST_F(RecordedLevelTest, TwoReplaysInOneProcessAgree) {
    std::optional<ReplayOutcome> first = Play();
    // SetUp runs once per test, so the second run needs its own reset to start from the same state
    // as the first.
    ResetGameProcess();
    std::optional<ReplayOutcome> second = Play();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Hex(first->digest), Hex(second->digest));
    EXPECT_EQ(first->frames, second->frames);
}

} // namespace
