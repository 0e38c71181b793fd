#pragma once
// The autoplay bot: plays levels through scripted finger input as a player would — taps to start,
// steers by a look-ahead lane choice, and leaves a finished level as the level-end screen's buttons do
// (the next level after a win, the same level again after a loss), so the progress it saves is the
// progress a player would have. One JSON summary line is printed per level, once the level is left.
//
// Steering. The bot only moves a finger; it reads the course as a player reads the screen: where the
// pickups, hazards, enemies (and their counts) and gates (and their prices) stand, and the runner's own
// count. Each frame it scores a row of lanes across the road over the next stretch of course. For a lane
// it follows the runner's reachable path (it can only swerve so fast, so a lane far to the side is
// reached late) and walks the elements ahead in course order with a running count: pickups and coins
// add, a hazard it would touch costs heavily, an enemy is a gain when the running count beats it (a tie
// goes to the runner) and a heavy cost otherwise, a gate is a gain when the running count pays its price
// and a cost otherwise. Nearer things weigh more. The best lane wins, staying put on a near tie.
// Moving hazards are followed: a side-to-side one is predicted along its sweep, any other one is avoided
// over the whole width it has been seen to take.
//
// Offers. The bot answers them as a player who likes free things and spends money carefully, with taps
// on the buttons after a short look (a third of a second):
//  - an offer pop-up (the level-start skill, the continue offer, the new pen): CLAIM, which plays a
//    rewarded ad; when no ad comes (the ad network has none) it taps "No thanks";
//  - the end-game skill panel at the finish wall: the cheaper of its two offers — bought when money
//    allows, else taken "FREE" through a rewarded ad; "No thanks" when neither works out;
//  - the upgrade panel after a win: the cheapest upgrade when money allows (one a level), else the
//    cheaper one "FREE" through a rewarded ad; then "No thanks" closes the panel;
//  - the level-end screen after a win: CLAIM (the wheel's amount, through a rewarded ad), or "No thanks"
//    for the plain winnings when no ad comes; after a loss, the restart button. The gift meter's free
//    fill is left alone.
// While an ad is on screen the bot waits for it to end. Without the ad network's fill the bot plays on as
// a player who declines every offer would.
//
// Careless mode (Style::Careless) steers at random instead — a new sideways target drawn from its own
// seeded generator every so often, blind to the course — and answers offers the same way; it shows that
// the levels ask something of the player.
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/AdsService.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class Button;
class Component;
class GameObject;
class PlayerController;
class PlayerMovementController;
class SkillCanvasManager;

class AutoplayBot final : public FrameSystem, private AdsListener {
public:
    // Stops the program (Application::Quit) once levelsToPlay levels have been played and left; the
    // next level is then loaded and saved. -1 plays on for ever.
    enum class Style { Good, Careless };
    // Watching, the bot gives no input and takes no action at all: it follows a run someone else plays
    // (a replay of a run this bot played) and prints and reports the same summaries.
    enum class Role { Plays, Watches };
    explicit AutoplayBot(int levelsToPlay, Style style = Style::Good, uint64_t carelessSeed = 1,
                         Role role = Role::Plays);
    ~AutoplayBot() override;

    void OnInput() override;
    // A held bot does nothing (the window's pause); let go, it starts afresh with no finger down, since
    // the game forgot the fingers it held.
    void SetHeld(bool held);
    // Every level's summary is also kept in this file, rewritten as each level is left, as
    // {"levels": [summary, ...]} (see ReportLeftLevel for the fields). Empty: no file.
    void SetReportFile(std::string path) { _reportPath = std::move(path); }
    // Levels whose end (win or loss) the bot has seen.
    int levelsFinished() const { return _levelsFinished; }
    // Finished levels the bot has left (and reported).
    int levelsLeft() const { return _levelsLeft; }
    // How many times the bot has searched the scenes for the course's pickups: once per scene load
    // and once per frame in which objects were created, never on a quiet frame.
    int courseReads() const { return _courseReads; }

private:
    // Something on the course the lane choice weighs.
    struct Element {
        enum class Kind { Group, Coin, Hazard, Enemy, Gate };
        Kind kind;
        Ref<Component> component; // empty once gone (a collected coin)
        float z;                  // where it stood when the course was read
        float zNow;               // where it stands now (enemies walk), and how fast it goes along z
        float speedZ = 0.0f;
        float low = 0.0f, high = 0.0f; // the x range it has been seen to take (hazards: ever; others: now)
        float lastX = 0.0f;            // a side-to-side hazard: x last frame, its speed and its sweep's reach
        float speedX = 0.0f;
        float reach = 0.0f;
        float depth = 0.0f;    // half its length along z
        float halfSpan = 0.0f; // a hazard's half-width as it stands now
        int value = 1;         // pieces in a group
    };

    PlayerController* FindRunner();
    void ReadCourse();
    void UpdateElements(float runnerZ);
    struct Ahead;
    // The second lanes a plan may end in, across the road.
    static constexpr int SecondLanes = 12;
    // The scores of the plans of one first lane, one per second lane in lanes2. Each element's x1 must
    // hold the runner's x under that first lane (see Ahead). count: the runner's count now;
    // centreTolerance: how far from a wanted thing's middle the path may run to take it.
    void PlanScores(const std::vector<Ahead>& ahead, const float (&lanes2)[SecondLanes], float halfWidth,
                    int count, float centreTolerance, float (&scores)[SecondLanes]) const;
    float TargetX(const Vector3& runner);
    float CarelessTargetX();
    void Steer(PlayerController& player);
    void FinishLevel(PlayerController& player, bool won);
    void ReportLeftLevel();
    void WaitOnHold();
    void ResetLevelState();
    // True while an offer pop-up or panel is open; the bot answers it by the policy above.
    bool AnswerOpenOffer();
    // The level-end screen's buttons, by the policy above.
    void AnswerLevelEndScreen(const GameObject& screen, bool won);
    // A tap at the button's middle, through the bot's scripted input (none while watching).
    void TapButton(const Button& button);
    bool watching() const { return _role == Role::Watches; }
    bool AdOnScreen() const { return _adsOnScreen > 0; }
    void OnInterstitialOpened() override { ++_adsOnScreen; }
    void OnInterstitialClosed() override { _adsOnScreen = std::max(0, _adsOnScreen - 1); }
    void OnRewardedShown() override { ++_adsOnScreen; }
    void OnRewardedClosed() override { _adsOnScreen = std::max(0, _adsOnScreen - 1); }
    void OnRewardedResult(RewardedResult result) override;

    ScriptedInput _input;
    int _levelsToPlay;
    int _levelsFinished = 0;
    int _levelsLeft = 0;
    bool _held = false;

    // What the bot knows of the running level, read once per change.
    Ref<PlayerController> _runner;
    Ref<PlayerMovementController> _movement;
    Style _style;
    uint64_t _carelessState;
    float _carelessTarget = 0.0f;
    int _framesToNewTarget = 0;
    std::vector<Element> _elements; // sorted by z
    size_t _firstAhead = 0;         // elements before this one lie behind the runner
    float _lastRunnerZ = 0.0f;
    float _runSpeed = 8.0f; // measured forward speed, units/s
    float _chosenLane = 0.0f;
    std::vector<Ahead> _ahead; // the stretch ahead as the last lane choice saw it (kept for its storage)
    uint64_t _objectsCreatedAtRead = 0;
    int _courseReads = 0;
    Ref<SkillCanvasManager> _skillCanvas;
    Role _role;
    int _framesWithOffer = 0;
    int _framesSinceAnswer = -1; // frames since the offer's choice was last tapped; -1 not yet
    int _choiceTaps = 0;
    bool _answered = false;  // the choice was taken in (a purchase, an ad)
    float _moneySeen = 0.0f; // money while an offer is open: a drop is a purchase
    int _adsOnScreen = 0;
    int _levelEndFrames = -1; // frames since the level-end screen's claim was tapped; -1 not yet
    bool _levelEndShown = false;
    bool _liftNextFrame = false; // a button tap's finger goes up in the next frame

    int _framesInLevel = 0;
    int _framesSinceTap = 1000;
    int _framesSinceEnd = -1;
    int _framesOnHold = 0;
    bool _fingerDown = false;
    float _fingerX = 0.0f;
    float _startTime = 0.0f;
    int _peakCount = 0;
    bool _leaving = false;   // the bot has asked for the next scene
    nlohmann::json _summary; // the finished level's figures, printed once it is left
    std::string _reportPath;
    nlohmann::json _report = nlohmann::json::array();
    float _finishWallTime = -1.0f; // game time the runner reached the finish wall; -1 not yet
    int _countAtWall = 0;
    int _countAtStart = -1; // the count in the run's first frame; -1 before
    int _offersShown = 0;
    int _offersTaken = 0;
    bool _offerOpen = false;
};
