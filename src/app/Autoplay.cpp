#include "app/Autoplay.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/LevelStats.h"
#include "core/PersistData.h"
#include "course/CollectableGroupController.h"
#include "course/EnemyController.h"
#include "course/MoneyCollectable.h"
#include "course/ObstacleController.h"
#include "course/SplineGateController.h"
#include "finale/EndGameCashController.h"
#include "finale/EndGameController.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/input/Screen.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "player/PlayerController.h"
#include "player/PlayerMovementController.h"
#include "player/SwerveInputSystem.h"
#include "skills/DamageHealthController.h"
#include "skills/EndGameSkillController.h"
#include "skills/PopupManager.h"
#include "skills/SkillCanvasManager.h"
#include "ui/EndGameUIManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace {
using States = PlayerController::PlayerStates;

// How far ahead the bot looks for pickups, and how hard it steers towards them.
constexpr float LookAhead = 28.0f;
constexpr float MinAhead = 1.5f;         // what is still beside the runner still counts
constexpr float SteerGain = 4.0f;        // wanted sideways speed per unit of offset, units/s
constexpr float MaxDragPerFrame = 24.0f; // pixels
constexpr int FramesAfterEnd = 90;
constexpr int FramesBeforeDecline = 240; // the offer is raised 2 s after the hold begins

double Rounded(float value, double scale) {
    return std::round(static_cast<double>(value) * scale) / scale;
}

float FingerY() {
    return static_cast<float>(Screen::height()) * 0.25f;
}

// Every object ever made, counted: it moves whenever something is created, which is when the course
// can have gained a pickup. Destroying leaves it alone (the live count falls as the destroyed count rises).
uint64_t ObjectsCreated() {
    return Object::LiveCount() + Object::DestroyedCount();
}

bool IsActive(const Component* c) {
    return c->gameObject()->activeInHierarchy();
}

// A button named `name` under root that is on screen and takes presses.
Button* ShownButton(const GameObject* root, std::string_view name) {
    if (!root || !root->activeInHierarchy()) return nullptr;
    for (Button* b : root->GetComponentsInChildren<Button>())
        if (b->gameObject()->name() == name && b->IsInteractable()) return b;
    return nullptr;
}
} // namespace

AutoplayBot::AutoplayBot(int levelsToPlay, Style style, uint64_t carelessSeed, Role role)
    : _levelsToPlay(levelsToPlay), _style(style), _carelessState(carelessSeed), _role(role) {
    if (!watching()) _input.Install();
    // Before Input reads the backend, so what the bot does is seen in the same frame.
    Engine::AddSystem(this, -200);
    Services::Ads().AddListener(this);
}

AutoplayBot::~AutoplayBot() {
    Services::Ads().RemoveListener(this);
    Engine::RemoveSystem(this);
}

// A reward earned is an offer taken (the bot only watches rewarded ads for offers).
void AutoplayBot::OnRewardedResult(RewardedResult result) {
    if (result == RewardedResult::Finished) ++_offersTaken;
}

void AutoplayBot::ResetLevelState() {
    _framesInLevel = 0;
    _framesSinceTap = 1000;
    _framesSinceEnd = -1;
    _framesOnHold = 0;
    _fingerDown = false;
    _peakCount = 0;
    _leaving = false;
    _summary = nullptr;
    _startTime = Time::GameTime();
    _chosenLane = 0.0f;
    _finishWallTime = -1.0f;
    _countAtWall = 0;
    _countAtStart = -1;
    _offersShown = _offersTaken = 0;
    _offerOpen = false;
    _framesWithOffer = 0;
    _framesSinceAnswer = -1;
    _choiceTaps = 0;
    _levelEndFrames = -1;
    _levelEndShown = false;
    _lastRunnerZ = 0.0f;
    _runSpeed = 8.0f;
    _input.Clear();
}

PlayerController* AutoplayBot::FindRunner() {
    PlayerController* runner = _runner.Get();
    if (runner && IsActive(runner)) return runner;
    // Gone with its scene (or switched off): look again, which also finds a new level's runner.
    runner = FindObjectOfType<PlayerController>();
    if (!runner) return nullptr;
    if (runner != _runner.Get()) {
        // A level left through its own screen's button: report it now that the next one is loaded.
        if (!_summary.is_null() && _framesSinceEnd >= 0) ReportLeftLevel();
        _runner = runner;
        _movement = runner->GetComponent<PlayerMovementController>();
        ResetLevelState();
        ReadCourse();
    }
    return runner;
}

namespace {
// The x range of every collider in the world under the component's object; false when none is.
bool ColliderSpan(const Component& c, float& low, float& high, float* depth = nullptr) {
    bool any = false;
    // Every element ahead is measured every frame: no list of its colliders is made for it.
    c.gameObject()->ForEachComponentInChildren<Collider>([&](Collider* collider) {
        Bounds b = collider->bounds();
        if (b.extents == Vector3(0.0f)) return; // not in the world
        low = any ? std::min(low, b.min().x) : b.min().x;
        high = any ? std::max(high, b.max().x) : b.max().x;
        if (depth) *depth = std::max(any ? *depth : 0.0f, b.extents.z);
        any = true;
    });
    return any;
}

// The next number of a small 64-bit generator (splitmix), the careless bot's own: it leaves the game's
// random numbers alone, so the course plays as it would for anyone.
uint64_t NextRandom(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

void AutoplayBot::ReadCourse() {
    // Everything the lane choice weighs, in course order; at equal z in the order found (groups, coins,
    // hazards, enemies, gates), so a run does not depend on object ids.
    std::vector<Element> elements;
    auto add = [&](Element::Kind kind, Component* c, int value) {
        const float z = c->transform()->position().z;
        Element e{kind, c, z, z};
        e.value = value;
        float x = c->transform()->position().x;
        if (!ColliderSpan(*c, e.low, e.high, &e.depth)) e.low = e.high = x;
        e.lastX = x;
        e.reach = std::fabs(x);
        e.halfSpan = (e.high - e.low) * 0.5f;
        elements.push_back(e);
    };
    for (CollectableGroupController* group : FindObjectsOfType<CollectableGroupController>())
        add(Element::Kind::Group, group, std::max(1, group->_collectableCount));
    for (MoneyCollectable* coin : FindObjectsOfType<MoneyCollectable>())
        add(Element::Kind::Coin, coin, 1);
    for (ObstacleController* hazard : FindObjectsOfType<ObstacleController>())
        add(Element::Kind::Hazard, hazard, hazard->_givenDamageAmount);
    for (EnemyController* enemy : FindObjectsOfType<EnemyController>())
        add(Element::Kind::Enemy, enemy, enemy->EnemyLevel);
    for (SplineGateController* gate : FindObjectsOfType<SplineGateController>())
        add(Element::Kind::Gate, gate, static_cast<int>(std::ceil(gate->_cost)));
    std::stable_sort(elements.begin(), elements.end(),
                     [](const Element& a, const Element& b) { return a.z < b.z; });
    _elements = std::move(elements);
    _firstAhead = 0;
    _skillCanvas = FindObjectOfType<SkillCanvasManager>();
    _objectsCreatedAtRead = ObjectsCreated();
    ++_courseReads;
}

// Follows what moves: where each element ahead stands now, the sweep of the side-to-side hazards, and
// the whole width any other moving hazard has been seen to take.
void AutoplayBot::UpdateElements(float runnerZ) {
    while (_firstAhead < _elements.size() &&
           std::max(_elements[_firstAhead].z, _elements[_firstAhead].zNow) - runnerZ <= -MinAhead)
        ++_firstAhead;
    const float dt = std::max(1e-4f, Time::DeltaTime());
    for (size_t i = _firstAhead; i < _elements.size() && _elements[i].z - runnerZ < LookAhead; ++i) {
        Element& e = _elements[i];
        Component* c = e.component.Get();
        if (!c || !IsActive(c)) continue;
        const Vector3 at = c->transform()->position();
        const float x = at.x;
        e.speedZ = (at.z - e.zNow) / dt;
        e.zNow = at.z;
        float low = x, high = x;
        ColliderSpan(*c, low, high, &e.depth);
        if (e.kind != Element::Kind::Hazard) {
            e.low = low;
            e.high = high;
        } else {
            e.low = std::min(e.low, low);
            e.high = std::max(e.high, high);
            e.speedX = (x - e.lastX) / dt;
            e.halfSpan = (high - low) * 0.5f;
            e.reach = std::max(e.reach, std::fabs(x));
        }
        e.lastX = x;
    }
}

// One element of the stretch ahead as a plan sees it: where it is met and when. The runner's x over
// time under a plan is x(s) = L2 + (x1(s) - L2) f2(s), with x1(s) = L1 + (x0 - L1) f1(s): the finger
// closes the gap to the first lane at a rate in proportion to it (see Steer) until the switch, then to
// the second. f1 and f2 depend on the time only, so they are worked out once per element.
struct AutoplayBot::Ahead {
    const Element* element;
    Component* component;
    float low, high;    // the x range it takes when met
    float middle;       // halfway between them
    float weight;       // nearer things weigh more
    float f1[3], f2[3]; // at entering its length, at its middle, at leaving it
    float x1[3];        // x1(s) at those times under the first lane being weighed (shared by its plans)
};

// How good each plan is: the elements ahead met on the way, in course order, with a running count per
// plan. The plans of one first lane walk the elements side by side; each plan's arithmetic is its own.
void AutoplayBot::PlanScores(const std::vector<Ahead>& ahead, const float (&lanes2)[SecondLanes],
                             float halfWidth, int count, float centreTolerance,
                             float (&scores)[SecondLanes]) const {
    constexpr int N = SecondLanes;
    int counts[N];
    for (int j = 0; j < N; ++j) {
        scores[j] = 0.0f;
        counts[j] = count;
    }
    for (const Ahead& a : ahead) {
        // Whatever could cost is met by any touch, with room to spare; what is wanted counts only when
        // the path runs through its middle, since its trigger can be smaller than what it shows.
        // Written branch-free so that the compiler can take several plans at once.
        int touches[N], centred[N];
        int anyTouch = 0;
        for (int j = 0; j < N; ++j) {
            const float lane2 = lanes2[j];
            const float x0 = lane2 + (a.x1[0] - lane2) * a.f2[0];
            const float x1 = lane2 + (a.x1[1] - lane2) * a.f2[1];
            const float x2 = lane2 + (a.x1[2] - lane2) * a.f2[2];
            // As std::min and std::max over {x0, x1, x2}: the first of equal values wins.
            float xMin = x0, xMax = x0;
            xMin = x1 < xMin ? x1 : xMin;
            xMin = x2 < xMin ? x2 : xMin;
            xMax = xMax < x1 ? x1 : xMax;
            xMax = xMax < x2 ? x2 : xMax;
            touches[j] = (xMax + halfWidth + 0.35f > a.low) & (xMin - halfWidth - 0.35f < a.high);
            centred[j] = std::fabs(x1 - a.middle) < centreTolerance;
            anyTouch |= touches[j];
        }
        if (!anyTouch) continue;
        const Element& e = *a.element;
        switch (e.kind) {
        case Element::Kind::Group:
            for (int j = 0; j < N; ++j)
                if (touches[j] && centred[j]) {
                    counts[j] += e.value;
                    scores[j] += a.weight * 3.0f * static_cast<float>(e.value);
                }
            break;
        case Element::Kind::Coin:
            for (int j = 0; j < N; ++j)
                if (touches[j] && centred[j]) scores[j] += a.weight * 2.0f;
            break;
        case Element::Kind::Hazard:
            for (int j = 0; j < N; ++j)
                if (touches[j]) {
                    scores[j] -= a.weight * (60.0f + 10.0f * static_cast<float>(e.value));
                    counts[j] = std::max(0, counts[j] - e.value);
                }
            break;
        case Element::Kind::Enemy: {
            const int level = static_cast<EnemyController*>(a.component)->EnemyLevel;
            for (int j = 0; j < N; ++j) {
                if (!touches[j]) continue;
                if (counts[j] >= level) {
                    if (!centred[j]) continue;
                    scores[j] += a.weight * 3.0f * static_cast<float>(level);
                    counts[j] += level;
                } else {
                    scores[j] -= a.weight * 120.0f;
                    counts[j] = std::max(0, counts[j] - 2);
                }
            }
            break;
        }
        case Element::Kind::Gate: {
            const float cost = static_cast<SplineGateController*>(a.component)->_cost;
            for (int j = 0; j < N; ++j) {
                if (!touches[j]) continue;
                if (static_cast<float>(counts[j]) < cost)
                    scores[j] -= a.weight * 80.0f;
                else if (centred[j])
                    scores[j] += a.weight * 20.0f;
            }
            break;
        }
        }
    }
}

// The lane the look-ahead likes best. A plan is a first lane, held until the runner has passed the
// nearest element ahead, then a second lane for the rest of the stretch: so the bot can take the group
// in front of it and still be on the open side of the hazards behind it. The first lane of the best plan
// is steered for; the middle of the road when nothing ahead counts.
float AutoplayBot::TargetX(const Vector3& runner) {
    UpdateElements(runner.z);
    PlayerMovementController* movement = _movement.Get();
    const float limit = movement ? movement->_playerSettings.MaxSwerveAmount() - 0.1f : 2.6f;
    float halfWidth = 0.25f;
    if (PlayerController* player = _runner.Get())
        if (auto* capsule = player->GetComponent<CapsuleCollider>())
            halfWidth = std::max(halfWidth, capsule->bounds().extents.x);

    // The elements ahead, with their times: when the runner enters, crosses and leaves each one.
    std::vector<Ahead>& ahead = _ahead;
    ahead.clear();
    std::vector<std::array<float, 3>> times;
    float switchAt = 1e30f;
    for (size_t i = _firstAhead; i < _elements.size() && _elements[i].z - runner.z < LookAhead; ++i) {
        const Element& e = _elements[i];
        Component* c = e.component.Get();
        if (!c || !IsActive(c) || e.zNow - runner.z < -MinAhead) continue;
        if (e.kind == Element::Kind::Hazard && static_cast<ObstacleController*>(c)->isHit()) continue;
        if (e.kind == Element::Kind::Enemy && static_cast<EnemyController*>(c)->isDead()) continue;
        const float gap = std::max(0.0f, e.zNow - runner.z);
        const float closing = std::max(1.0f, _runSpeed - std::max(0.0f, e.speedZ));
        const float t = gap / closing, half = (e.depth + halfWidth) / closing;
        Ahead a{&e, c, e.low, e.high, 0.0f, 1.0f / (1.0f + gap / 12.0f), {}, {}, {}};
        if (e.kind == Element::Kind::Hazard && std::fabs(e.speedX) > 0.05f) {
            // Side to side along a known sweep: where it will be, bouncing at the ends.
            float centre = e.lastX + e.speedX * t;
            const float r = e.reach;
            for (int bounce = 0; bounce < 4 && r > 0.0f && (centre > r || centre < -r); ++bounce)
                centre = centre > r ? 2.0f * r - centre : -2.0f * r - centre;
            a.low = centre - e.halfSpan;
            a.high = centre + e.halfSpan;
        }
        a.middle = 0.5f * (a.low + a.high);
        ahead.push_back(a);
        times.push_back({t - half, t, t + half});
        if (t + half > 0.0f) switchAt = std::min(switchAt, t + half);
    }
    switchAt = std::max(0.3f, std::min(switchAt, 3.0f));
    for (size_t i = 0; i < ahead.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            const float s = std::max(0.0f, times[i][k]);
            ahead[i].f1[k] = std::exp(-SteerGain * std::min(s, switchAt));
            ahead[i].f2[k] = std::exp(-SteerGain * std::max(0.0f, s - switchAt));
        }

    constexpr int FirstLanes = 23;
    auto laneOf = [limit](int i, int lanes) {
        return -limit + 2.0f * limit * static_cast<float>(i) / static_cast<float>(lanes - 1);
    };
    float lanes2[SecondLanes];
    for (int j = 0; j < SecondLanes; ++j)
        lanes2[j] = laneOf(j, SecondLanes);
    // The same for every plan: the count the runner starts from and how near the middle of a wanted
    // thing the path must run.
    const PlayerController* player = _runner.Get();
    const int count = player ? player->PlayerLevel : 0;
    const float centreTolerance = std::max(0.3f, 0.8f * halfWidth);
    float best = _chosenLane, bestScore = -1e30f;
    for (int i = 0; i < FirstLanes; ++i) {
        const float lane1 = laneOf(i, FirstLanes);
        for (Ahead& a : ahead)
            for (int k = 0; k < 3; ++k)
                a.x1[k] = lane1 + (runner.x - lane1) * a.f1[k];
        float scores[SecondLanes];
        PlanScores(ahead, lanes2, halfWidth, count, centreTolerance, scores);
        for (int j = 0; j < SecondLanes; ++j) {
            const float lane2 = lanes2[j];
            // Staying put wins near ties, and the middle wins when nothing counts.
            const float s = scores[j] - 0.2f * std::fabs(lane1 - _chosenLane) - 0.02f * std::fabs(lane1) -
                            0.05f * std::fabs(lane2);
            if (s > bestScore) {
                bestScore = s;
                best = lane1;
            }
        }
    }
    _chosenLane = best;
    return best;
}

// Careless play: a new random place across the road now and then, whatever lies ahead.
float AutoplayBot::CarelessTargetX() {
    if (--_framesToNewTarget <= 0) {
        const float limit = 2.75f;
        _carelessTarget = -limit + 2.0f * limit * static_cast<float>(NextRandom(_carelessState) >> 40) /
                                       static_cast<float>(1 << 24);
        _framesToNewTarget = 20 + static_cast<int>(NextRandom(_carelessState) % 60);
    }
    return _carelessTarget;
}

bool AutoplayBot::AnswerOpenOffer() {
    SkillCanvasManager* canvas = _skillCanvas.Get();
    if (!canvas) return false;
    auto open = [](const Ref<GameObject>& group) {
        GameObject* g = group.Get();
        return g && g->activeInHierarchy() ? g : nullptr;
    };
    GameObject* popup = open(canvas->_gameStartSkillParent);
    GameObject* skills = open(canvas->_endGameEnterSkillParent);
    GameObject* upgrades = open(canvas->_endGameFinishUpgradeParent);
    GameObject* offer = popup ? popup : skills ? skills : upgrades;
    const float money = PersistData::Instance().Money;
    if (!offer) {
        _framesWithOffer = 0;
        _framesSinceAnswer = -1;
        _answered = false;
        _offerOpen = false;
        return false;
    }
    if (!_offerOpen) {
        ++_offersShown;
        _moneySeen = money;
        _choiceTaps = 0;
        _answered = false;
    }
    _offerOpen = true;
    if (money < _moneySeen) {
        ++_offersTaken; // bought
        _answered = true;
    }
    _moneySeen = money;
    if (AdOnScreen()) {
        _answered = true; // a reward comes or not: either way the choice was taken in
        return true;
    }
    ++_framesWithOffer;

    // The policy's choice, tapped up to three times while the offer comes in (a tap on a button still
    // moving in can miss it): a pop-up's claim, a panel's cheaper offer (bought, or "FREE" by an ad).
    // Still open a while later (no ad came, or the upgrade panel waits for more): "No thanks".
    constexpr int LookFrames = 20, TapEvery = 20, ChoiceTaps = 3;
    if (!_answered && _choiceTaps < ChoiceTaps && _framesWithOffer == LookFrames + _choiceTaps * TapEvery) {
        Button* choice = nullptr;
        if (popup) {
            choice = ShownButton(popup, "ClaimButton");
        } else if (skills) {
            if (auto* p = skills->GetComponentInChildren<EndGameSkillController>(true))
                choice = ShownButton(skills,
                                     p->destroyerCost() < p->giantWidthCost() ? "JumpButton" : "KnifeButton");
        } else if (auto* p = upgrades->GetComponentInChildren<DamageHealthController>(true)) {
            choice = ShownButton(upgrades, p->obstacleHealthCost() < p->powerMoneyCost() ? "ObstacleButton"
                                                                                         : "DamageButton");
        }
        ++_choiceTaps;
        if (choice) TapButton(*choice);
        _framesSinceAnswer = 0;
        return true;
    }
    if (_framesSinceAnswer >= 0 && ++_framesSinceAnswer >= 2 * TapEvery &&
        (_answered || _choiceTaps >= ChoiceTaps) && _framesSinceAnswer % TapEvery == 0)
        if (Button* no = ShownButton(offer, "NoThanksButton")) TapButton(*no);
    return true;
}

void AutoplayBot::AnswerLevelEndScreen(const GameObject& screen, bool won) {
    if (!won) {
        if (Button* restart = ShownButton(&screen, "RestartButton"); restart && _framesSinceEnd % 30 == 0)
            TapButton(*restart);
        return;
    }
    // The claim is tapped a few times while the screen comes in (a tap on a button still moving in can
    // miss it); once it went through its button stops taking taps and the level is on its way out. Still
    // there after that (no ad came), the plain winnings are taken.
    Button* claim = ShownButton(&screen, "ContinueButton");
    if (!claim) return;
    if (!_levelEndShown) {
        _levelEndShown = true;
        ++_offersShown;
        _levelEndFrames = 0;
    }
    if (AdOnScreen() || ++_levelEndFrames % 30 != 0) return;
    if (_levelEndFrames <= 90)
        TapButton(*claim);
    else if (Button* no = ShownButton(&screen, "NoThanksButton"))
        TapButton(*no);
}

void AutoplayBot::TapButton(const Button& button) {
    // Down in this frame, up in the next, as a finger would.
    _liftNextFrame = true;
    if (watching()) return;
    const Vector3 at = button.transform()->position();
    if (_fingerDown) _input.Release(0);
    _input.Press(0, Vector2(at.x, at.y));
    _fingerDown = false;
}

void AutoplayBot::SetHeld(bool held) {
    if (_held == held) return;
    _held = held;
    if (!held) {
        _input.Clear();
        _fingerDown = false;
    }
}

void AutoplayBot::OnInput() {
    if (_held) return;
    if (watching()) _input.Clear(); // nobody reads the watcher's fingers
    if (_liftNextFrame) {
        if (!watching()) _input.Release(0);
        _liftNextFrame = false;
        return;
    }
    if (_leaving) ReportLeftLevel();
    PlayerController* player = FindRunner();
    if (!player) return;
    if (ObjectsCreated() != _objectsCreatedAtRead) ReadCourse();
    ++_framesInLevel;
    _peakCount = std::max(_peakCount, player->PlayerLevel);
    if (AnswerOpenOffer()) return;

    switch (PlayerController::PlayerState) {
    case States::Idle:
        // Let the level settle, then tap in the lower middle of the screen, away from the HUD.
        if (_framesInLevel > 20 && ++_framesSinceTap > 30) {
            _input.Tap(Vector2(static_cast<float>(Screen::width()) * 0.5f, FingerY()));
            _framesSinceTap = 0;
            _startTime = Time::GameTime();
        }
        break;
    case States::OnFinishWall:
        if (_finishWallTime < 0.0f) {
            _finishWallTime = Time::GameTime();
            _countAtWall = player->PlayerLevel;
        }
        if (!watching()) Steer(*player);
        break;
    case States::Run:
        // The start stack (upgrades and skills) joins as the run starts, before anything is collected.
        if (_countAtStart < 0) _countAtStart = player->PlayerLevel;
        if (!watching()) Steer(*player);
        break;
    case States::Finish:
    case States::Dead:
        FinishLevel(*player, PlayerController::PlayerState == States::Finish);
        break;
    case States::OnSwing:
    case States::Hold:
        if (_fingerDown) {
            _input.Release(0);
            _fingerDown = false;
        }
        if (PlayerController::PlayerState == States::Hold) WaitOnHold();
        break;
    }
    if (PlayerController::PlayerState != States::Hold) _framesOnHold = 0;
}

// The stack ran out on the strip with a continue offer due: the offer comes up after a moment, in the
// skill canvas's pop-up, which the bot answers with its offer policy. In a scene without that canvas no
// screen is there to answer the offer, and the bot declines it as the pop-up's decline would: the level
// is won with the empty stack.
void AutoplayBot::WaitOnHold() {
    if (watching() || _skillCanvas.Get()) return;
    if (++_framesOnHold < FramesBeforeDecline || Time::TimeScale() == 0.0f) return;
    _framesOnHold = 0;
    ++_offersShown; // the continue offer, declined
    EventManager::OnGameWin.Invoke();
}

void AutoplayBot::Steer(PlayerController& player) {
    PlayerMovementController* movement = _movement.Get();
    if (!movement) return;
    Vector3 position = player.transform()->position();
    // The forward speed, measured: speed roads and paths change it.
    if (Time::DeltaTime() > 0.0f && position.z > _lastRunnerZ) {
        const float measured = (position.z - _lastRunnerZ) / Time::DeltaTime();
        if (measured < 60.0f) _runSpeed = Mathf::Clamp(0.8f * _runSpeed + 0.2f * measured, 2.0f, 40.0f);
    }
    _lastRunnerZ = position.z;
    const float target = _style == Style::Careless ? CarelessTargetX() : TargetX(position);
    float wantedSpeed = (target - position.x) * SteerGain;
    float swerveSpeed = std::max(0.01f, movement->_playerSettings.SwerveSpeed());
    // The swerve reads drags in reference-screen pixels; the finger moves in this screen's.
    float drag = SwerveInputSystem::ToScreenPixels(
        Mathf::Clamp(wantedSpeed / swerveSpeed, -MaxDragPerFrame, MaxDragPerFrame));

    float width = static_cast<float>(Screen::width());
    if (!_fingerDown || _fingerX + drag < 0.0f || _fingerX + drag > width) {
        // Out of room on the glass: lift and put the finger back in the middle.
        if (_fingerDown) _input.Release(0);
        _fingerX = width * 0.5f;
        _input.Press(0, Vector2(_fingerX, FingerY()));
        _fingerDown = true;
        return;
    }
    _fingerX += drag;
    _input.Move(0, Vector2(_fingerX, FingerY()));
}

void AutoplayBot::FinishLevel(PlayerController& player, bool won) {
    if (_fingerDown) {
        _input.Release(0);
        _fingerDown = false;
    }
    if (_framesSinceEnd < 0) {
        LevelManager* level = LevelManager::Instance();
        // How far the runner got past the finish wall, and what the strip's cash piles paid.
        float stripDistance = 0.0f;
        if (EndGameController* wall = FindObjectOfType<EndGameController>())
            stripDistance =
                std::max(0.0f, player.transform()->position().z - wall->transform()->position().z);
        float cashMoney = 0.0f;
        for (EndGameCashController* pile : FindObjectsOfType<EndGameCashController>())
            cashMoney += pile->paid();
        _summary = {
            {"level", PersistData::Instance().CurrentLevel},
            {"scene", SceneManager::ActiveBuildIndex()},
            {"result", won ? "win" : "lose"},
            {"seconds", Rounded(Time::GameTime() - _startTime, 100.0)},
            {"finalCount", player.PlayerLevel},
            {"peakCount", _peakCount},
            {"finishMultiplier", Rounded(player.finishMultiplier(), 1000.0)},
            {"stripDistance", Rounded(stripDistance, 10.0)},
            {"cashMoney", Rounded(cashMoney, 100.0)},
            {"levelMoney", Rounded(level ? level->InGameMoney : 0.0f, 100.0)},
            // Where the pieces went, by cause; gates take none, so they report what they judged.
            {"pieces",
             {{"fromEnemies", LevelStats::Get(LevelStats::Cause::FromEnemies)},
              {"toEnemies", LevelStats::Get(LevelStats::Cause::ToEnemies)},
              {"toHazards", LevelStats::Get(LevelStats::Cause::ToHazards)},
              {"toBridges", LevelStats::Get(LevelStats::Cause::ToBridges)},
              {"fromGroups", LevelStats::Get(LevelStats::Cause::FromGroups)},
              // The stack the runner started with (the start-stack upgrades and skills).
              {"atStart", std::max(0, _countAtStart)},
              // What the end-game strip took from the stack the runner brought to the finish wall.
              {"toStrip", _finishWallTime >= 0.0f ? std::max(0, _countAtWall - player.PlayerLevel) : 0}}},
            {"finishWallSeconds",
             _finishWallTime >= 0.0f ? Rounded(_finishWallTime - _startTime, 100.0) : -1.0},
            {"countAtFinishWall", _countAtWall},
            // The level's money by where it came from: the course (its start money and coins) and the
            // strip's cash piles.
            {"moneyBySource",
             {{"course", Rounded((level ? level->InGameMoney : 0.0f) - cashMoney, 100.0)},
              {"strip", Rounded(cashMoney, 100.0)}}},
            {"offers", {{"shown", _offersShown}, {"taken", _offersTaken}}},
            {"bot", _style == Style::Careless ? "careless" : "good"},
            {"gates",
             {{"passed", LevelStats::gates().passed},
              {"crashed", LevelStats::gates().crashed},
              {"costsMet", Rounded(LevelStats::gates().costsMet, 100.0)}}},
        };
        _framesSinceEnd = 0;
        ++_levelsFinished;
    }
    // Give the level's own end a moment, then go on as the level-end screen's buttons would: the
    // next level is picked and saved, or the level starts again.
    if (!_leaving && ++_framesSinceEnd >= FramesAfterEnd) {
        // With a level-end screen the bot answers it with its buttons.
        if (EndGameUIManager* screen = FindObjectOfType<EndGameUIManager>()) {
            AnswerLevelEndScreen(*screen->gameObject(), won);
            return;
        }
        // Without one (a demo scene) it goes on as those buttons would.
        if (GameManager* game = GameManager::Instance(); game && !watching()) {
            if (won)
                game->NextLevel();
            else
                game->RestartLevel();
        }
        _leaving = true;
    }
}

void AutoplayBot::ReportLeftLevel() {
    // The load asked for has happened and the new scene has saved: the money printed is the money kept.
    _leaving = false;
    PersistData& data = PersistData::Instance();
    _summary["money"] = Rounded(data.Money, 100.0);
    _summary["nextLevel"] = data.CurrentLevel;
    // Counted up to the level's leaving: the upgrade panel and the level-end screen come after its end.
    _summary["offers"] = {{"shown", _offersShown}, {"taken", _offersTaken}};
    std::printf("%s\n", _summary.dump().c_str());
    std::fflush(stdout);
    if (!_reportPath.empty()) {
        _report.push_back(_summary);
        std::ofstream out(_reportPath, std::ios::binary | std::ios::trunc);
        out << nlohmann::json{{"levels", _report}}.dump(2) << "\n";
        if (!out) std::fprintf(stderr, "shellstack: could not write the report %s\n", _reportPath.c_str());
    }
    _summary = nullptr;
    ++_levelsLeft;
    if (_levelsToPlay >= 0 && _levelsLeft >= _levelsToPlay) Application::Quit();
}
