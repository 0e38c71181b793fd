#include "platform/storage/AtomicFile.h"

#include "platform/Debug.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "shellstack-atomic-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    void TearDown() override {
        AtomicFile::detail::SetFailBeforeRename(false);
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    // Every name in the directory, so a leftover temporary shows up.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(_dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path _dir;
};
} // namespace

TEST_F(AtomicFileTest, WriteThenReadGivesTheSameBytes) {
    std::string big(1 << 20, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 31 + 7);
    const std::vector<std::string> contents = {"", "\xEF\xBB\xBF{\"Money\":50.0}", std::string("a\0b\n", 4),
                                               big};
    fs::path file = _dir / "Persist Brevlon";
    for (const std::string& c : contents) {
        std::string error;
        ASSERT_TRUE(AtomicFile::Write(file, c, &error)) << error;
        std::optional<std::string> back = AtomicFile::Read(file);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c);
        EXPECT_EQ(Listing(), std::vector<std::string>{"Persist Brevlon"});
    }
}

TEST_F(AtomicFileTest, ShorterContentsReplaceTheWholeFile) {
    fs::path file = _dir / "save";
    ASSERT_TRUE(AtomicFile::Write(file, "a long first version of the file"));
    ASSERT_TRUE(AtomicFile::Write(file, "short"));
    EXPECT_EQ(AtomicFile::Read(file).value_or("?"), "short");
}

TEST_F(AtomicFileTest, InterruptedBeforeRenameLeavesTheOldFileAndNoTemporary) {
    fs::path file = _dir / "Persist Brevlon";
    ASSERT_TRUE(AtomicFile::Write(file, "{\"CurrentLevel\":7}"));
    AtomicFile::detail::SetFailBeforeRename(true);
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(file, "{\"CurrentLevel\":8, and much more text than before}", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(AtomicFile::Read(file).value_or("?"), "{\"CurrentLevel\":7}");
    EXPECT_EQ(Listing(), std::vector<std::string>{"Persist Brevlon"});

    // With no old file, an interrupted first save leaves nothing at all.
    EXPECT_FALSE(AtomicFile::Write(_dir / "fresh", "x", &error));
    EXPECT_FALSE(fs::exists(_dir / "fresh"));
    EXPECT_EQ(Listing(), std::vector<std::string>{"Persist Brevlon"});

    AtomicFile::detail::SetFailBeforeRename(false);
    EXPECT_TRUE(AtomicFile::Write(file, "{\"CurrentLevel\":8}"));
    EXPECT_EQ(AtomicFile::Read(file).value_or("?"), "{\"CurrentLevel\":8}");
}

TEST_F(AtomicFileTest, FailuresAreReportedAndLeaveNothingBehind) {
    fs::create_directory(_dir / "a directory");
    std::ofstream(_dir / "keep") << "kept";
    struct Case {
        const char* what;
        fs::path target;
    };
    const std::vector<Case> cases = {
        {"missing parent directory", _dir / "no such dir" / "save"},
        {"target is a directory", _dir / "a directory"},
        {"parent is a file", _dir / "keep" / "save"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AtomicFile::Write(c.target, "new", &error)) << c.what;
        EXPECT_NE(error.find(c.target.filename().string()), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(Listing(), (std::vector<std::string>{"a directory", "keep"})) << c.what;
        EXPECT_TRUE(fs::is_empty(_dir / "a directory")) << c.what;
    }
    EXPECT_EQ(AtomicFile::Read(_dir / "keep").value_or("?"), "kept");
}

TEST_F(AtomicFileTest, FailureWithoutAnErrorStringGoesToTheLog) {
    Debug::Capture capture;
    EXPECT_FALSE(AtomicFile::Write(_dir / "missing" / "save", "x"));
    EXPECT_TRUE(capture.Contains(Debug::Level::Error, "save"));
}

TEST_F(AtomicFileTest, ReadOfWhatIsNotAReadableFileIsEmpty) {
    EXPECT_FALSE(AtomicFile::Read(_dir / "absent").has_value());
    EXPECT_FALSE(AtomicFile::Read(_dir).has_value());
    std::ofstream(_dir / "empty");
    EXPECT_EQ(AtomicFile::Read(_dir / "empty"), std::optional<std::string>(""));
}
