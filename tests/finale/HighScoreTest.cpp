// The distance-record sign: where it starts, when the record grows, what a failed attempt and a win
// leave for the next attempt, and the label.
#include "finale/FinaleWorld.h"
#include "platform/graphics/TextMesh.h"

namespace {

// Drives the record sign by placing the runner at chosen z positions and comparing the sign, its
// label and the stored values after a frame. While the game runs and the runner is past the sign,
// the sign follows it and the record grows by the distance gained. The record and the sign's last
// position live in data(), which outlasts a rebuild, so a second BuildWithSign acts as the next
// attempt. Starting values must be written to data() before the build.
class HighScoreTest : public FinaleWorld {
protected:
    // Searched for on each call, because a second build replaces the sign.
    HighScoreController* sign() const { return FindObjectOfType<HighScoreController>(); }
    float SignZ() const { return sign()->transform()->position().z; }
    std::string SignLabel() const { return sign()->_highScoreText.Get()->text(); }

    void BuildWithSign(float runnerZ = 0.0f) {
        FinaleOptions options;
        options.highScoreSign = true;
        options.runnerZ = runnerZ;
        BuildFinale(options);
        Step();
    }
    // Puts the runner at z and steps a frame (in Run it moves on by that frame's run).
    void MoveRunnerTo(float z) {
        // The step after the move may carry a running runner a little further, so tests compare
        // with RunnerZ() and not with the z they passed in.
        Vector3 p = runner()->transform()->position();
        runner()->transform()->SetPosition(Vector3(p.x, p.y, z));
        Step();
    }
};

TEST_F(HighScoreTest, TheLabelShowsWholeMetres) {
    struct Case {
        float metres;
        const char* label;
    };
    // Halves round up, so 12.5 shows 13m while 12.4 shows 12m.
    const Case cases[] = {{0.0f, "0m"}, {12.6f, "13m"}, {12.5f, "13m"}, {12.4f, "12m"}, {1234.7f, "1235m"}};
    for (const Case& c : cases)
        EXPECT_EQ(HighScoreController::FormatScore(c.metres), c.label) << c.metres;
}

TEST_F(HighScoreTest, AFirstAttemptStartsAtTheRunnerAndGrowsOnlyWhileRunning) {
    data().HighScore = 12.6f;
    BuildWithSign(-5.0f);
    EXPECT_FLOAT_EQ(SignZ(), -5.0f) << "no stored position: the sign starts at the runner";
    EXPECT_EQ(SignLabel(), "13m");

    MoveRunnerTo(3.0f);
    EXPECT_FLOAT_EQ(data().HighScore, 12.6f) << "Idle adds nothing";
    EXPECT_FLOAT_EQ(SignZ(), -5.0f);

    EventManager::OnGameStart.Invoke();
    MoveRunnerTo(3.0f);
    // The gain is measured from the sign at -5: about 3 + 5 = 8 metres on top of 12.6 gives 20.6
    // plus that frame's run, which the label rounds to 21m.
    EXPECT_NEAR(data().HighScore, 12.6f + RunnerZ() + 5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(SignZ(), RunnerZ()) << "the sign travels with the runner";
    EXPECT_FLOAT_EQ(data().HighScoreSignLastZPosition, RunnerZ());
    EXPECT_EQ(SignLabel(), "21m");
}

TEST_F(HighScoreTest, TheLabelKeepsUpWithTheRecordWhileTheSignTravels) {
    data().HighScore = 0.0f;
    BuildWithSign(0.0f);
    EventManager::OnGameStart.Invoke();
    struct Case {
        const char* what;
        float runnerZ;
        bool overwrite; // something else writes the label first
    };
    const Case cases[] = {{"a fraction of a metre on", 0.3f, false},
                          {"the same whole metres, label rewritten", 0.35f, true},
                          {"several metres on", 4.0f, false},
                          {"a few more", 9.2f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts a wrong text in place, so the check passes only if the sign writes its label again,
        // even where the rounded metres have not changed.
        if (c.overwrite) sign()->_highScoreText.Get()->SetText("?");
        MoveRunnerTo(c.runnerZ);
        EXPECT_EQ(SignLabel(), HighScoreController::FormatScore(data().HighScore));
    }
}

TEST_F(HighScoreTest, AFailedAttemptLeavesTheSignWhereItStoppedForTheRetry) {
    BuildWithSign();
    EventManager::OnGameStart.Invoke();
    MoveRunnerTo(120.0f);
    const float failedAt = RunnerZ();
    EXPECT_NEAR(data().HighScore, failedAt, 1e-3f);
    EXPECT_FLOAT_EQ(data().HighScoreSignLastZPosition, failedAt);

    // The retry: a new scene, the runner back at 0.
    BuildWithSign();
    // The position comes from the failed attempt, although the runner itself starts again at 0.
    EXPECT_FLOAT_EQ(SignZ(), failedAt);
    EventManager::OnGameStart.Invoke();
    MoveRunnerTo(100.0f);
    EXPECT_NEAR(data().HighScore, failedAt, 1e-3f) << "nothing until the runner passes the sign";
    EXPECT_FLOAT_EQ(SignZ(), failedAt);
    MoveRunnerTo(130.0f);
    // Only the stretch beyond the sign is added. Since the first attempt started from 0, the
    // record again equals the runner's z.
    EXPECT_NEAR(data().HighScore, RunnerZ(), 1e-3f);
    EXPECT_FLOAT_EQ(SignZ(), RunnerZ());
}

TEST_F(HighScoreTest, AWinStartsTheNextLevelsSignAtTheRunner) {
    BuildWithSign();
    EventManager::OnGameStart.Invoke();
    MoveRunnerTo(300.0f);
    const float record = data().HighScore;
    EventManager::OnGameWin.Invoke();
    // A stored 0 counts as no position, so the next build places the sign at the runner, as on a
    // first attempt.
    EXPECT_FLOAT_EQ(data().HighScoreSignLastZPosition, 0.0f);

    BuildWithSign();
    EXPECT_FLOAT_EQ(SignZ(), 0.0f) << "at the runner, although the last level went further";
    EXPECT_FLOAT_EQ(data().HighScore, record) << "the record itself is never reset";
}

} // namespace
