#pragma once
// The level-end screen's local leaderboard: rival rows filled with invented names around the player's
// stored rank, the player's own row, and a count-up of the player's rank. Nothing leaves the device.
//
// The name pool is built with the component and shrinks as rows take names (one per row per fill); it is
// never refilled, so a board shows at most 90 rival rows per scene load. One pool entry is there twice.
//
// Every won level climbs the board: the stored rank drops by an eighth (at least one place, never past
// first), and the player's row then counts from the old rank to the new one. A lost level keeps the rank.
#include "platform/Component.h"
#include "platform/Object.h"

#include <string>
#include <vector>

class Animator;
class Text;
class Transform;

class LeaderBoardController : public Behaviour {
public:
    LeaderBoardController();
    LeaderBoardController(const LeaderBoardController& other) = default;

    // Fills the rows, shows the player's row and plays the board's scroll state "ScrollLeaderBoard".
    void PlayLeaderAnim();
    // Counts the player's row up from LastPlayerOrder to the stored rank over 1.5 s; nothing at rank 1 or 2.
    void TweenPlayerOrder();
    // Gives every text row under _contentHolder (inactive ones too, in hierarchy order) a number and a name.
    void SetLeaderNames();
    // A won level (the scene calls it as the board shows after a win): the player's row starts at the rank
    // held so far and the stored rank climbs (saved with the next save).
    void ClimbOnWin();
    // The rank after one more won level (a stored rank below 1 counts as 1).
    static int RankAfterWin(int rank);

    // The rank shown on the player's row while it counts up.
    int LastPlayerOrder = 0;

    Ref<Transform> _contentHolder;
    Ref<Text> _playerText;

    // Names still free to be shown on this board.
    const std::vector<std::string>& names() const { return _names; }

protected:
    void Awake() override;

private:
    void ShowPlayerOrder(int order);

    std::vector<Ref<Text>> _userTexts;
    Ref<Animator> _animator;
    std::vector<std::string> _names;
};
