/*
 * Runs the built shellstack binary as a child process and checks what a user or a script would see
 * of it: exit codes, printed text and the files it leaves. A test passes arguments to the
 * fixture's Start, which spawns the program, waits for it and returns an Outcome. The test then
 * checks that Outcome and, where progress matters, parses the save, preferences database, report
 * or telemetry from the data directory. Runs within one test share the fixture's temporary
 * directory, so two runs given the same data directory build on each other, and their order
 * counts. The summaries are JSON, one object per line of standard output.
 */
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this variable; Start copies the child's environment
// from it.
extern char** environ;

namespace {
namespace fs = std::filesystem;

// What is left of a finished child process. A program that could not be started keeps status -1,
// which matches neither an exit code nor a signal.
struct Outcome {
    int status = -1; // exit code, or 128 + signal
    std::string out, err;
};

// Reads a whole file in binary mode, so no byte is translated. A file that cannot be opened gives
// an empty string rather than an error, so callers that depend on the content have to check for
// that themselves.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the shellstack program with args; its default data directory is sandboxed under home.
class ProgramTest : public ::testing::Test {
protected:
    // mkdtemp writes the unique name over the X's in place, so it needs the string's own writable
    // buffer, and the path is taken from pattern afterwards. The xdg directory starts empty, which
    // lets tests prove that nothing was written to the default data directory.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "shellstack-app-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _tmp = pattern;
        fs::create_directory(_tmp / "xdg");
    }
    // The error_code overload reports a failed removal through ec instead of throwing out of the
    // teardown.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(_tmp, ec);
    }

    // Starts the program with args, waits at most the given number of seconds and returns its
    // status and output. It adds a test failure if the program cannot start or overruns, but still
    // returns, so the caller's own checks run too.
    Outcome Start(const std::vector<std::string>& args, int seconds = 120) {
        std::string binary = SHELLSTACK_BINARY;
        // argv holds bare pointers into these strings, so argStore has to be complete before the
        // pointers are taken and must outlive the spawn. Growing it later could move the strings
        // and leave the pointers dangling. envStore and envp below follow the same rule.
        std::vector<std::string> argStore{binary};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : argStore)
            argv.push_back(a.data());
        // The spawned program finds the end of the argument list by this null pointer; envp needs
        // one as well.
        argv.push_back(nullptr);

        // The inherited XDG_DATA_HOME is dropped before the sandboxed one is added, since with two
        // entries of one name it is unclear which the child reads. Dropping DISPLAY keeps the
        // child off the developer's X display.
        std::vector<std::string> envStore;
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("XDG_DATA_HOME=", 0) != 0 &&
                std::string_view(*e).rfind("DISPLAY=", 0) != 0)
                envStore.emplace_back(*e);
        envStore.push_back("XDG_DATA_HOME=" + (_tmp / "xdg").string());
        // SDL's offscreen driver lets a run without --headless go ahead on a machine with no
        // screen.
        envStore.push_back("SDL_VIDEODRIVER=offscreen");
        std::vector<char*> envp;
        for (auto& e : envStore)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        // Output goes to files, not pipes: a pipe would fill up and block the child unless someone
        // read it during the wait. Each Start truncates both files, so a later run does not see an
        // earlier one's text.
        fs::path outFile = _tmp / "stdout", errFile = _tmp / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        // posix_spawn returns the error number itself instead of setting errno, which is why rc
        // goes to strerror below.
        int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        Outcome run;
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << binary << ": " << std::strerror(rc);
            return run;
        }
        // A hung program fails the test instead of hanging the suite.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs and its pid once it has
        // ended, so the loop polls every 5 ms until then or until the deadline.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                // The second wait blocks until the killed child is reaped. It leaves no zombie and
                // fills status, so the Outcome reports 128 + 9 = 137.
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "shellstack did not finish within " << seconds << " s";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // WEXITSTATUS means something only after a normal exit, hence the test first. The 128 +
        // signal form is the shell's: a crash by SIGSEGV (11) shows as 139.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.out = Slurp(outFile);
        run.err = Slurp(errFile);
        return run;
    }

    // Formats arguments for failure messages. The quotes make an empty argument visible as ''.
    static std::string Join(const std::vector<std::string>& args) {
        std::string s;
        for (const auto& a : args)
            s += "'" + a + "' ";
        return s;
    }

    fs::path _tmp;
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}
} // namespace

// The third case puts --help after other valid options: it still has to win, with the usage
// printed and no frames played. The usage must be the very first thing on standard output and
// standard error must stay empty.
TEST_F(ProgramTest, HelpPrintsTheUsageAndExitsZero) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--headless", "--frames", "5", "--help"}}) {
        Outcome run = Start(args);
        EXPECT_EQ(run.status, 0) << Join(args);
        EXPECT_EQ(run.out.rfind("usage: shellstack", 0), 0u) << Join(args) << run.out;
        EXPECT_EQ(run.err, "") << Join(args);
        for (const char* option : {"--help", "--headless", "--autoplay", "--frames", "--levels", "--data-dir",
                                   "--remote-config", "--seed", "--screenshot", "--at", "--platform"})
            EXPECT_TRUE(Contains(run.out, option)) << option;
    }
}

// The cases cover an unknown long option, a bare word, an unknown short option and a known option
// in the wrong case, so option names are case sensitive. The complaint and the usage belong on
// standard error; standard output stays empty for whoever parses it.
TEST_F(ProgramTest, UnknownOptionExitsTwoWithAMessage) {
    for (const char* bad : {"--bogus", "bogus", "-x", "--Headless"}) {
        Outcome run = Start({"--headless", bad});
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_TRUE(Contains(run.err, std::string("unknown option ") + bad)) << run.err;
        EXPECT_TRUE(Contains(run.err, "usage: shellstack")) << bad;
        EXPECT_EQ(run.out, "") << bad;
    }
}

TEST_F(ProgramTest, BadValuesAreRefused) {
    // One refused command line and a piece of the message it must print. The piece is searched for
    // anywhere in standard error, so it may stop short of the full sentence.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The numbers sit at the edges of parsing: 99999999999 does not fit in 32 bits, and
    // 18446744073709551616 is 2^64, one more than a 64-bit unsigned seed can hold. A value that
    // looks like an option, as in --frames --headless, counts as a missing value and is not
    // swallowed. The later rows are options that are valid alone but contradict each other or lack
    // a partner.
    const std::vector<Case> cases = {
        {{"--frames", "abc"}, "--frames needs a whole number of frames, not 'abc'"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--frames", "12x"}, "--frames needs a whole number"},
        {{"--frames", "1.5"}, "--frames needs a whole number"},
        {{"--frames", "+5"}, "--frames needs a whole number"},
        {{"--frames", "99999999999"}, "--frames needs a whole number"},
        {{"--frames", ""}, "--frames needs a value"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "--headless"}, "--frames needs a value"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "1.5"}, "--seed needs a whole number"},
        {{"--seed", "0x10"}, "--seed needs a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
        {{"--seed"}, "--seed needs a value"},
        {{"--levels", "-1"}, "--levels needs a whole number"},
        {{"--levels", "0", "--autoplay"}, "--levels needs at least one level, not '0'"},
        {{"--levels", "2"}, "--levels counts the levels the bot plays; add --autoplay"},
        {{"--report", "r.json"}, "--report writes what the bot played; add --autoplay"},
        {{"--report", "--autoplay"}, "--report needs a value"},
        {{"--at", "nan"}, "--at needs a number of seconds"},
        {{"--at", "inf"}, "--at needs a number of seconds"},
        {{"--at", "-0.5"}, "--at needs a number of seconds"},
        {{"--platform", "windows"}, "--platform needs desktop, android or iphone, not 'windows'"},
        {{"--ads", "fill"}, "--ads needs always, never or alternate, not 'fill'"},
        {{"--ad-length", "-1"}, "--ad-length needs a number of seconds"},
        {{"--data-dir", ""}, "--data-dir needs a value"},
        {{"--data-dir", "--frames", "3"}, "--data-dir needs a value"},
        {{"--replay", "r.replay", "--autoplay"},
         "--replay plays the run as it was recorded; --autoplay cannot"},
        {{"--replay", "r.replay", "--data-dir", "d"},
         "--replay plays the run as it was recorded; --data-dir"},
        {{"--replay", "r.replay", "--record", "s.replay"},
         "--replay plays the run as it was recorded; --record"},
        {{"--record"}, "--record needs a value"},
        {{"--record", "r.replay", "--scene", "Course Elements"}, "--scene cannot be recorded"},
    };
    for (const Case& c : cases) {
        // --headless goes in front of each case, so the rows list just what is wrong.
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome run = Start(args);
        EXPECT_EQ(run.status, 2) << Join(args);
        EXPECT_TRUE(Contains(run.err, c.message)) << Join(args) << "\n" << run.err;
    }
}

TEST_F(ProgramTest, HeadlessRunOfSomeFramesExitsCleanly) {
    fs::path data = _tmp / "data";
    // 120 frames without a bot. The exit code alone would not show errors that were logged and
    // survived, so standard error is searched as well.
    Outcome run = Start({"--headless", "--frames", "120", "--data-dir", data.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(Contains(run.err, "[error]")) << run.err;
    EXPECT_FALSE(Contains(run.err, "fatal")) << run.err;
    EXPECT_TRUE(fs::is_empty(_tmp / "xdg")) << "with --data-dir nothing goes to the default data directory";
    EXPECT_TRUE(fs::exists(data / "prefs.sqlite")) << "the preferences database lives in --data-dir";
}

TEST_F(ProgramTest, EdgeValuesAreAccepted) {
    // The accepted side of the limits above: zero frames, seed 0 and seed 18446744073709551615,
    // which is 2^64 - 1, the largest 64-bit unsigned value.
    const std::vector<std::vector<std::string>> accepted = {
        {"--frames", "0"},
        {"--frames", "1", "--seed", "0"},
        {"--frames", "1", "--seed", "18446744073709551615"},
        {"--frames", "1", "--platform", "android", "--editor"},
        {"--frames", "1", "--platform", "iphone", "--ads", "alternate", "--ad-skip", "--ad-length", "0"},
    };
    // args is a copy because --headless and the data directory are added around it. All five runs
    // use one data directory, so each later run opens on what the earlier ones left.
    for (std::vector<std::string> args : accepted) {
        args.insert(args.begin(), "--headless");
        args.insert(args.end(), {"--data-dir", (_tmp / "data").string()});
        Outcome run = Start(args);
        EXPECT_EQ(run.status, 0) << Join(args) << "\n" << run.err;
    }
}

// The bot leaves every level it plays as a player would, so the progress it saves is where the next run
// starts, and the money of its last summary is the money in the save.
TEST_F(ProgramTest, AutoplayRunsGoOnWhereTheLastOneStopped) {
    fs::path data = _tmp / "data";
    // One program run and the levels it is expected to play. The second run gives no --levels and
    // must play a single level, the third, taken from the save of the first.
    struct Run {
        std::vector<std::string> args;
        std::vector<int> levels; // the levels the summaries name, in order
    };
    const Run runs[] = {
        {{"--headless", "--autoplay", "--levels", "2", "--data-dir", data.string()}, {1, 2}},
        {{"--headless", "--autoplay", "--data-dir", data.string()}, {3}},
    };
    for (const Run& r : runs) {
        Outcome run = Start(r.args);
        ASSERT_EQ(run.status, 0) << Join(r.args) << run.err;
        // Passing false to parse turns a malformed line into a discarded value instead of an
        // exception, and the checks below then fail on it.
        std::vector<nlohmann::json> summaries;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);)
            summaries.push_back(nlohmann::json::parse(line, nullptr, false));
        ASSERT_EQ(summaries.size(), r.levels.size()) << run.out;
        for (size_t i = 0; i < summaries.size(); ++i) {
            EXPECT_EQ(summaries[i]["level"], r.levels[i]) << run.out;
            EXPECT_EQ(summaries[i]["result"], "win") << run.out;
        }
        std::string saved = Slurp(data / "Persist Brevlon");
        // These three bytes are the UTF-8 byte order mark. It is removed where present so that the
        // text starts with the JSON itself.
        if (saved.rfind("\xEF\xBB\xBF", 0) == 0) saved.erase(0, 3);
        nlohmann::json save = nlohmann::json::parse(saved, nullptr, false);
        ASSERT_TRUE(save.is_object()) << saved;
        // The save points past the last level won. After levels 1 and 2, CurrentLevel is 3 and
        // LastLevelIndex is 4, because a level's scene number is one above its level number.
        EXPECT_EQ(save["CurrentLevel"], r.levels.back() + 1);
        EXPECT_EQ(save["LastLevelIndex"], r.levels.back() + 2) << "the next level's scene has been opened";
        EXPECT_NEAR(save["Money"].get<double>(), summaries.back()["money"].get<double>(), 0.01);
    }
}

namespace {
// The curve of the level order in numbers: over levels 1-21 the pieces the good bot loses to hazards and
// enemies, and the strip's top multiplier, rise as a trend — a positive least-squares slope over the
// order, and the last seven levels' mean above the first seven's — not necessarily level by level.
// The keys of the preferences file (the key-value store), read with SQLite itself.
std::vector<std::string> StoredKeys(const fs::path& file) {
    // Returns the keys in sorted order. A database that cannot be opened or queried gives an empty
    // list, which the caller has to treat as a failure.
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    // Opened read-only, so the check cannot create a missing database or change the one it
    // inspects.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key FROM prefs ORDER BY key", -1, &query, nullptr) == SQLITE_OK)
            while (sqlite3_step(query) == SQLITE_ROW)
                keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
        sqlite3_finalize(query);
    }
    // Runs after a failed open too, since SQLite can hand back a handle that still has to be
    // released; closing a null handle does nothing.
    sqlite3_close(db);
    return keys;
}

// After a run the store holds the game's own keys and nothing else: the switches, the offers' prices, the
// jump's increment, one flag per gift skin taken and one "{n}_LevelStart" per level number started.
void ExpectOnlyTheGamesOwnKeys(const fs::path& file, int levelsPlayed) {
    // Keys allowed but not required: a run that never stores one of them still passes. A new
    // preference key in the game has to be added here or the test reports it.
    const std::set<std::string> fixed = {"HapticMode",
                                         "Sound",
                                         "AddStack_StartCost",
                                         "Add_Income_StartCost",
                                         "GiantWidth_Start_Cost",
                                         "Destroyer_Start_Cost",
                                         "Power_Start_Cost",
                                         "Health_Start_Cost",
                                         "JumpOverIncrementAmount"};
    // regex_match below tests the whole key, so a key with extra text before or after the pattern
    // is refused. The group in levelStart captures the level number.
    const std::regex giftSkin("GiftSkin[0-9]+Equip"), levelStart("([0-9]+)_LevelStart");
    std::set<int> started, expected;
    for (int n = 1; n <= levelsPlayed; ++n)
        expected.insert(n);
    // An empty list would slip through the loop without a complaint, so an unreadable store is
    // caught first.
    const std::vector<std::string> keys = StoredKeys(file);
    EXPECT_FALSE(keys.empty()) << file;
    for (const std::string& key : keys) {
        std::smatch m;
        if (std::regex_match(key, m, levelStart))
            started.insert(std::stoi(m[1]));
        else if (!fixed.count(key) && !std::regex_match(key, giftSkin))
            ADD_FAILURE() << "a key the game has no use for: \"" << key << "\"";
    }
    // Comparing whole sets catches both directions: after 21 levels, a missing 7_LevelStart fails
    // and so does a stray 22_LevelStart.
    EXPECT_EQ(started, expected) << "one level-start flag per level played";
}

// Checks each figure's trend in two ways, because either can mislead alone: a slope can come from
// one extreme level, and the end means ignore the middle. It needs at least three levels; with
// fewer, third is 0, both means stay 0 and the second check fails.
void ExpectTheDifficultyRises(const nlohmann::json& levels) {
    struct Figure {
        const char* name;
        double (*of)(const nlohmann::json& level);
    };
    // The lambdas capture nothing, so they convert to the plain function pointers of Figure.
    // Another figure needs just another row.
    const Figure figures[] = {
        {"pieces lost to hazards and enemies",
         [](const nlohmann::json& l) {
             return l["pieces"]["toHazards"].get<double>() + l["pieces"]["toEnemies"].get<double>();
         }},
        {"strip multiplier", [](const nlohmann::json& l) { return l["finishMultiplier"].get<double>(); }},
    };
    // For the full order n is 21 and third is 7; the division rounds down when n is not a multiple
    // of three.
    const size_t n = levels.size(), third = n / 3;
    for (const Figure& f : figures) {
        std::vector<double> y;
        for (const auto& l : levels)
            y.push_back(f.of(l));
        // Levels are numbered from 0 here, so the mean position is (n - 1) / 2, which is 10 for 21
        // levels.
        double meanX = (static_cast<double>(n) - 1.0) / 2.0, meanY = 0.0;
        for (double v : y)
            meanY += v / static_cast<double>(n);
        // The least-squares slope is sxy / sxx. For 21 levels sxx is 770, a positive constant, so
        // the sign of the result comes from sxy alone.
        double sxy = 0.0, sxx = 0.0;
        for (size_t i = 0; i < n; ++i) {
            sxy += (static_cast<double>(i) - meanX) * (y[i] - meanY);
            sxx += (static_cast<double>(i) - meanX) * (static_cast<double>(i) - meanX);
        }
        double first = 0.0, last = 0.0;
        for (size_t i = 0; i < third; ++i) {
            first += y[i] / static_cast<double>(third);
            // Walks back from the end: with 21 levels, i from 0 to 6 reads y[20] down to y[14].
            last += y[n - 1 - i] / static_cast<double>(third);
        }
        std::string values;
        for (double v : y)
            values += std::to_string(v).substr(0, 4) + " ";
        EXPECT_GT(sxy / sxx, 0.0) << f.name << " by level: " << values;
        EXPECT_GT(last, first) << f.name << " by level: " << values;
    }
}
} // namespace

// Every level of the order is won by the bot on the first try, from a fresh record; the summaries are
// kept as the report of the run. The sanitizer build, ten times slower, plays the first levels only: what
// it adds is memory checking, which they exercise as well as the rest.
#if defined(__SANITIZE_ADDRESS__)
constexpr int LevelsToPlay = 5;
#else
constexpr int LevelsToPlay = 21;
#endif
TEST_F(ProgramTest, TheBotWinsEveryLevelOnTheFirstTry) {
    fs::path data = _tmp / "data";
    fs::create_directories(SHELLSTACK_ARTIFACT_DIR);
    const fs::path reportFile = fs::path(SHELLSTACK_ARTIFACT_DIR) / "levels-report.json";
    const std::vector<std::string> args = {
        "--headless", "--autoplay",  "--levels", std::to_string(LevelsToPlay),
        "--data-dir", data.string(), "--report", reportFile.string()};
    // Playing the whole order takes longer than Start's default limit of 120 s allows for, so this
    // run gets 280 s.
    Outcome run = Start(args, 280);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(Contains(run.err, "[error]")) << run.err;
    // The report holds the printed summaries, level by level.
    nlohmann::json report = nlohmann::json::parse(Slurp(reportFile), nullptr, false);
    ASSERT_TRUE(report.is_object()) << Slurp(reportFile);
    ASSERT_EQ(report["levels"].size(), static_cast<size_t>(LevelsToPlay));
    // Written before the level checks, so the printed summaries are kept for a look even when one
    // of those checks fails.
    std::ofstream(fs::path(SHELLSTACK_ARTIFACT_DIR) / "levels-report.jsonl") << run.out;
    std::istringstream lines(run.out);
    int level = 0;
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json summary = nlohmann::json::parse(line, nullptr, false);
        ++level;
        EXPECT_EQ(summary["level"], level) << line;
        EXPECT_EQ(summary["scene"], level + 1) << line;
        EXPECT_EQ(summary["result"], "win") << line;
        EXPECT_GT(summary["peakCount"].get<int>(), 0) << line;
        // The program might print more lines than the report has levels. The guard keeps the index
        // inside the array, and the count check after the loop reports the surplus.
        if (level <= LevelsToPlay) {
            EXPECT_EQ(report["levels"][level - 1], summary);
        }
        // The pieces balance: the start stack and what came in, less what went out, is what the strip
        // had to spend.
        const auto& p = summary["pieces"];
        // For example, 10 at the start, 30 from groups and 8 from enemies, less 5 to hazards, 2 to
        // enemies and 3 to bridges, must leave 38 at the finish wall. A new way to gain or lose
        // pieces has to enter this sum.
        EXPECT_EQ(p["atStart"].get<int>() + p["fromGroups"].get<int>() + p["fromEnemies"].get<int>() -
                      p["toHazards"].get<int>() - p["toEnemies"].get<int>() - p["toBridges"].get<int>(),
                  summary["countAtFinishWall"].get<int>())
            << line;
        EXPECT_GT(summary["finishWallSeconds"].get<double>(), 10.0) << line;
    }
    EXPECT_EQ(level, LevelsToPlay) << run.out;
    // The trend is claimed for the full order; the five levels of the sanitizer build would
    // compare single levels with each other.
    if (LevelsToPlay == 21) ExpectTheDifficultyRises(report["levels"]);
    ExpectOnlyTheGamesOwnKeys(data / "prefs.sqlite", LevelsToPlay);
}

// A careless player — the bot steering at random, blind to the course — pays for it: it loses pieces
// to what it runs into, and it loses levels it would win by playing well.
TEST_F(ProgramTest, TheCarelessBotLosesPiecesAndLevels) {
    const fs::path reportFile = _tmp / "careless.json";
    // --careless stands in place of --autoplay here and is enough for --levels and --report to be
    // accepted. The seed is given so that the random steering does not differ from one test run to
    // the next.
    const std::vector<std::string> args = {"--headless", "--careless",
                                           "--levels",   "4",
                                           "--seed",     "3",
                                           "--data-dir", (_tmp / "data").string(),
                                           "--report",   reportFile.string()};
    Outcome run = Start(args, 120);
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json report = nlohmann::json::parse(Slurp(reportFile), nullptr, false);
    ASSERT_TRUE(report.is_object()) << Slurp(reportFile);
    // Summed over the four levels, so one lost piece and one lost level anywhere among them
    // satisfy the test; a single level won by luck does not fail it.
    int lost = 0, losses = 0;
    for (const auto& level : report["levels"]) {
        EXPECT_EQ(level["bot"], "careless");
        lost += level["pieces"]["toHazards"].get<int>() + level["pieces"]["toEnemies"].get<int>();
        losses += level["result"] == "lose" ? 1 : 0;
    }
    EXPECT_GT(lost, 0) << report.dump();
    EXPECT_GT(losses, 0) << report.dump();
}

// A run recorded by the program and played again gives the same summaries and the same digest, for the
// good bot and for the careless one (which loses a level on the way).
TEST_F(ProgramTest, ARecordedRunReplaysToTheSameSummariesAndDigest) {
    for (const char* style : {"--autoplay", "--careless"}) {
        SCOPED_TRACE(style);
        // Each style gets its own data directory, so the careless run starts from a fresh save
        // instead of going on where the good bot stopped.
        const fs::path data = _tmp / (std::string("data") + style),
                       file = _tmp / (std::string("run") + style);
        Outcome recorded = Start({"--headless", style, "--levels", "1", "--seed", "3", "--data-dir",
                                  data.string(), "--record", file.string()});
        ASSERT_EQ(recorded.status, 0) << recorded.err;
        // The digest is part of standard output. Checking that it is there makes the comparison of
        // the two outputs below cover the digest as well as the summaries.
        ASSERT_TRUE(Contains(recorded.out, "{\"replay\":{\"digest\":\"0x")) << recorded.out;
        // The replay gets the file and no other option, so style, seed and level count have to
        // come from the recording. With no --data-dir, anything it saved would land in the xdg
        // directory checked below.
        Outcome replayed = Start({"--replay", file.string()});
        ASSERT_EQ(replayed.status, 0) << replayed.err;
        EXPECT_EQ(replayed.out, recorded.out);
        EXPECT_TRUE(fs::is_empty(_tmp / "xdg")) << "a replay writes nothing to the player's data directory";
    }
    // Recording without --headless is refused with exit code 2.
    Outcome notHeadless = Start({"--autoplay", "--record", (_tmp / "w.replay").string()});
    EXPECT_EQ(notHeadless.status, 2);
    EXPECT_TRUE(Contains(notHeadless.err, "--record keeps a headless run; add --headless"))
        << notHeadless.err;
}

// A replay file that is missing, not a file, cut short or not a replay at all stops the program with its
// reason, before anything is played.
TEST_F(ProgramTest, ABadReplayFileExitsTwoWithItsReason) {
    const std::string recorded = Slurp(fs::path(SHELLSTACK_SOURCE_DIR) / "../tests/app/data/level_03.replay");
    // Slurp gives an empty string for a missing file, and the damaged copies made from it would
    // then test nothing.
    ASSERT_GT(recorded.size(), 1000u);
    // The expected message speaks of a line without its end, so the midpoint has to fall inside a
    // line. Check that if the recording is replaced.
    std::ofstream(_tmp / "half.replay") << recorded.substr(0, recorded.size() / 2);
    // Cuts at the last "end " in the file, so the lines before it stay whole and just the closing
    // line is missing.
    std::ofstream(_tmp / "noend.replay") << recorded.substr(0, recorded.rfind("end "));
    // The length is given because the bytes include zeros; built from the plain literal, the
    // string would stop at the first one.
    std::ofstream(_tmp / "garbage.replay") << std::string("\x89PNG\r\n\x1a\n\0\0\0", 11);
    struct Case {
        fs::path file;
        std::string message;
    };
    // The second case passes the temporary directory itself: it exists but is not a file.
    const Case cases[] = {
        {_tmp / "missing.replay", "missing.replay: cannot be read"},
        {_tmp, "cannot be read"},
        {_tmp / "half.replay", "the line is cut short (no line end): the file is truncated"},
        {_tmp / "noend.replay", "the file ends before its \"end\" line: it is truncated"},
        {_tmp / "garbage.replay", "line 1: not a replay file"},
    };
    for (const Case& c : cases) {
        Outcome run = Start({"--replay", c.file.string()});
        EXPECT_EQ(run.status, 2) << c.file;
        EXPECT_TRUE(Contains(run.err, c.message)) << c.file << "\n" << run.err;
        EXPECT_EQ(run.out, "") << c.file;
    }
}

namespace {
// The reports of three levels played by the bot, in the order the telemetry file holds them: each
// level's wheel before its completion, the milestone report of level 10 between its completion and the
// next level's start.
TEST_F(ProgramTest, ThreeAutoplayedLevelsReportTheirEndsAndTheMilestoneInOrder) {
    fs::path data = _tmp / "data";
    fs::create_directories(data);
    // Starting at level 9 puts the milestone level 10 in the middle of the three levels, with a
    // plain level on either side to show that its reports do not appear there.
    std::ofstream(data / "Persist Brevlon") << R"({"CurrentLevel":9,"LevelCounter":9})";
    std::ofstream(data / "remote-config.json") << R"({"Attribution_Token_10":"q7x2ka"})";
    // No ads: the bot's claim of the wheel comes to nothing and it leaves by "No thanks".
    Outcome run = Start(
        {"--headless", "--autoplay", "--levels", "3", "--ads", "never", "--data-dir", data.string()}, 200);
    ASSERT_EQ(run.status, 0) << run.err;
    // Each telemetry line of interest becomes a short string such as "level_started 9", in file
    // order. Lines matching none of the branches are dropped, so unrelated events may be added
    // without breaking the test.
    std::vector<std::string> seen;
    std::istringstream lines(Slurp(data / "telemetry.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json j = nlohmann::json::parse(line);
        const std::string service = j["service"], event = j["event"];
        // p is const, and indexing a const object by an absent key is undefined in this JSON
        // library. The branches therefore check the service and event before they read a field
        // that belongs to that event.
        const nlohmann::json& p = j["parameters"];
        if (service == "analytics" && (event == "level_completed" || event == "level_started"))
            seen.push_back(event + " " + std::to_string(p["level"].get<int>()));
        else if (service == "analytics" && event == "custom_event" &&
                 p["values"].value("eventname", "") == "rw_WheelMultiplier")
            seen.push_back(p["name"].get<std::string>() + " wheel " + std::to_string(p["level"].get<int>()));
        else if (service == "event-analytics" && event == "level_end")
            seen.push_back("level_end " + std::to_string(p["LEVEL_NAME"].get<int>()));
        else if (service == "app-events" && event.rfind("Completed Level", 0) == 0)
            seen.push_back(event);
        else if (service == "attribution")
            seen.push_back(event);
        EXPECT_EQ(line.find("q7x2ka"), std::string::npos) << "a token in the telemetry: " << line;
    }
    // Level 10 alone adds level_end, its completion event and one attribution event, in that
    // order, before level 11 starts.
    const std::vector<std::string> expected = {
        "level_started 9",
        "popup_shown event wheel 9",
        "popup_no_thanks wheel 9",
        "level_completed 9",
        "level_started 10",
        "popup_shown event wheel 10",
        "popup_no_thanks wheel 10",
        "level_completed 10",
        "level_end 10",
        "Completed Level 10",
        "track_event",
        "level_started 11",
        "popup_shown event wheel 11",
        "popup_no_thanks wheel 11",
        "level_completed 11",
    };
    // Comparing whole vectors checks order and number together, so a report sent twice fails as
    // surely as one that is missing or late.
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(run.err.find("q7x2ka"), std::string::npos);
}
} // namespace
