/*
 * Checks how the player's record is written to its save file and read back. Tests change fields
 * through PersistData::Instance(), save, and then call Relaunch so that the values they compare
 * have been through the disk. Others put raw bytes in the save file first and look at the fields,
 * the captured warnings and the copy kept beside the file. The instance is static state, so after
 * a relaunch the tests go on with the reference it returns. The last test does the same with a
 * second record type whose instance comes from a loader function.
 */
#include "core/PersistData.h"

#include "platform/Debug.h"
#include "tests/core/CoreFixture.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {
// Both the default of two cost limits and the value a saved positive infinity is expected to come
// back as.
constexpr float MaxFloat = std::numeric_limits<float>::max();

class PersistDataTest : public CoreFixture {
protected:
    // A new process: the record is read from the file again.
    PersistData& Relaunch() {
        // Without this reset Instance() would hand back the object already in memory, and the
        // tests would compare it with itself instead of with the file.
        PersistData::ResetInstance();
        return PersistData::Instance();
    }
    // The suffix is appended to the file name itself, with no separator: a save file X gives
    // X.corrupt in the same folder.
    std::filesystem::path Aside(const std::string& suffix = ".corrupt") const {
        std::filesystem::path p = SaveFile();
        p += suffix;
        return p;
    }
};

// Compares a selection of fields, not the whole record. Exact float comparison is fine here
// because each of these defaults has an exact float value.
void ExpectDefaults(const PersistData& d, const char* context) {
    SCOPED_TRACE(context);
    EXPECT_EQ(d.CurrentLevel, 1);
    EXPECT_EQ(d.LevelCounter, 1);
    EXPECT_EQ(d.LevelLoopStartIndex, 10);
    EXPECT_EQ(d.LastLevelIndex, 6);
    EXPECT_EQ(d.Money, 0.0f);
    EXPECT_EQ(d.Income, 2.0f);
    EXPECT_EQ(d.CurrentPlayerRank, 1000);
    EXPECT_EQ(d.MaxStartStackCountCost, MaxFloat);
    EXPECT_EQ(d.MaxIncomeCost, MaxFloat);
    EXPECT_EQ(d.MaxSpeedCost, 1000);
    EXPECT_EQ(d.MaxIncomeLevel, 200);
    EXPECT_FALSE(d.IsSkinEquipt);
}
} // namespace

TEST_F(PersistDataTest, AFreshInstallHasTheDefaultRecordAndReadingWritesNoFile) {
    PersistData& d = PersistData::Instance();
    ExpectDefaults(d, "no file");
    EXPECT_EQ(&PersistData::Instance(), &d); // one instance for the run
    // Checked after the record exists, so it would catch a first read that writes the defaults
    // out.
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    EXPECT_EQ(PersistData::persistFileLocation(), dir() / "Persist Brevlon");
}

TEST_F(PersistDataTest, ASaveIsOneBomPrefixedLineWithEveryFieldInOrder) {
    PersistData& d = PersistData::Instance();
    d.Money = 50.0f;
    d.IsSkinEquipt = true;
    ASSERT_TRUE(d.Save());

    const std::string bytes = ReadFile(SaveFile());
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // The line has no line break at its end either.
    EXPECT_EQ(bytes.find('\n'), std::string::npos);
    // A whole float keeps its ".0", and the comma in the searched text shows that another field
    // follows.
    EXPECT_NE(bytes.find("\"Money\":50.0,"), std::string::npos);
    EXPECT_NE(bytes.find("\"IsSkinEquipt\":true,"), std::string::npos);

    // The expected order of the keys in the file. A field added to the record, removed or moved
    // has to be changed here too.
    const std::vector<std::string> order = {"HighScoreSignPositionZ",
                                            "EndGameObstacleHealthReduceAmount",
                                            "EndGameDestroyPower",
                                            "CurrentLevel",
                                            "LevelCounter",
                                            "LevelLoopStartIndex",
                                            "LastLevelIndex",
                                            "Money",
                                            "GiftFillAmount",
                                            "CurrentPlayerRank",
                                            "GiftSkinIndex",
                                            "CurrentGiftSkinIndex",
                                            "IsSkinEquipt",
                                            "StoreReviewDone",
                                            "TotalInterCount",
                                            "TotalRewardedCount",
                                            "StartStackCount",
                                            "StartStackCountLevel",
                                            "StartStackCountUpgradeCost",
                                            "MaxStartStackCountLevel",
                                            "MaxStartStackCountCost",
                                            "Speed",
                                            "SpeedLevel",
                                            "SpeedUpgradeCost",
                                            "MaxSpeedLevel",
                                            "MaxSpeedCost",
                                            "Income",
                                            "IncomeLevel",
                                            "IncomeUpgradeCost",
                                            "MaxIncomeLevel",
                                            "MaxIncomeCost",
                                            "HighScore",
                                            "HighScoreSignLastZPosition"};
    // The ordered variant keeps the keys as they stand in the file; plain nlohmann::json would
    // sort them by name and hide a wrong order. The three bytes of the mark are cut off first.
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(bytes.substr(3));
    std::vector<std::string> keys;
    for (auto it = parsed.begin(); it != parsed.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, order);
    // Fails if an int is written with a decimal point, since the parser would then class 1.0 as a
    // float.
    EXPECT_TRUE(parsed["CurrentLevel"].is_number_integer());
    EXPECT_TRUE(parsed["IsSkinEquipt"].is_boolean());
}

TEST_F(PersistDataTest, FilesOverwriteOnlyTheFieldsTheyNameWithOrWithoutTheByteOrderMark) {
    struct Case {
        const char* name;
        std::string bytes;
        float money;
        int currentLevel;
    };
    // Numbers may be spelled either way: 12 fills a float, and 7.0 fills an int because it has no
    // fraction. The Money of 99 sits inside the unknown member Extra, so the outer 12 must win.
    const Case cases[] = {
        {"money only", R"({"Money":50.0})", 50.0f, 1},
        {"money only with BOM", "\xEF\xBB\xBF{\"Money\":50.0}", 50.0f, 1},
        {"unknown members",
         R"({"Version":3,"Money":12,"Extra":{"Money":99,"a":[1,2]},"List":[{"x":1}],"CurrentLevel":4})",
         12.0f, 4},
        {"pretty printed over lines", "{\n  \"CurrentLevel\" : 7.0,\n  \"Money\" : 1e3\n}\n", 1000.0f, 7},
        {"empty object", "{}", 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(SaveFile(), c.bytes);
        Debug::Capture log;
        PersistData& d = Relaunch();
        EXPECT_EQ(d.Money, c.money);
        EXPECT_EQ(d.CurrentLevel, c.currentLevel);
        // No case names these two fields, so they must still hold their defaults.
        EXPECT_EQ(d.Income, 2.0f);
        EXPECT_EQ(d.LevelLoopStartIndex, 10);
        EXPECT_EQ(log.Count(Debug::Level::Warning), 0u);
        EXPECT_EQ(ReadFile(SaveFile()), c.bytes); // reading never rewrites the file
    }
}

TEST_F(PersistDataTest, FloatsReadBackBitForBit) {
    // Values that a short decimal text would spoil: 1/3, the float just above 1, the smallest
    // denormal, and a negative zero.
    const float values[] = {MaxFloat,
                            -MaxFloat,
                            0.1f,
                            1.0f / 3.0f,
                            std::nextafter(1.0f, 2.0f),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            16777216.0f,
                            -0.0f,
                            123456.789f};
    for (float v : values) {
        PersistData& d = PersistData::Instance();
        d.Money = v;
        d.HighScore = -v;
        // Dividing by 7 gives further awkward bit patterns; for the smallest denormal the result
        // rounds to zero.
        d.MaxIncomeCost = v / 7.0f;
        ASSERT_TRUE(d.Save());
        PersistData& back = Relaunch();
        // Bits are compared because == treats 0.0 and -0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(back.Money), std::bit_cast<uint32_t>(v)) << v;
        EXPECT_EQ(std::bit_cast<uint32_t>(back.HighScore), std::bit_cast<uint32_t>(-v)) << v;
        EXPECT_EQ(std::bit_cast<uint32_t>(back.MaxIncomeCost), std::bit_cast<uint32_t>(v / 7.0f)) << v;
    }
    // The default record's largest finite floats survive too.
    PersistData::Instance().ClearInGame();
    // ClearInGame has written the file itself, so no Save is needed before the relaunch.
    EXPECT_EQ(Relaunch().MaxStartStackCountCost, MaxFloat);
}

TEST_F(PersistDataTest, ANonFiniteFloatIsSavedAsTheNearestFiniteValueSoTheFileStaysReadable) {
    PersistData& d = PersistData::Instance();
    // JSON has no notation for infinity or NaN, so writing them as they are would make the file
    // unreadable.
    d.Money = std::numeric_limits<float>::infinity();
    d.HighScore = std::numeric_limits<float>::quiet_NaN();
    Debug::Capture log;
    ASSERT_TRUE(d.Save());
    // One warning for each of the two non-finite fields.
    EXPECT_EQ(log.Count(Debug::Level::Warning), 2u);
    PersistData& back = Relaunch();
    EXPECT_EQ(back.Money, MaxFloat);
    EXPECT_EQ(back.HighScore, 0.0f);
    // No copy was put aside, which shows that the file was accepted as undamaged.
    EXPECT_FALSE(std::filesystem::exists(Aside()));
}

TEST_F(PersistDataTest, ClearInGameAtLevelSevenKeepsOnlyTheLevelInMemoryAndOnDisk) {
    PersistData& d = PersistData::Instance();
    d.CurrentLevel = 7;
    d.Money = 321.0f;
    d.LevelCounter = 6;
    d.LastLevelIndex = 8;
    d.IsSkinEquipt = true;
    d.Income = 17.0f;
    d.MaxIncomeCost = 5.0f;
    d.ClearInGame();

    // Built directly rather than through Instance(), this record holds the defaults. With the
    // level set to 7 its save text is the full expected result, so fields not listed above are
    // compared as well.
    PersistData fresh;
    fresh.CurrentLevel = 7;
    const std::string expected = fresh.ToSaveText();
    EXPECT_EQ(d.ToSaveText(), expected);
    // The test never calls Save, so ClearInGame must have written this.
    EXPECT_EQ(ReadFile(SaveFile()), expected);
    PersistData& back = Relaunch();
    EXPECT_EQ(back.CurrentLevel, 7);
    EXPECT_EQ(back.Money, 0.0f);
    EXPECT_EQ(back.LastLevelIndex, 6);
}

TEST_F(PersistDataTest, ClearDeletesTheFileWhileTheRunKeepsItsProgressUntilTheNextSave) {
    PersistData& d = PersistData::Instance();
    d.Money = 40.0f;
    d.Save();
    d.Clear();
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    EXPECT_EQ(PersistData::Instance().Money, 40.0f);
    d.Clear(); // no file: nothing to do
    // Writes the 40 still held in memory to a new file.
    d.Save();
    EXPECT_EQ(Relaunch().Money, 40.0f);
}

TEST_F(PersistDataTest, ADamagedSaveFileIsKeptAsideByteForByteAndNeverCrashesTheGame) {
    struct Case {
        const char* name;
        std::string bytes;
        int currentLevel; // what the readable part still supplies
    };
    // The length is given because the data starts with a zero byte; without it the string would
    // end there and be empty.
    const std::string garbage("\x00\xff\xfe\x7f\x89PNG\r\n\x1a\n\x00\x00\x01", 15);
    // Text that is not one complete JSON object is dropped whole, so the truncated case gives
    // level 1 although a 5 can be seen in it. In a valid object only the bad field falls back:
    // text for Money still leaves CurrentLevel at 5. 10000000000 exceeds a 32-bit int, and 1e39
    // exceeds the largest float, about 3.4e38.
    const Case cases[] = {
        {"truncated", "\xEF\xBB\xBF{\"CurrentLevel\":5,\"Money\":12", 1},
        {"binary garbage", garbage, 1},
        {"empty", "", 1},
        {"only a BOM", "\xEF\xBB\xBF", 1},
        {"an array", "[1,2,3]", 1},
        {"a bare number", "42", 1},
        {"trailing garbage", "{\"CurrentLevel\":5} x", 1},
        {"invalid UTF-8 in a name", "{\"Mo\xC3ney\":5}", 1},
        {"money is text", R"({"CurrentLevel":5,"Money":"lots"})", 5},
        {"flag is a number", R"({"CurrentLevel":5,"IsSkinEquipt":1})", 5},
        {"level too large for an int", R"({"CurrentLevel":10000000000})", 1},
        {"level has a fraction", R"({"CurrentLevel":2.5})", 1},
        {"money beyond the float range", R"({"CurrentLevel":5,"Money":1e39})", 5},
        {"null", R"({"CurrentLevel":5,"Money":null})", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the copy from the previous case; otherwise this round's copy would get a
        // numbered name and Aside() would still show the old bytes.
        std::filesystem::remove(Aside());
        WriteFile(SaveFile(), c.bytes);
        Debug::Capture log;
        // A pointer, because the assignment happens inside the assertion and a reference could not
        // be bound later.
        PersistData* d = nullptr;
        ASSERT_NO_THROW(d = &Relaunch());
        EXPECT_EQ(d->CurrentLevel, c.currentLevel);
        EXPECT_EQ(d->Money, 0.0f);
        EXPECT_FALSE(d->IsSkinEquipt);
        EXPECT_TRUE(log.Contains(Debug::Level::Warning, "kept as")) << "the player is told";
        ASSERT_TRUE(std::filesystem::exists(Aside()));
        EXPECT_EQ(ReadFile(Aside()), c.bytes);

        // The game goes on: the next save writes a good file and leaves the kept copy alone.
        d->Money = 3.0f;
        ASSERT_TRUE(d->Save());
        EXPECT_EQ(ReadFile(Aside()), c.bytes);
        EXPECT_EQ(Relaunch().Money, 3.0f);
    }
}

TEST_F(PersistDataTest, AKeptCopyIsNeverReplacedByALaterDamagedFile) {
    WriteFile(Aside(), "first damaged file");
    WriteFile(Aside(".corrupt.2"), "second damaged file");
    WriteFile(SaveFile(), "{broken");
    Debug::Capture log;
    Relaunch();
    EXPECT_EQ(ReadFile(Aside()), "first damaged file");
    EXPECT_EQ(ReadFile(Aside(".corrupt.2")), "second damaged file");
    // With .corrupt and .corrupt.2 taken, the next free number is 3.
    EXPECT_EQ(ReadFile(Aside(".corrupt.3")), "{broken");
}

// A record type loaded from the asset store rather than created with its defaults.
class AssetBackedRecord : public PersistManager<AssetBackedRecord>, public LoadAssetFrom {
public:
    // The default 1, the loader's 5 and the file's 9 all differ, so the value read tells which
    // source supplied it.
    int Value = 1;
    void VisitFields(PersistFields& f) override { f.Field("Value", Value); }
};

TEST_F(PersistDataTest, ARecordMarkedLoadAssetFromComesFromItsLoaderOrFailsWithTheCreationError) {
    // The instance and the loader are static and outlive a test, so both are put in a known state
    // first.
    AssetBackedRecord::ResetInstance();
    AssetBackedRecord::SetAssetLoader(nullptr);
    // Caught by hand rather than with EXPECT_THROW so that the message can be compared too.
    try {
        AssetBackedRecord::Instance();
        ADD_FAILURE() << "no asset: creating the instance must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "An unknown error occured while creating the instance for ScriptableSingle of type "
                     "AssetBackedRecord!");
    }

    // No reset is needed after the failure above: the failed attempt left no instance, so the next
    // Instance() call tries again with this loader.
    AssetBackedRecord::SetAssetLoader([] {
        auto r = std::make_unique<AssetBackedRecord>();
        r->Value = 5;
        return r;
    });
    EXPECT_EQ(AssetBackedRecord::Instance().Value, 5);

    // The save file still has the last word.
    AssetBackedRecord::ResetInstance();
    // This record type reads the same save file path as PersistData. The file must be in place
    // before Instance() is called, since that is when it is read.
    WriteFile(SaveFile(), R"({"Value":9})");
    EXPECT_EQ(AssetBackedRecord::Instance().Value, 9);
    AssetBackedRecord::ResetInstance();
    AssetBackedRecord::SetAssetLoader(nullptr);
}
