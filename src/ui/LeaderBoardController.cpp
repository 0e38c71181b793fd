/*
 * Stages the player's climb on an invented board. After a win ClimbOnWin has to run first: it
 * keeps the old rank in LastPlayerOrder and stores the new one. PlayLeaderAnim then numbers the
 * rivals around the stored rank and shows the player at the old one, and TweenPlayerOrder counts
 * from there to the stored rank. Ranks 1 and 2 are both presented as first place, without a count.
 */
#include "ui/LeaderBoardController.h"

#include "core/PersistData.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// Invented rivals: common first names and surnames, a few as a full name. "Mia Santos" is there twice,
// so two rows of one board may show it.
constexpr const char* _rivalNames[] = {
    "Oliver",   "Emma",    "Liam",   "Sofia",      "Noah",   "Mia Santos", "Lucas",        "Hannah", "Mateo",
    "Chloe",    "Elijah",  "Ava",    "Johnson",    "Nguyen", "Garcia",     "Kowalski",     "Okafor", "Petrov",
    "Isabella", "Ethan",   "Amara",  "Leo",        "Zoe",    "Hugo",       "Lena Fischer", "Ravi",   "Yuki",
    "Omar",     "Freya",   "Diego",  "Martin",     "Ingrid", "Tomas",      "Aisha",        "Felix",  "Nora",
    "Brown",    "Silva",   "Miller", "Rossi",      "Kim",    "Haddad",     "Jonas",        "Elena",  "Samuel",
    "Lucia",    "Adam",    "Maya",   "Sam Carter", "Iris",   "Jack",       "Alice",        "Daniel", "Clara",
    "Moreno",   "Novak",   "Jensen", "Costa",      "Murphy", "Tanaka",     "Victor",       "Grace",  "Max",
    "Layla",    "Oscar",   "Ruby",   "Ahmed",      "Julia",  "Finn",       "Sara Lind",    "Kai",    "Anna",
    "Wright",   "Ivanova", "Dubois", "Sato",       "Lopez",  "Hansen",     "Mia Santos",   "Theo",   "Eva",
    "Nico",     "Lily",    "Arjun",  "Ella",       "Marco",  "Priya",      "Ben Okoro",    "Stella", "Erik",
};
// The header's limit of 90 rival rows rests on this count, so the two have to change together.
static_assert(std::size(_rivalNames) == 90);

constexpr float _countUpSeconds = 1.5f;
// The share of the rank a won level climbs.
constexpr int _climbDivisor = 8;

} // namespace

LeaderBoardController::LeaderBoardController() : _names(std::begin(_rivalNames), std::end(_rivalNames)) {}

void LeaderBoardController::Awake() {
    _animator = GetComponent<Animator>();
}

// Rank 80 drops by 80 / 8 = 10 to 70. Below 8 the integer division gives 0, so the inner max
// forces one place: 5 becomes 4.
int LeaderBoardController::RankAfterWin(int rank) {
    if (rank <= 1) return 1;
    return std::max(1, rank - std::max(1, rank / _climbDivisor));
}

void LeaderBoardController::ClimbOnWin() {
    // A reference into the record: the old rank must be copied out before the assignment below
    // overwrites it.
    int& rank = PersistData::Instance().CurrentPlayerRank;
    LastPlayerOrder = rank;
    rank = RankAfterWin(rank);
}

void LeaderBoardController::SetLeaderNames() {
    _userTexts.clear();
    Transform* holder = _contentHolder.Get();
    if (holder == nullptr) return;
    // The search can also return a text on the holder itself, which is not a row.
    for (Text* row : holder->gameObject()->GetComponentsInChildren<Text>(true))
        if (row->gameObject() != holder->gameObject()) _userTexts.emplace_back(row);

    const int rank = PersistData::Instance().CurrentPlayerRank;
    for (size_t i = 0; i < _userTexts.size(); ++i) {
        if (_names.empty()) break; // the pool is never refilled: rows beyond it keep their text
        const int pick = Random::Range(0, static_cast<int>(_names.size()));
        // With a stored rank of 40 the rows read 38, 39, 40, 41 and so on; with rank 1 or 2 they
        // start at 2, below the player's #1.
        const long long number =
            rank <= 2 ? static_cast<long long>(i) + 2 : rank + static_cast<long long>(i) - 2;
        _userTexts[i]->SetText("#" + std::to_string(number) + " " + _names[static_cast<size_t>(pick)]);
        _names.erase(_names.begin() + pick);
    }
}

void LeaderBoardController::PlayLeaderAnim() {
    SetLeaderNames();
    const bool firstPlace = PersistData::Instance().CurrentPlayerRank <= 2;
    ShowPlayerOrder(firstPlace ? 1 : LastPlayerOrder);
    if (Animator* animator = _animator.Get()) {
        animator->SetBool("isFirstPlace", firstPlace);
        animator->Play("ScrollLeaderBoard");
    }
}

void LeaderBoardController::TweenPlayerOrder() {
    const int rank = PersistData::Instance().CurrentPlayerRank;
    if (rank <= 2) return;
    // The tween reads its start from LastPlayerOrder and writes each step back there, so field and
    // label stay equal.
    Tweens::To(
        this, [this] { return LastPlayerOrder; },
        [this](int value) {
            LastPlayerOrder = value;
            ShowPlayerOrder(value);
        },
        rank, _countUpSeconds);
}

void LeaderBoardController::ShowPlayerOrder(int order) {
    if (Text* text = _playerText.Get()) text->SetText("#" + std::to_string(order) + " PLAYER");
}
