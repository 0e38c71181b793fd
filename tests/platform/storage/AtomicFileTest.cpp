/*
 * Checks that AtomicFile replaces a file completely or leaves the old one as it was, with no
 * temporary left in the directory. Each test works in its own temporary directory and compares the
 * sorted listing with the names it expects, which exposes leftovers. A switch in
 * AtomicFile::detail makes writes fail just before the rename, standing in for an interrupted
 * save. Reads are tested as well, including their refusal of FIFOs, devices and oversized files,
 * and the removal of temporaries whose writer has died.
 */
#include "platform/storage/AtomicFile.h"

#include "platform/Debug.h"
#include "tests/platform/storage/IrregularFiles.h"
#include "tests/support/SecondProcess.h"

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
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and the string then
        // holds the real directory name.
        std::string pattern = (fs::temp_directory_path() / "shellstack-atomic-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    void TearDown() override {
        // The switch stays on until it is turned off, so it is reset here even when a test ends
        // early; otherwise later writes in this process would fail.
        AtomicFile::detail::SetFailBeforeRename(false);
        std::error_code ec;
        // The error_code overload reports failure without throwing out of the teardown.
        fs::remove_all(_dir, ec);
    }
    // Every name in the directory, so a leftover temporary shows up.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(_dir))
            names.push_back(e.path().filename().string());
        // Directory iteration has no defined order, so names are sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path _dir;
};
} // namespace

TEST_F(AtomicFileTest, WriteThenReadGivesTheSameBytes) {
    // One mebibyte of a repeating pattern. As 31 is odd, i * 31 + 7 runs through all 256 byte
    // values, so a byte that is dropped, translated or treated as an end marker shows up.
    std::string big(1 << 20, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 31 + 7);
    // Covers no bytes at all, a UTF-8 byte order mark that must survive, and a NUL in the middle.
    // The explicit length 4 is needed, as the string would otherwise stop at that NUL.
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
    // Stays on for both writes below: one over an existing file and one to a new name.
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
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // writes start.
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
        // The message must name the target file, so that a player's log tells which save failed.
        EXPECT_NE(error.find(c.target.filename().string()), std::string::npos) << c.what << ": " << error;
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ(Listing(), (std::vector<std::string>{"a directory", "keep"})) << c.what;
        // Listing does not look into subdirectories, so a temporary placed inside the target
        // directory would escape it.
        EXPECT_TRUE(fs::is_empty(_dir / "a directory")) << c.what;
    }
    EXPECT_EQ(AtomicFile::Read(_dir / "keep").value_or("?"), "kept");
}

TEST_F(AtomicFileTest, FailureWithoutAnErrorStringGoesToTheLog) {
    // With no error string passed, the log is the only place the failure can appear; the capture
    // must exist before the write.
    Debug::Capture capture;
    EXPECT_FALSE(AtomicFile::Write(_dir / "missing" / "save", "x"));
    EXPECT_TRUE(capture.Contains(Debug::Level::Error, "save"));
}

TEST_F(AtomicFileTest, ReadOfWhatIsNotAReadableFileIsEmpty) {
    EXPECT_FALSE(AtomicFile::Read(_dir / "absent").has_value());
    EXPECT_FALSE(AtomicFile::Read(_dir).has_value());
    std::ofstream(_dir / "empty");
    // An empty file is a successful read of zero bytes, distinct from the empty optional that
    // means failure.
    EXPECT_EQ(AtomicFile::Read(_dir / "empty"), std::optional<std::string>(""));
}

TEST_F(AtomicFileTest, OnlySmallRegularFilesAreRead) {
    SKIP_WITHOUT_SECOND_PROCESS();
    // A save or configuration swapped for something else must read as unreadable, at once.
    std::ofstream(_dir / "regular") << "{}";
    ASSERT_TRUE(irregular_files::MakeFifo(_dir / "fifo"));
    ASSERT_TRUE(irregular_files::LinkToDevZero(_dir / "zero"));
    fs::create_symlink(_dir / "regular", _dir / "link to regular");
    // Exactly MaxReadBytes must still be accepted and one byte more refused, which pins the limit
    // to the byte.
    std::ofstream(_dir / "at the cap") << std::string(AtomicFile::MaxReadBytes, 'x');
    std::ofstream(_dir / "over the cap") << std::string(AtomicFile::MaxReadBytes + 1, 'x');
    struct Case {
        const char* name;
        bool readable;
        const char* reason; // part of the refusal's reason
    };
    const std::vector<Case> cases = {
        {"fifo", false, "not a regular file"},  {"zero", false, "not a regular file"},
        {"over the cap", false, "larger than"}, {"absent", false, "absent"},
        {"link to regular", true, ""},          {"at the cap", true, ""},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that the result of one case cannot pass for the result of
        // the next.
        std::optional<std::string> contents;
        std::string error;
        // The read runs on another thread and fills both variables by reference. The helper
        // returns only after the read has ended, so checking them below does not race with it.
        EXPECT_TRUE(irregular_files::FinishesWithoutAWriter(
            _dir / "fifo", [&] { contents = AtomicFile::Read(_dir / c.name, &error); }))
            << c.name << ": the read waited for a writer";
        EXPECT_EQ(contents.has_value(), c.readable) << c.name;
        EXPECT_TRUE(c.readable || error.find(c.reason) != std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(AtomicFileTest, TemporariesOfAKilledSaveGoAtTheNextReadOrWrite) {
    SKIP_WITHOUT_SECOND_PROCESS();
    // Temporary names carry the writer's process id and a number, as in .save.tmp-<id>-0. Whether
    // that process still runs decides if the file is a leftover, so the test needs one id that has
    // ended and one, its own, that is alive.
    const std::string dead = std::to_string(irregular_files::DeadProcessId());
    const std::string live = std::to_string(::getpid());
    const std::vector<std::string> stale = {".save.tmp-" + dead + "-0", ".save.tmp-" + dead + "-12"};
    const std::vector<std::string> kept = {
        ".save.tmp-" + live + "-3",  // a writer that still runs
        ".other.tmp-" + dead + "-0", // another file's
        ".save.tmp-x-1",             // not a name Write makes
        "save.tmp-" + dead + "-0",
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> act;
    };
    const std::vector<Case> cases = {
        {"read", [](const fs::path& f) { AtomicFile::Read(f); }},
        {"first write", [](const fs::path& f) { AtomicFile::Write(f, "new"); }},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty directory, as the previous one has removed the stale
        // files and left a save behind.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        // The read case needs a save to read, while the write case creates it. Both therefore end
        // with the same listing: the kept names plus "save".
        if (std::string(c.what) == "read") std::ofstream(_dir / "save") << "old";
        for (const auto& name : stale)
            std::ofstream(_dir / name) << "half a save";
        for (const auto& name : kept)
            std::ofstream(_dir / name) << "x";
        Debug::Capture capture;
        c.act(_dir / "save");
        std::vector<std::string> expected = kept;
        expected.push_back("save");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Listing(), expected) << c.what;
        // The count in the warning matches the two stale names; touching one of the kept files
        // would change both the count and the listing.
        EXPECT_TRUE(capture.Contains(Debug::Level::Warning, "2 temporary")) << c.what;
    }
}
