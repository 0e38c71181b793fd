/*
 * Checks PlayerPrefs, a key-value store kept in prefs.sqlite under the application's persistent
 * data path. The fixture points that path at a new temporary directory, and the store opens by
 * itself on first use, so tests call Close only to force a reopen or before deleting files. The
 * first tests cover values and their kinds, the next ones a changed or unusable directory. The
 * last runs this binary again as a child process, which shows that values reach the disk and not
 * just memory.
 */
#include "platform/storage/PlayerPrefs.h"

#include "platform/Application.h"
#include "platform/Debug.h"
#include "tests/support/SecondProcess.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this variable; RunChild copies the environment from
// it.
extern char** environ;

namespace {
namespace fs = std::filesystem;

// Returns an empty path on failure. ADD_FAILURE is used because the fatal ASSERT macros work only
// in functions returning void.
fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "shellstack-prefs-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    if (!made) ADD_FAILURE() << "mkdtemp failed";
    return made ? fs::path(made) : fs::path();
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = MakeTempDir();
        Application::SetPersistentDataPath(_dir);
    }
    void TearDown() override {
        // Closes the store first, so the database is not open while its directory is deleted.
        PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    fs::path _dir;
};

// Text that breaks naive SQL, format strings or byte handling.
const std::vector<std::string> AwkwardText = {
    "",
    "plain",
    "it's \"quoted\"",
    "100% %s %d %%n",
    "'); DROP TABLE prefs; --",
    "Grün, 日本語, emoji \xF0\x9F\x90\xA2",
    std::string("nul\0inside", 10),
    "?1 ?2 :key @v $x",
};
} // namespace

// ---- values and kinds ----

TEST_F(PlayerPrefsTest, MissingKeysGiveTheDefaults) {
    EXPECT_FALSE(PlayerPrefs::HasKey("HapticMode"));
    EXPECT_EQ(PlayerPrefs::GetInt("HapticMode", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("HapticMode"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("Power_Start_Cost", 250.5f), 250.5f);
    EXPECT_EQ(PlayerPrefs::GetString("Name", "none"), "none");
    // Nothing has been set so far: asking for values is enough to create the database.
    EXPECT_TRUE(fs::exists(_dir / "prefs.sqlite"));
}

TEST_F(PlayerPrefsTest, IntsAndFloatsComeBackExactly) {
    const std::vector<int> ints = {0, 1, -1, INT_MAX, INT_MIN};
    for (int v : ints) {
        PlayerPrefs::SetInt("int", v);
        // The default 42 is not among the values, so a lost write cannot look like a success.
        EXPECT_EQ(PlayerPrefs::GetInt("int", 42), v);
    }
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       3.4028235e38f,
                                       std::numeric_limits<float>::denorm_min(),
                                       1e-7f,
                                       123456.789f,
                                       std::numeric_limits<float>::infinity()};
    for (float v : floats) {
        PlayerPrefs::SetFloat("float", v);
        // Bits are compared because -0.0f == 0.0f would hide a lost sign. NaN is checked apart
        // with isnan, as it never equals itself and its exact bits are not required here.
        EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat("float", 42.0f)), std::bit_cast<uint32_t>(v))
            << v;
    }
    PlayerPrefs::SetFloat("float", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("float", 42.0f)));
}

TEST_F(PlayerPrefsTest, AwkwardKeysAndValuesAreStoredAsGiven) {
    // All keys are written before the first is read back, so two keys that overwrite each other
    // are noticed. The added "!" makes each value differ from its key.
    for (size_t i = 0; i < AwkwardText.size(); ++i)
        PlayerPrefs::SetString(AwkwardText[i], AwkwardText[i] + "!");
    for (size_t i = 0; i < AwkwardText.size(); ++i) {
        EXPECT_TRUE(PlayerPrefs::HasKey(AwkwardText[i])) << i;
        EXPECT_EQ(PlayerPrefs::GetString(AwkwardText[i], "default"), AwkwardText[i] + "!") << i;
    }
    // Keys differing only after a NUL byte or by case are different keys.
    EXPECT_FALSE(PlayerPrefs::HasKey("nul"));
    EXPECT_FALSE(PlayerPrefs::HasKey("PLAIN"));
    PlayerPrefs::SetString("empty value", "");
    // A stored empty string counts as a value and must not be replaced by the default.
    EXPECT_EQ(PlayerPrefs::GetString("empty value", "default"), "");
}

TEST_F(PlayerPrefsTest, GetterOfAnotherKindReturnsItsDefault) {
    PlayerPrefs::SetInt("k", 7);
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));
    // A getter does not convert: the stored int 7 is not returned as 7.0f or "7", and the failed
    // lookups leave it intact for GetInt.
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("k", 0), 7);

    // Setting another kind replaces the value and its kind.
    PlayerPrefs::SetFloat("k", 1.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("k", -3), -3);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 0.0f), 1.5f);
    PlayerPrefs::SetString("k", "12");
    EXPECT_EQ(PlayerPrefs::GetInt("k", -3), -3) << "a string that looks like a number is still a string";
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetString("c", "3");
    PlayerPrefs::DeleteKey("a");
    // Deleting an unknown key must do nothing, and the keys beside it must remain.
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("b", 9), 2);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    PlayerPrefs::SetInt("b", 5); // still usable after DeleteAll
    EXPECT_EQ(PlayerPrefs::GetInt("b", 9), 5);
}

// ---- where the database lives ----

TEST_F(PlayerPrefsTest, ChangingTheDataDirectorySwitchesDatabases) {
    PlayerPrefs::SetInt("level", 3);
    fs::path other = MakeTempDir();
    // The store must notice the new path on its next call, with no Close in between. Going back
    // and forth then shows that each directory keeps its own value, 3 and 9.
    Application::SetPersistentDataPath(other);
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::SetInt("level", 9);
    Application::SetPersistentDataPath(_dir);
    EXPECT_EQ(PlayerPrefs::GetInt("level", 0), 3);
    Application::SetPersistentDataPath(other);
    EXPECT_EQ(PlayerPrefs::GetInt("level", 0), 9);
    // The open database is the one in the second directory, which TearDown does not remove, so it
    // is closed and deleted here.
    PlayerPrefs::Close();
    fs::remove_all(other);
}

TEST_F(PlayerPrefsTest, CloseAndReopenKeepsValues) {
    PlayerPrefs::SetFloat("GiantWidth_Start_Cost", 812.25f);
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetFloat("GiantWidth_Start_Cost", 0.0f), 812.25f);
}

TEST_F(PlayerPrefsTest, UnusableDirectoryGivesDefaultsAndReportsLostWrites) {
    // A plain file where the data directory should be: nothing can be created inside it.
    fs::path blocker = _dir / "not-a-dir";
    std::ofstream(blocker) << "x";
    Application::SetPersistentDataPath(blocker);
    Debug::Capture capture;
    EXPECT_EQ(PlayerPrefs::GetInt("a", 4), 4);
    PlayerPrefs::SetInt("a", 5);
    // The default 4 comes back, not 5: a write that could not be saved is not kept in memory
    // either.
    EXPECT_EQ(PlayerPrefs::GetInt("a", 4), 4);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(capture.Contains(Debug::Level::Error, "was not saved"));
    // A usable directory again: back to normal.
    Application::SetPersistentDataPath(_dir);
    PlayerPrefs::SetInt("a", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("a", 4), 5);
}

// ---- a real second process ----

namespace {
// These variables tell the child which part to play and where the data is. Their absence marks the
// parent.
constexpr const char* RoleVariable = "SHELLSTACK_PREFS_ROLE";
constexpr const char* DirVariable = "SHELLSTACK_PREFS_DIR";

struct Stored {
    std::string key;
    int i;
    float f;
    std::string s;
};

// The salt goes into keys and strings, so the values of parent and child never overlap. For n = 2
// the int is 2 * 1000 - 3 = 1997 and the float about 0.25. Both processes compute the same list,
// so nothing has to be passed between them.
std::vector<Stored> RestartValues(const std::string& salt) {
    std::vector<Stored> out;
    for (size_t n = 0; n < AwkwardText.size(); ++n)
        out.push_back({salt + AwkwardText[n], static_cast<int>(n) * 1000 - 3,
                       0.1f * static_cast<float>(n) + 0.05f, AwkwardText[n] + salt});
    return out;
}

void WriteValues(const std::string& salt) {
    for (const Stored& v : RestartValues(salt)) {
        // A key holds one value of one kind, so the suffixes keep the three setters from replacing
        // each other's value.
        PlayerPrefs::SetInt(v.key + "/i", v.i);
        PlayerPrefs::SetFloat(v.key + "/f", v.f);
        PlayerPrefs::SetString(v.key + "/s", v.s);
    }
}

bool ValuesMatch(const std::string& salt) {
    bool ok = true;
    for (const Stored& v : RestartValues(salt)) {
        // The defaults -1, -1.0f and "?" are not among the values in the list, so a missing key
        // counts as a mismatch.
        ok &= PlayerPrefs::GetInt(v.key + "/i", -1) == v.i;
        ok &= PlayerPrefs::GetFloat(v.key + "/f", -1.0f) == v.f;
        ok &= PlayerPrefs::GetString(v.key + "/s", "?") == v.s;
    }
    return ok;
}

// Runs this test binary again as role in dir, limited to this test; returns its exit status.
int RunChild(const std::string& role, const fs::path& dir) {
    std::string self = fs::read_symlink("/proc/self/exe").string();
    // Without the filter the child would run every test in the binary.
    std::string filter = "--gtest_filter=PlayerPrefsRestart.ValuesSurviveAnotherProcess";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back(std::string(RoleVariable) + "=" + role);
    env.push_back(std::string(DirVariable) + "=" + dir.string());
    // The pointers refer into the strings of env, so env must be complete before they are taken: a
    // later push_back could move the strings. Both arrays need the closing null pointer.
    std::vector<char*> envp, argv = {self.data(), filter.data(), nullptr};
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Discards the child's standard output so that its test report does not mix with the parent's;
    // standard error still comes through.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number directly. -1 cannot be confused with an exit status,
    // which is never negative.
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A child ended by a signal gives 128 plus the signal number, as shells do: signal 9 becomes
    // 137, so a crash cannot pass for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
} // namespace

TEST(PlayerPrefsRestart, ValuesSurviveAnotherProcess) {
    SKIP_WITHOUT_SECOND_PROCESS();
    if (const char* role = std::getenv(RoleVariable)) {
        // The child: a fresh program run against the same data directory.
        Application::SetPersistentDataPath(std::getenv(DirVariable));
        if (std::string(role) == "write") {
            WriteValues("child");
            std::_Exit(0); // dies without closing anything: every Set must already be on disk
        }
        // Status 3 stands for a mismatch and differs from the 1 that a failing gtest run returns,
        // so the parent can tell the two apart.
        std::_Exit(ValuesMatch("parent") ? 0 : 3);
    }

    fs::path dir = MakeTempDir();
    // Fatal, since the checks below mean nothing if the child did not write.
    ASSERT_EQ(RunChild("write", dir), 0);
    Application::SetPersistentDataPath(dir);
    EXPECT_TRUE(ValuesMatch("child")) << "values written by a process that died are lost";

    WriteValues("parent");
    // Ends the parent's own use of the database before the child opens it.
    PlayerPrefs::Close();
    EXPECT_EQ(RunChild("read", dir), 0) << "a new process does not see the values";

    // The check can fail: a child reading values nobody wrote reports a mismatch.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Close();
    EXPECT_EQ(RunChild("read", dir), 3);
    fs::remove_all(dir);
}
