// The data folder and every file the game writes in it are readable by the player alone, whatever the
// umask lets through.
#include "platform/Application.h"
#include "platform/services/Telemetry.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/PlayerPrefs.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

class PrivateFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previousMask = ::umask(022); // the usual desktop umask: group and others may read
        _root = fs::temp_directory_path() / ("shellstack-private-" + std::to_string(::getpid()));
        fs::remove_all(_root);
        fs::create_directories(_root);
        Application::SetPersistentDataPath(_root / "fresh" / "data");
    }
    void TearDown() override {
        PlayerPrefs::Close();
        Application::SetPersistentDataPath({});
        ::umask(_previousMask);
        std::error_code ec;
        fs::remove_all(_root, ec);
    }
    fs::path _root;
    mode_t _previousMask = 022;
};
} // namespace

TEST_F(PrivateFilesTest, TheDataFolderAndEveryFileInItAreTheUsersAlone) {
    const fs::path& data = Application::persistentDataPath();
    AtomicFile::Write(data / "save", "{}");
    Telemetry::Record("analytics", "level_started", {{"level", 1}});
    PlayerPrefs::SetInt("coins", 3);
    PlayerPrefs::Save();

    EXPECT_EQ(ModeOf(data), 0700u);
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        ++files;
        EXPECT_EQ(ModeOf(entry.path()) & 077, 0u) << entry.path() << " is open to others";
    }
    EXPECT_GE(files, 3); // the save, the telemetry and the key-value store at least
    EXPECT_EQ(ModeOf(_root / "fresh") & 0700, 0700u); // the folders above are ordinary ones
}
