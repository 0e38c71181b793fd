#pragma once
// Puts the runner into a state the way the game gets there: along the shortest chain of allowed changes
// from the state it is in (a fresh level starts Idle), each made through PlayerController::ChangeState.
//   BuildWorld();
//   EnterState(States::Hold);   // Idle -> Run -> OnFinishWall -> Hold
#include "player/PlayerController.h"

#include <gtest/gtest.h>
#include <map>
#include <queue>
#include <vector>

inline void EnterState(PlayerController::PlayerStates target) {
    using States = PlayerController::PlayerStates;
    const States all[] = {States::Idle,   States::Run,     States::Dead, States::OnFinishWall,
                          States::Finish, States::OnSwing, States::Hold};
    States from = PlayerController::PlayerState;
    std::map<States, States> cameFrom;
    std::queue<States> open;
    open.push(from);
    cameFrom[from] = from;
    while (!open.empty() && !cameFrom.count(target)) {
        States at = open.front();
        open.pop();
        for (States next : all)
            if (!cameFrom.count(next) && PlayerController::IsAllowedChange(at, next)) {
                cameFrom[next] = at;
                open.push(next);
            }
    }
    ASSERT_TRUE(cameFrom.count(target)) << "no allowed way from " << PlayerController::StateName(from)
                                        << " to " << PlayerController::StateName(target);
    std::vector<States> path;
    for (States at = target; at != from; at = cameFrom[at])
        path.push_back(at);
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        ASSERT_TRUE(PlayerController::ChangeState(*it));
}
