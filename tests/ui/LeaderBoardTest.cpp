// The level-end leaderboard: row numbers around the stored rank, the player's row, the count-up, and the
// name pool that never shows one entry twice.
#include "core/CoreFixture.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"
#include "ui/LeaderBoardController.h"

#include <map>
#include <string>
#include <vector>

namespace {

class LeaderBoardTest : public CoreFixture {
protected:
    // A board with `rows` rival rows (the last one inactive, as a scrolled-away row would be) and an animator
    // that knows the board's state and bool.
    LeaderBoardController* BuildBoard(int rows) {
        Random::InitState(7);
        LeaderBoardController* board = nullptr;
        SceneManager::AddScene("Board", [&](Scene&) {
            GameObject* go = GameObject::New("LeaderBoard");
            auto* animator = go->AddComponent<Animator>();
            animator->AddState("Idle");
            animator->AddState("ScrollLeaderBoard");
            animator->AddParameter("isFirstPlace", Animator::ParameterType::Bool);
            board = go->AddComponent<LeaderBoardController>();
            GameObject* holder = GameObject::New("Content", go->transform());
            for (int i = 0; i < rows; ++i) {
                GameObject* row = GameObject::New("Row", holder->transform());
                _rows.push_back(row->AddComponent<Text>());
                if (i == rows - 1) row->SetActive(false);
            }
            board->_contentHolder = holder->transform();
            board->_playerText = GameObject::New("Player", go->transform())->AddComponent<Text>();
        });
        SceneManager::LoadScene("Board");
        SceneManager::ProcessPendingLoads();
        _board = board;
        return board;
    }

    std::string PlayerRow() const { return _board->_playerText.Get()->text(); }
    Animator* animator() const { return _board->GetComponent<Animator>(); }

    std::vector<Text*> _rows;
    LeaderBoardController* _board = nullptr;
};

// "#998 Name" -> 998 and "Name".
std::pair<int, std::string> SplitRow(const std::string& row) {
    size_t space = row.find(' ');
    return {std::stoi(row.substr(1, space - 1)), row.substr(space + 1)};
}

TEST_F(LeaderBoardTest, RowsAreNumberedAroundTheStoredRank) {
    struct Case {
        int rank;
        std::vector<int> numbers;
        std::string playerRow;
        bool firstPlace;
    };
    for (const Case& c :
         {Case{1000, {998, 999, 1000, 1001}, "#0 PLAYER", false}, Case{3, {1, 2, 3, 4}, "#0 PLAYER", false},
          Case{2, {2, 3, 4, 5}, "#1 PLAYER", true}, Case{1, {2, 3, 4, 5}, "#1 PLAYER", true}}) {
        SCOPED_TRACE("rank " + std::to_string(c.rank));
        PersistData::Instance().CurrentPlayerRank = c.rank;
        _rows.clear();
        BuildBoard(4)->PlayLeaderAnim();
        for (size_t i = 0; i < _rows.size(); ++i)
            EXPECT_EQ(SplitRow(_rows[i]->text()).first, c.numbers[i]) << _rows[i]->text();
        EXPECT_EQ(PlayerRow(), c.playerRow);
        EXPECT_EQ(animator()->GetBool("isFirstPlace"), c.firstPlace);
        EXPECT_TRUE(animator()->IsInState("ScrollLeaderBoard"));
        Reset();
    }
}

TEST_F(LeaderBoardTest, ThePlayersRankCountsUpOverOneAndAHalfSeconds) {
    PersistData::Instance().CurrentPlayerRank = 1000;
    LeaderBoardController* board = BuildBoard(3);
    board->PlayLeaderAnim();
    EXPECT_EQ(PlayerRow(), "#0 PLAYER");
    board->TweenPlayerOrder();
    Step(45); // 0.75 s: on the way, not there
    int halfway = board->LastPlayerOrder;
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1000);
    EXPECT_EQ(PlayerRow(), "#" + std::to_string(halfway) + " PLAYER");
    Step(46);
    EXPECT_EQ(board->LastPlayerOrder, 1000);
    EXPECT_EQ(PlayerRow(), "#1000 PLAYER");
}

TEST_F(LeaderBoardTest, AtTheTopThereIsNothingToCountUp) {
    PersistData::Instance().CurrentPlayerRank = 1;
    LeaderBoardController* board = BuildBoard(3);
    board->PlayLeaderAnim();
    board->TweenPlayerOrder();
    Step(120);
    EXPECT_EQ(board->LastPlayerOrder, 0);
    EXPECT_EQ(PlayerRow(), "#1 PLAYER");
}

TEST_F(LeaderBoardTest, AWinClimbsAnEighthOfTheRankAtLeastOnePlaceAndNeverPastTheTop) {
    struct Case {
        int rank, after;
    };
    // 0 and below: a save edited by hand; the board reads it as first place.
    for (const Case& c : {Case{1000, 875}, Case{875, 766}, Case{16, 14}, Case{15, 14}, Case{9, 8}, Case{8, 7},
                          Case{7, 6}, Case{2, 1}, Case{1, 1}, Case{0, 1}, Case{-5, 1}}) {
        SCOPED_TRACE("rank " + std::to_string(c.rank));
        EXPECT_EQ(LeaderBoardController::RankAfterWin(c.rank), c.after);
    }
    // From the fresh record's 1000 a steady player reaches the top in a few dozen wins.
    int rank = 1000, wins = 0;
    while (rank > 1 && wins < 200) {
        rank = LeaderBoardController::RankAfterWin(rank);
        ++wins;
    }
    EXPECT_EQ(rank, 1);
    EXPECT_LT(wins, 60);
}

TEST_F(LeaderBoardTest, AfterAWinThePlayersRowCountsFromTheOldRankToTheNew) {
    PersistData::Instance().CurrentPlayerRank = 1000;
    LeaderBoardController* board = BuildBoard(3);
    board->LastPlayerOrder = 1000;
    board->ClimbOnWin();
    EXPECT_EQ(PersistData::Instance().CurrentPlayerRank, 875);
    board->PlayLeaderAnim();
    EXPECT_EQ(PlayerRow(), "#1000 PLAYER");
    EXPECT_EQ(SplitRow(_rows[0]->text()).first, 873); // the rivals stand around the new rank
    board->TweenPlayerOrder();
    Step(45);
    EXPECT_LT(board->LastPlayerOrder, 1000);
    EXPECT_GT(board->LastPlayerOrder, 875);
    Step(46);
    EXPECT_EQ(PlayerRow(), "#875 PLAYER");

    // Climbing to the top shows first place with nothing to count.
    PersistData::Instance().CurrentPlayerRank = 2;
    board->ClimbOnWin();
    EXPECT_EQ(PersistData::Instance().CurrentPlayerRank, 1);
    board->PlayLeaderAnim();
    EXPECT_EQ(PlayerRow(), "#1 PLAYER");
    EXPECT_TRUE(animator()->GetBool("isFirstPlace"));
}

TEST_F(LeaderBoardTest, NinetyRowsUseTheWholePoolAndOnlyTheDoubledNameRepeats) {
    LeaderBoardController* board = BuildBoard(90);
    board->SetLeaderNames();
    std::map<std::string, int> shown;
    for (Text* row : _rows)
        ++shown[SplitRow(row->text()).second];
    EXPECT_TRUE(board->names().empty());
    int repeated = 0;
    for (const auto& [name, count] : shown) {
        EXPECT_LE(count, 2) << name;
        if (count == 2) ++repeated;
    }
    EXPECT_EQ(repeated, 1);

    // The pool is not refilled: a second fill leaves the rows as they are and does not fail.
    std::string first = _rows[0]->text();
    board->SetLeaderNames();
    EXPECT_EQ(_rows[0]->text(), first);
}

} // namespace
