#include "player/PlayerStackController.h"

#include "core/Brevlon.h"
#include "core/EventManager.h"
#include "core/GameLayers.h"
#include "core/LevelManager.h"
#include "core/PersistData.h"
#include "core/RemoteController.h"
#include "core/StackShape.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/TextMesh.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "player/PlayerMovementController.h"
#include "player/PlayerVfxController.h"
#include "player/ShellTumble.h"
#include "player/StackShell.h"
#include "skills/SkillState.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>

using BrevlonStudio::Brevlon;
using States = PlayerController::PlayerStates;

namespace {
constexpr float ThinnestShell = 9.0f;
constexpr float ThickestShell = 25.0f;
constexpr float EmptyStackThickness = 16.0f;
constexpr StackShape::PenTipPose AtRest = StackShape::PenTipAtRest;
constexpr StackShape::PenTipPose Full = StackShape::PenTipFullStack;

// Tweens one blend-shape weight of a renderer, clamping every write.
Tween TweenWeight(SkinnedMeshRenderer* renderer, int shape, float end, float duration, float low,
                  float high) {
    return Tweens::To(
        renderer, [renderer, shape] { return renderer->GetBlendShapeWeight(shape); },
        [renderer, shape, low, high](float v) {
            renderer->SetBlendShapeWeight(shape, Mathf::Clamp(v, low, high));
        },
        end, duration);
}

// Tweens one blend-shape weight, writing it unclamped.
Tween TweenWeight(SkinnedMeshRenderer* renderer, int shape, float end, float duration) {
    return Tweens::To(
        renderer, [renderer, shape] { return renderer->GetBlendShapeWeight(shape); },
        [renderer, shape](float v) { renderer->SetBlendShapeWeight(shape, v); }, end, duration);
}

// Calls visit(renderer, shell) for every renderer below holder, in the order and by the rules of
// holder->GetComponentsInChildren<SkinnedMeshRenderer>() (depth first, siblings in order, inactive objects
// skipped), leaving out the holder's own; shell is the StackShell on the renderer's object, if any. Tests
// the exact types (both classes are final) instead of a dynamic_cast per component and builds no list.
// (GetComponentsInChildren also drops components flagged while their object's destruction runs its
// OnDestroy calls; no reshaping happens inside those.)
template <class Visit> void VisitShellsBelow(const GameObject& go, Visit& visit);

// The same for one active object and what is below it.
template <class Visit> void VisitShellsOf(const GameObject& c, Visit& visit) {
    StackShell* shell = nullptr;
    for (const auto& component : c.components()) {
        const Component& held = *component; // typeid of a plain reference: no call inside it
        if (typeid(held) == typeid(StackShell)) shell = static_cast<StackShell*>(component.get());
    }
    for (const auto& component : c.components()) {
        const Component& held = *component;
        if (typeid(held) == typeid(SkinnedMeshRenderer))
            visit(static_cast<SkinnedMeshRenderer*>(component.get()), shell);
    }
    VisitShellsBelow(c, visit);
}

template <class Visit> void VisitShellsBelow(const GameObject& go, Visit& visit) {
    for (Transform* child : go.transform()->children()) {
        const GameObject& c = *child->gameObject();
        if (c.activeSelf()) VisitShellsOf(c, visit);
    }
}

bool ShellsAreShaped(const GameObject& root) {
    return (root.activeInHierarchy() || root.isTemplate()) && root.activeSelf();
}

// The thickness of every shell of a stack of n shells.
float ShellThickness(int shells) {
    float n = static_cast<float>(shells);
    return EmptyStackThickness + (ThinnestShell - EmptyStackThickness) *
                                     std::min(n / static_cast<float>(StackShape::VisibleStackCap), 1.0f);
}

// Whether the shell's tweens are the pending pair of a reshaping earlier in this frame, which a new
// reshaping retargets: tweens of one weight with one start, duration and ease, the last one created writes
// last in every frame, so retargeting the pending pair (which still takes the earlier steps of its first
// frame, see Tween::ChangeEndValue) writes exactly what a new pair would.
bool HasPendingPair(const StackShell* shell, const SkinnedMeshRenderer* renderer) {
    return shell && shell->ShapedInFrame == Time::FrameCount() && !shell->Thickness.IsStarted() &&
           !shell->Growth.IsStarted() && shell->Thickness.IsActive() && shell->Growth.IsActive() &&
           TweenSystem::Instance().Newest(renderer->id()) == shell->Growth;
}

constexpr float ShapingSeconds = 0.2f;

// One shell's reshaping: a new pair of tweens, or the retargeted pending pair of this frame.
void ShapeShell(SkinnedMeshRenderer* renderer, StackShell* shell, float thickness, float growth) {
    if (HasPendingPair(shell, renderer)) {
        shell->Thickness.ChangeEndValue(thickness);
        shell->Growth.ChangeEndValue(growth);
        return;
    }
    Tween t = TweenWeight(renderer, 0, thickness, ShapingSeconds, ThinnestShell, ThickestShell);
    Tween g = TweenWeight(renderer, 1, growth, ShapingSeconds, 0.0f, StackShape::MostGrowth);
    if (shell) {
        shell->Thickness = t;
        shell->Growth = g;
        shell->ShapedInFrame = Time::FrameCount();
    }
}

// The ends every shell's weights were given by the steps of one merge, shared by the merge's tweens,
// which replay them. Thickness is one value per step for all shells. Growth, on a stack of plain pieces
// (one renderer on each piece), follows from a shell's position: it stood at startPosition, moved in by
// one whenever a piece inside it left, and the step's growth at position p is the sum of p tenths of the
// step's thickness. On any other stack every shell's growth is stored per step.
struct MergeLog {
    int refs = 0;
    int maxSteps = 0;
    std::vector<float> thickness; // per step
    std::vector<int> shapedSteps; // per shell: the steps it was in the stack for (always the first ones)

    bool byPosition = false;
    std::vector<int> startPosition;        // per shell
    std::vector<int> leftAt;               // per step: position of the piece that left before it, or INT_MAX
    std::vector<const float*> tableOfStep; // per step: its growth by position (one of growthTables)
    std::vector<std::vector<float>> growthTables; // growth by position, one per thickness seen
    std::vector<float> storedGrowth;              // !byPosition: shell e's step i at e * maxSteps + i

    std::vector<int> tableIndexOfStep; // per step: which of growthTables tableOfStep points to

    // The thickness replay is the same for every shell that starts from the same weight.
    float memoStart = 0.0f;
    float memoU = -1.0f;
    std::vector<float> memo; // memo[i]: the weight after steps 0..i

    // Runs at the clamp (byPosition only), for the share highU they were worked out for. A shell whose
    // growth is MostGrowth before step i, at position q, stays at MostGrowth through every step k from i
    // on whose limit is at most q + removedBefore[i]: the piece that left before step k stood below it (so
    // it moved in by one) and its new position's growth still mixes to the clamp.
    float highU = -1.0f;
    std::vector<int> removedBefore;             // per step, and one past the last: pieces left before it
    std::vector<std::vector<int>> highRunLimit; // [level][k]: the largest limit of steps k .. k + 2^level - 1

    // Settled shells (byPosition only). A step that leaves a shell's growth bit for bit as it was leaves it
    // so at every later step with the same end: while no piece leaves below the shell (lowestLeftFrom[k]:
    // the lowest position a piece leaves from at steps k ..) and the steps keep one table (sameTableUntil[k]:
    // the first step after k with another one).
    std::vector<int> lowestLeftFrom;    // per step, and one past the last
    std::vector<size_t> sameTableUntil; // per step
};

// Walks one shell's growth ends, step by step.
class GrowthWalk {
public:
    GrowthWalk(const MergeLog& log, int shell)
        : _log(log), _shell(static_cast<size_t>(shell)),
          _position(log.byPosition ? log.startPosition[static_cast<size_t>(shell)] : 0) {}
    float Next() {
        const size_t step = _step++;
        if (!_log.byPosition) return _log.storedGrowth[_shell * static_cast<size_t>(_log.maxSteps) + step];
        _position -= _log.leftAt[step] < _position ? 1 : 0;
        return _log.tableOfStep[step][static_cast<size_t>(_position)];
    }

private:
    const MergeLog& _log;
    size_t _shell;
    int _position;
    size_t _step = 0;
};

// A counted reference to a MergeLog, small and nothrow-movable so a tween getter holding it stays inline.
class MergeLogRef {
public:
    explicit MergeLogRef(MergeLog* log) : _log(log) { ++_log->refs; }
    MergeLogRef(const MergeLogRef& other) : _log(other._log) {
        if (_log) ++_log->refs;
    }
    MergeLogRef(MergeLogRef&& other) noexcept : _log(std::exchange(other._log, nullptr)) {}
    MergeLogRef& operator=(const MergeLogRef&) = delete;
    MergeLogRef& operator=(MergeLogRef&&) = delete;
    ~MergeLogRef() {
        if (_log && --_log->refs == 0) delete _log;
    }
    MergeLog& operator*() const { return *_log; }

private:
    MergeLog* _log;
};

// One first step of a shaping tween towards end, as the clamping setter writes it.
inline float ShapingStep(float v, float end, float u, float low, float high) {
    float w = v * (1.0f - u) + end * u; // the tween system's mix
    return w < low ? low : (w > high ? high : w);
}

// Whether a growth weight at the clamp mixed towards next with the share u stays at the clamp.
inline bool StaysAtMostGrowth(float next, float u) {
    const float high = StackShape::MostGrowth;
    const float highShare = high * (1.0f - u);
    return highShare + next * u >= high; // the mix of the replay below; rising with next
}

// Works out the runs at the clamp of a log's steps for the share u (see MergeLog::highU), and where
// shells may settle.
void PrepareRuns(MergeLog& log, float u) {
    if (log.highU == u && !log.highRunLimit.empty()) return;
    log.highU = u;
    const size_t steps = log.thickness.size();
    log.lowestLeftFrom.assign(steps + 1, std::numeric_limits<int>::max());
    log.sameTableUntil.assign(steps, steps);
    for (size_t k = steps; k-- > 0;) {
        log.lowestLeftFrom[k] = std::min(log.leftAt[k], log.lowestLeftFrom[k + 1]);
        if (k + 1 < steps)
            log.sameTableUntil[k] =
                log.tableIndexOfStep[k + 1] == log.tableIndexOfStep[k] ? log.sameTableUntil[k + 1] : k + 1;
    }
    log.removedBefore.assign(steps + 1, 0);
    for (size_t k = 0; k < steps; ++k)
        log.removedBefore[k + 1] =
            log.removedBefore[k] + (log.leftAt[k] != std::numeric_limits<int>::max() ? 1 : 0);
    // The lowest position at the clamp of each table (its growth rises with the position).
    std::vector<int> lowest(log.growthTables.size());
    for (size_t t = 0; t < lowest.size(); ++t) {
        const std::vector<float>& table = log.growthTables[t];
        auto at = std::partition_point(table.begin(), table.end(),
                                       [u](float growth) { return !StaysAtMostGrowth(growth, u); });
        lowest[t] = static_cast<int>(at - table.begin());
    }
    log.highRunLimit.assign(1, std::vector<int>(steps));
    for (size_t k = 0; k < steps; ++k) {
        int limit = lowest[static_cast<size_t>(log.tableIndexOfStep[k])] + log.removedBefore[k + 1];
        if (log.leftAt[k] != std::numeric_limits<int>::max())
            limit = std::max(limit, log.leftAt[k] + log.removedBefore[k] + 1);
        log.highRunLimit[0][k] = limit;
    }
    for (size_t span = 2; span <= steps; span *= 2) {
        const std::vector<int>& below = log.highRunLimit.back();
        std::vector<int> level(steps - span + 1);
        for (size_t k = 0; k < level.size(); ++k)
            level[k] = std::max(below[k], below[k + span / 2]);
        log.highRunLimit.push_back(std::move(level));
    }
}

// The first step in [from, end) that a shell at the clamp, keyed as in MergeLog::highU, may leave it at;
// end if none.
size_t HighRunEnd(const MergeLog& log, size_t from, size_t end, int key) {
    size_t at = from;
    for (size_t level = log.highRunLimit.size(); level-- > 0;) {
        const size_t span = size_t{1} << level;
        if (at + span <= end && log.highRunLimit[level][at] <= key) at += span;
    }
    return at;
}

// The eased progress of a shaping tween's first step in this frame (no delay, default ease).
float FirstStepShare() {
    float dt = Time::DeltaTime();
    float progress = dt < ShapingSeconds ? dt * (1.0f / ShapingSeconds) : 1.0f;
    return Easing::Evaluate(Ease::OutQuad, progress);
}

// A shaping tween of one shell of a merge that stands in for one tween per step the shell was in the
// stack for, created one after the other in this frame (the last step's end is its own): in its first
// step the earlier ones each read the weight and write it moved towards their end by the step's eased
// progress, then it reads its own start. The weights it writes are those the separate tweens would write.
Tween MergeShapingTween(SkinnedMeshRenderer* renderer, int shape, const MergeLogRef& logRef, int shell,
                        float end) {
    auto getter = [renderer, ref = MergeLogRef(logRef), shell, shape] {
        float v = renderer->GetBlendShapeWeight(shape);
        MergeLog& log = *ref;
        const int passed = log.shapedSteps[static_cast<size_t>(shell)] - 1;
        if (passed == 0) return v;
        const float u = FirstStepShare();
        if (shape == 0) {
            if (log.memoU != u || log.memoStart != v || log.memo.empty()) {
                log.memoU = u;
                log.memoStart = v;
                log.memo.clear();
            }
            for (size_t i = log.memo.size(); i < static_cast<size_t>(passed); ++i)
                log.memo.push_back(ShapingStep(i == 0 ? v : log.memo.back(), log.thickness[i], u,
                                               ThinnestShell, ThickestShell));
            v = log.memo[static_cast<size_t>(passed) - 1];
        } else if (!log.byPosition) {
            GrowthWalk walk(log, shell);
            for (int i = 0; i < passed; ++i) {
                float w = v * (1.0f - u) + walk.Next() * u;
                v = w < 0.0f ? 0.0f : (w > StackShape::MostGrowth ? StackShape::MostGrowth : w);
            }
        } else {
            // Outer shells sit at the clamp for most steps: with v known to be the bound, the step reads
            // the bound itself (the same value), so it need not wait for the step before it; and a run of
            // such steps is passed over at once, as are the steps after the shell settled.
            PrepareRuns(log, u);
            const float high = StackShape::MostGrowth;
            const float highShare = high * (1.0f - u);
            const size_t steps = static_cast<size_t>(passed);
            const int* leftAt = log.leftAt.data();
            const float* const* tables = log.tableOfStep.data();
            const int* removedBefore = log.removedBefore.data();
            int position = log.startPosition[static_cast<size_t>(shell)];
            size_t step = 0;
            while (step < steps) {
                if (v == high) {
                    const size_t runEnd = HighRunEnd(log, step, steps, position + removedBefore[step]);
                    position -= removedBefore[runEnd] - removedBefore[step];
                    step = runEnd;
                    if (step == steps) break;
                }
                position -= leftAt[step] < position ? 1 : 0;
                const float next = tables[step][static_cast<size_t>(position)];
                ++step;
                const float w = (v == high ? highShare : v * (1.0f - u)) + next * u;
                const float before = v;
                v = w < 0.0f ? 0.0f : (w > high ? high : w);
                if (std::bit_cast<uint32_t>(v) == std::bit_cast<uint32_t>(before) &&
                    log.sameTableUntil[step - 1] >= steps && log.lowestLeftFrom[step] >= position)
                    break; // settled
            }
        }
        renderer->SetBlendShapeWeight(shape, v);
        return v;
    };
    const float low = shape == 0 ? ThinnestShell : 0.0f;
    const float high = shape == 0 ? ThickestShell : StackShape::MostGrowth;
    return Tweens::To(
        renderer, std::move(getter),
        [renderer, shape, low, high](float v) {
            renderer->SetBlendShapeWeight(shape, Mathf::Clamp(v, low, high));
        },
        end, ShapingSeconds);
}

// The reshapings of one merge, worked out without touching a tween: one step per joining piece (after
// the inner shell it pushes out has left), each giving every shell still in the stack its thickness and
// growth for that step. Apply then gives each shell one pair of tweens that replays all its steps, so the
// weights are, frame by frame, those of one full reshaping per piece at the cost of one.
class MergeShaping {
public:
    // maxSteps: the number of pieces that will join (at most one step each).
    MergeShaping(Transform* holder, int maxSteps) : _holder(holder) {
        if (!holder || maxSteps <= 0 || !ShellsAreShaped(*holder->gameObject())) {
            _holder = nullptr;
            return;
        }
        _log = new MergeLog();
        _logRef.emplace(_log);
        _log->maxSteps = maxSteps;
        _log->byPosition = true;
        for (Transform* child : holder->children()) {
            _pieces.push_back({child, static_cast<uint32_t>(_shells.size())});
            const GameObject& c = *child->gameObject();
            if (c.activeSelf()) {
                auto collect = [this](SkinnedMeshRenderer* renderer, StackShell* shell) {
                    _shells.push_back({renderer, renderer->transform(), shell});
                };
                VisitShellsOf(c, collect);
            }
            size_t count = _shells.size() - _pieces.back().firstShell;
            if (count != 1 || _shells.back().transform != child) _log->byPosition = false;
        }
        _pieces.push_back({nullptr, static_cast<uint32_t>(_shells.size())}); // the end of the last range
        _inStack.resize(_pieces.size() - 1);
        for (size_t i = 0; i < _inStack.size(); ++i)
            _inStack[i] = static_cast<uint32_t>(i);
        _log->thickness.reserve(static_cast<size_t>(maxSteps));
        _log->shapedSteps.assign(_shells.size(), 0);
        _lastPosition.assign(_shells.size(), 0);
        if (_log->byPosition) {
            _log->leftAt.assign(static_cast<size_t>(maxSteps), std::numeric_limits<int>::max());
            _log->startPosition.resize(_shells.size());
            for (size_t i = 0; i < _shells.size(); ++i)
                _log->startPosition[i] = static_cast<int>(i);
        } else {
            _log->storedGrowth.resize(_shells.size() * static_cast<size_t>(maxSteps));
        }
    }

    // The stack holder's child at index is about to leave the stack.
    void Leaves(int index, Transform* child) {
        if (!_holder) return;
        size_t at = static_cast<size_t>(index);
        if (at >= _inStack.size() || _pieces[_inStack[at]].piece != child) {
            at = 0; // the holder changed under the merge in a way it does not know: look the child up
            while (at < _inStack.size() && _pieces[_inStack[at]].piece != child)
                ++at;
            if (at == _inStack.size()) return;
        }
        const uint32_t piece = _inStack[at];
        for (uint32_t e = _pieces[piece].firstShell; e < _pieces[piece + 1].firstShell; ++e) {
            _lastPosition[e] = static_cast<int>(at);
            _log->shapedSteps[e] = static_cast<int>(_log->thickness.size());
        }
        // At most one piece leaves before each step (the merge pushes out one inner shell per piece).
        const size_t step = _log->thickness.size();
        if (_log->byPosition && step < _log->leftAt.size()) {
            if (_log->leftAt[step] != std::numeric_limits<int>::max()) _unrecorded = true;
            _log->leftAt[step] = static_cast<int>(at);
        }
        _inStack.erase(_inStack.begin() + static_cast<std::ptrdiff_t>(at));
    }

    // One reshaping of the stack as it is now.
    void Step() {
        if (!_holder || _log->thickness.size() == static_cast<size_t>(_log->maxSteps)) return;
        const int step = static_cast<int>(_log->thickness.size());
        const float thickness = ShellThickness(_holder->childCount());
        _log->thickness.push_back(thickness);
        if (_log->byPosition) {
            const int table = GrowthTable(thickness);
            _log->tableOfStep.push_back(_log->growthTables[static_cast<size_t>(table)].data());
            _log->tableIndexOfStep.push_back(table);
            _growth = _log->tableOfStep.back()[_inStack.size() - 1];
            if (_inStack.empty()) _growth = 0.0f;
            return; // the shells' counts of steps are set when they leave, and at Apply for those that stay
        }
        Transform* innermost = _holder->childCount() > 0 ? _holder->GetChild(0) : nullptr;
        float g = 0.0f;
        const size_t columns = static_cast<size_t>(_log->maxSteps);
        for (uint32_t p : _inStack)
            for (uint32_t e = _pieces[p].firstShell; e < _pieces[p + 1].firstShell; ++e) {
                float growth = 0.0f;
                if (_shells[e].transform != innermost) growth = g += thickness / 10.0f;
                _log->storedGrowth[e * columns + static_cast<size_t>(step)] = growth;
                _log->shapedSteps[e] = step + 1;
            }
        _growth = g;
    }

    // Starts the tweens and leaves the level manager's stack values as the last step left them. False when
    // the merge went in a way the record cannot replay (two shells out before one step); the caller then
    // reshapes the stack as it is.
    bool Apply() {
        if (!_holder || _log->thickness.empty()) return true;
        if (_unrecorded) return false;
        if (LevelManager* level = LevelManager::Instance()) {
            level->CurrentThicknessBlendShape = _log->thickness.back();
            level->CurrentRadiusIncreaseAmount = _growth;
        }
        for (size_t at = 0; at < _inStack.size(); ++at)
            for (uint32_t e = _pieces[_inStack[at]].firstShell; e < _pieces[_inStack[at] + 1].firstShell;
                 ++e) {
                _lastPosition[e] = static_cast<int>(at);
                _log->shapedSteps[e] = static_cast<int>(_log->thickness.size());
            }
        for (size_t e = 0; e < _shells.size(); ++e) {
            const int steps = _log->shapedSteps[e];
            if (steps == 0) continue;
            SkinnedMeshRenderer* renderer = _shells[e].renderer;
            StackShell* shell = _shells[e].shell;
            if (HasPendingPair(shell, renderer)) {
                GrowthWalk walk(*_log, static_cast<int>(e));
                for (int i = 0; i < steps; ++i) {
                    shell->Thickness.ChangeEndValue(_log->thickness[static_cast<size_t>(i)]);
                    shell->Growth.ChangeEndValue(walk.Next());
                }
                continue;
            }
            float thicknessEnd = _log->thickness[static_cast<size_t>(steps) - 1];
            float growthEnd = LastGrowth(e, steps);
            Tween t = MergeShapingTween(renderer, 0, *_logRef, static_cast<int>(e), thicknessEnd);
            Tween g = MergeShapingTween(renderer, 1, *_logRef, static_cast<int>(e), growthEnd);
            if (shell) {
                shell->Thickness = t;
                shell->Growth = g;
                shell->ShapedInFrame = Time::FrameCount();
            }
        }
        return true;
    }

private:
    struct Shell {
        SkinnedMeshRenderer* renderer;
        Transform* transform; // the renderer's
        StackShell* shell;
    };
    struct Piece {
        Transform* piece;
        uint32_t firstShell; // its shells are [firstShell, next piece's firstShell)
    };

    // The growth of every position for one thickness, summed as the reshaping sums it.
    int GrowthTable(float thickness) {
        auto& tables = _log->growthTables;
        if (!tables.empty() && _tableThickness.back() == thickness)
            return static_cast<int>(tables.size()) - 1;
        for (size_t i = 0; i < _tableThickness.size(); ++i)
            if (_tableThickness[i] == thickness) return static_cast<int>(i);
        std::vector<float> table(_shells.size() + 1, 0.0f);
        float g = 0.0f;
        for (size_t p = 1; p < table.size(); ++p)
            table[p] = g += thickness / 10.0f;
        tables.push_back(std::move(table));
        _tableThickness.push_back(thickness);
        return static_cast<int>(tables.size()) - 1;
    }

    float LastGrowth(size_t shell, int steps) const {
        if (!_log->byPosition)
            return _log
                ->storedGrowth[shell * static_cast<size_t>(_log->maxSteps) + static_cast<size_t>(steps) - 1];
        return _log->tableOfStep[static_cast<size_t>(steps) - 1][static_cast<size_t>(_lastPosition[shell])];
    }

    Transform* _holder;
    std::vector<Shell> _shells;
    std::vector<Piece> _pieces;
    std::vector<uint32_t> _inStack; // indices into _pieces, in the holder's order
    std::vector<int> _lastPosition; // per shell: where it stood in the last step it was shaped in
    std::vector<float> _tableThickness;
    MergeLog* _log = nullptr;
    std::optional<MergeLogRef> _logRef;
    float _growth = 0.0f;
    bool _unrecorded = false;
};

SkinnedMeshRenderer* PieceRenderer(Transform* piece) {
    return piece ? piece->GetComponentInChildren<SkinnedMeshRenderer>(true) : nullptr;
}

std::shared_ptr<Material> PieceMaterial(Transform* piece) {
    SkinnedMeshRenderer* r = PieceRenderer(piece);
    return r ? r->sharedMaterial() : nullptr;
}

Transform* TopPiece(Transform* holder) {
    return holder && holder->childCount() > 0 ? holder->GetChild(holder->childCount() - 1) : nullptr;
}

int MaxStackAmount() {
    LevelManager* level = LevelManager::Instance();
    return level ? level->PlayerMaxStackAmount : StackShape::VisibleStackCap;
}
} // namespace

void PlayerStackController::Awake() {
    _playerController = GetComponent<PlayerController>();
    _playerMovementController = GetComponent<PlayerMovementController>();
    _playerVfxController = GetComponent<PlayerVfxController>();
    _capsuleCollider = GetComponent<CapsuleCollider>();
    _stackText = GetComponentInChildren<TextMesh>();
    StackTextSet();
}

constinit const EventBinding<PlayerStackController> PlayerStackController::_busBindings[] = {
    BindEvent<EventManager::OnIncrementalUpgrade, &PlayerStackController::StackTextSet>(),
};

void PlayerStackController::OnEnable() {
    SubscribeAll(this, _busBindings);
}

void PlayerStackController::OnDisable() {
    UnsubscribeAll(this, _busBindings);
}

void PlayerStackController::Update() {
    // Development keys, read only from a hardware keyboard.
    if (Input::GetKeyDown(KeyCode::K) || Input::GetKeyDown(KeyCode::E) || Input::GetKeyDown(KeyCode::Q)) {
        int extra = Input::GetKeyDown(KeyCode::K) ? 80 : Input::GetKeyDown(KeyCode::E) ? 10 : 1;
        if (LevelManager* level = LevelManager::Instance()) level->SpawnCollectable(extra);
    }
    if (Input::GetKeyDown(KeyCode::R) && StackHolder)
        Debug::LogError(std::to_string(StackHolder->childCount()));
}

void PlayerStackController::StackTextSet() {
    if (TextMesh* text = _stackText.Get(); text && _playerController)
        text->SetText(std::to_string(_playerController->PlayerLevel));
}

void PlayerStackController::SetNewPenTip(SkinnedMeshRenderer* penTip) {
    _penTipSkin = penTip;
}

// ---- growth ----

void PlayerStackController::CheckScaleAmount() {
    Transform* holder = StackHolder.Get();
    if (!holder) return;
    float thickness = ShellThickness(holder->childCount());
    LevelManager* level = LevelManager::Instance();
    if (level) level->CurrentThicknessBlendShape = thickness;

    Transform* innermost = holder->childCount() > 0 ? holder->GetChild(0) : nullptr;
    float growth = 0.0f;
    auto visit = [&](SkinnedMeshRenderer* renderer, StackShell* shell) {
        if (renderer->transform() != innermost) {
            growth += thickness / 10.0f;
            ShapeShell(renderer, shell, thickness, growth);
        } else {
            ShapeShell(renderer, shell, thickness, 0.0f);
        }
    };
    if (ShellsAreShaped(*holder->gameObject())) VisitShellsBelow(*holder->gameObject(), visit);
    if (level) level->CurrentRadiusIncreaseAmount = growth;
}

void PlayerStackController::CalculatePenTip(float moveZDuration, bool isEnd) {
    StartRoutine(Brevlon::WaitAndAction(isEnd ? 0.0f : moveZDuration, [this, moveZDuration] {
        SkinnedMeshRenderer* tip = _penTipSkin.Get();
        LevelManager* level = LevelManager::Instance();
        float g =
            Mathf::Clamp(level ? level->CurrentRadiusIncreaseAmount : 0.0f, 0.0f, StackShape::MostGrowth);
        float t = g / StackShape::MostGrowth;
        if (CapsuleCollider* capsule = _capsuleCollider.Get())
            capsule->SetRadius(0.25f + (1.47f - 0.25f) * t);
        if (Transform* holder = _meshHolder.Get())
            Tweens::MoveLocalY(holder, AtRest.HolderY + (Full.HolderY - AtRest.HolderY) * t, moveZDuration);
        if (!tip) return;
        Tweens::ScaleY(tip->transform(), AtRest.TipScaleY + (Full.TipScaleY - AtRest.TipScaleY) * t,
                       moveZDuration);
        TweenWeight(tip, 1, g, moveZDuration / 2.0f).SetEase(Ease::Linear);
        float thickness = level ? level->CurrentThicknessBlendShape : EmptyStackThickness;
        float tipThickness = thickness == EmptyStackThickness
                                 ? ThinnestShell
                                 : Mathf::Clamp(thickness, ThinnestShell, ThickestShell);
        TweenWeight(tip, 0, tipThickness, moveZDuration / 2.0f).SetEase(Ease::Linear);
    }));
}

void PlayerStackController::FinishPenTip() {
    SkinnedMeshRenderer* tip = _penTipSkin.Get();
    if (!tip) return;
    TweenWeight(tip, 0, 0.0f, 0.2f);
    TweenWeight(tip, 1, 0.0f, 0.2f);
}

void PlayerStackController::AddStartStack(int levelCount) {
    PlayerController* player = _playerController.Get();
    Transform* holder = StackHolder.Get();
    if (!player || !holder) return;
    player->PlayerLevel += levelCount;
    StackTextSet();
    CheckScaleAmount();
    EventManager::OnCameraChangeDistance.Invoke(holder->childCount());

    Transform* top = TopPiece(holder);
    if (player->PlayerLevel > StackShape::VisibleStackCap && top) {
        // Flash one extra shell so the stack shows it is larger than what it draws.
        GameObject* copy =
            Instantiate(top->gameObject(), transform()->position() + transform()->forward() * 0.25f,
                        QuaternionIdentity());
        Transform* ct = copy->transform();
        ct->SetParent(holder);
        ct->SetLocalRotation(QuaternionIdentity());
        ct->SetLocalPosition(Vec3::zero);
        copy->SetLayer(GameLayers::Default);
        copy->SetName("fakestack");
        if (SkinnedMeshRenderer* r = PieceRenderer(ct)) {
            LevelManager* level = LevelManager::Instance();
            if (level && !level->StackMaterials.empty())
                r->SetSharedMaterial(level->StackMaterials[static_cast<size_t>(
                    Random::Range(0, static_cast<int>(level->StackMaterials.size())))]);
            r->SetBlendShapeWeight(0, 70.0f);
            r->SetBlendShapeWeight(1, StackShape::MostGrowth);
        }
        ct->SetLocalScale(Vector3(1.0f, 0.0f, 1.0f));
        Ref<Transform> copyRef = ct;
        Ref<Transform> holderRef = holder;
        Tweens::ScaleY(ct, 1.0f, 0.3f).OnComplete([copyRef, holderRef] {
            SkinnedMeshRenderer* r = PieceRenderer(copyRef.Get());
            if (!r) return;
            Tweens::To(
                r, [] { return 70.0f; }, [r](float v) { r->SetBlendShapeWeight(0, v); }, 9.0f, 0.15f)
                .SetEase(Ease::Linear)
                .OnComplete([copyRef, holderRef] {
                    Transform* c = copyRef.Get();
                    Transform* h = holderRef.Get();
                    if (!c) return;
                    if (h && h->childCount() >= 2)
                        if (SkinnedMeshRenderer* below = PieceRenderer(h->GetChild(h->childCount() - 2)))
                            below->SetSharedMaterial(PieceMaterial(c));
                    Destroy(c->gameObject(), 0.1f);
                });
        });
    }
    CalculatePenTip(0.2f, false);
}

void PlayerStackController::AddStack(std::vector<Ref<Transform>> enemyStacks, float moveZDuration,
                                     bool isCollectable) {
    Transform* holder = StackHolder.Get();
    if (!holder) return;
    if (isCollectable) CheckScaleAmount();
    EventManager::OnCameraChangeDistance.Invoke(holder->childCount());
    if (auto material = PieceMaterial(TopPiece(holder)))
        if (PlayerVfxController* vfx = _playerVfxController.Get()) vfx->ChangeTrailColor(material->color());
    StartRoutine(StackMoveToPlayer(std::move(enemyStacks), moveZDuration, isCollectable));
}

Routine PlayerStackController::StackMoveToPlayer(std::vector<Ref<Transform>> enemyStacks, float moveZDuration,
                                                 bool isCollectable) {
    float maxStackScale = 10.0f;
    // Enemy pieces all join in this one call: the stack is reshaped once, after the last of them.
    MergeShaping merge(isCollectable ? nullptr : StackHolder.Get(), static_cast<int>(enemyStacks.size()));
    for (const Ref<Transform>& pieceRef : enemyStacks) {
        Transform* piece = pieceRef.Get();
        PlayerController* player = _playerController.Get();
        Transform* holder = StackHolder.Get();
        if (!piece || !player || !holder) continue;
        player->PlayerLevel += 1;
        StackTextSet();

        int cap = MaxStackAmount();
        if (player->PlayerLevel > cap) {
            if (isCollectable) {
                piece->SetParent(FakeStackHolder.Get(), true);
            } else if (Transform* general = GeneralFakeStackHolder.Get()) {
                // An inner shell leaves for every enemy piece beyond the cap, so the stack stays at the cap.
                int index = Mathf::Clamp(player->PlayerLevel - cap - 1, 0, 90);
                if (Transform* inner = holder->GetChild(index)) {
                    merge.Leaves(index, inner);
                    inner->SetParent(general, true);
                }
            }
        }
        if (!isCollectable) merge.Step();

        piece->SetLocalRotation(QuaternionIdentity());
        if (isCollectable) {
            Haptics::Play(Haptics::Kind::LightImpact);
            Tweens::MoveLocalX(piece, 0.0f, 0.2f).SetEase(Ease::Linear);
            Tweens::MoveLocalZ(piece, 0.0f, moveZDuration).SetEase(Ease::Linear).OnComplete([pieceRef] {
                if (Transform* p = pieceRef.Get()) {
                    Tweens::MoveLocalY(p, 0.0f, 0.2f).SetEase(Ease::Linear);
                    Tweens::ScaleY(p, 1.0f, 0.3f);
                }
            });
        } else {
            Tweens::JumpLocal(piece, Vec3::zero, 3.0f, 1, 0.65f).OnComplete([pieceRef] {
                if (Transform* p = pieceRef.Get()) p->SetLocalScale(Vec3::one);
            });
        }

        if (piece->parent() && piece->parent() == FakeStackHolder.Get()) {
            // Beyond the cap a course piece hands its colour to the top shell and goes.
            if (SkinnedMeshRenderer* r = PieceRenderer(piece)) {
                // The reshaping started when the group joined still runs on this piece; stop it, or it
                // writes over the flash for its remaining 0.2 s.
                Tweens::Kill(r);
                r->SetBlendShapeWeight(0, maxStackScale);
                maxStackScale += 1.0f;
                Ref<Transform> holderRef = holder;
                TweenWeight(r, 0, 10.0f, 0.5f).SetEase(Ease::Linear).OnComplete([pieceRef, holderRef] {
                    Transform* p = pieceRef.Get();
                    if (!p) return;
                    if (SkinnedMeshRenderer* top = PieceRenderer(TopPiece(holderRef.Get())))
                        top->SetSharedMaterial(PieceMaterial(p));
                    Destroy(p->gameObject(), 0.1f);
                });
            }
        }
        if (isCollectable) co_await NextFrame{};
    }
    if (!merge.Apply()) CheckScaleAmount();

    if (Transform* general = GeneralFakeStackHolder.Get()) {
        for (Transform* child : general->children())
            Tweens::Scale(child, Vec3::zero, 0.75f);
        Ref<Transform> generalRef = general;
        StartRoutine(Brevlon::WaitAndAction(0.5f, [generalRef] {
            if (Transform* g = generalRef.Get())
                for (Transform* child : g->children())
                    Destroy(child->gameObject());
        }));
    }
    CalculatePenTip(moveZDuration, false);
}

void PlayerStackController::GetEnemy(Transform* enemyStackHolder) {
    Transform* holder = StackHolder.Get();
    PlayerController* player = _playerController.Get();
    if (!enemyStackHolder || !holder || !player) return;
    std::vector<Transform*> pieces = enemyStackHolder->children();
    std::vector<Ref<Transform>> list;
    list.reserve(pieces.size());
    for (Transform* piece : pieces)
        piece->SetLocalScale(Vector3(0.99f));
    for (size_t i = 0; i < pieces.size(); ++i) {
        pieces[i]->SetParent(holder, true);
        pieces[i]->SetSiblingIndex(static_cast<int>(i));
        list.emplace_back(pieces[i]);
    }
    AddStack(std::move(list), player->PlayerLevel < StackShape::VisibleStackCap ? 0.3f : 0.15f, false);
}

// ---- loss ----

void PlayerStackController::TakeDamageEnemy(int decreaseStackAmount, bool isOnBridge) {
    PlayerController* player = _playerController.Get();
    Transform* holder = StackHolder.Get();
    if (!player || !holder) return;
    int diff = player->PlayerLevel - decreaseStackAmount;
    player->PlayerLevel = std::max(diff, 0);
    StackTextSet();

    float fallHeight = transform()->position().y + 0.5f;
    if (player->PlayerLevel > MaxStackAmount()) {
        // The stack draws fewer shells than it counts: only a copy of the top shell falls off.
        if (Transform* top = TopPiece(holder)) {
            GameObject* copy = Instantiate(top->gameObject(), top->position(), top->rotation());
            ShellTumble::Start(copy->transform(), ShellTumble::SideFor(player->PlayerLevel), fallHeight);
        }
        return;
    }

    int count = holder->childCount();
    for (int i = count - 1; i >= std::max(count - decreaseStackAmount, 0); --i) {
        Transform* shell = holder->GetChild(i);
        if (!shell) continue;
        if (isOnBridge) {
            Ref<Transform> shellRef = shell;
            Tweens::ScaleY(shell, 0.0f, 0.59f).SetEase(Ease::Linear).OnComplete([shellRef] {
                if (Transform* s = shellRef.Get()) {
                    s->SetParent(nullptr, true);
                    s->gameObject()->SetActive(false);
                    Destroy(s->gameObject(), 1.0f);
                }
            });
        } else {
            shell->SetParent(nullptr, true);
            ShellTumble::Start(shell, ShellTumble::SideFor(count - 1 - i), fallHeight);
        }
    }
    CheckScaleAmount();
    CalculatePenTip(0.35f, false);

    if (diff < 0) {
        EventManager::OnGameLose.Invoke();
        PlayerController::ChangeState(States::Dead);
    } else if (diff > 0) {
        if (auto material = PieceMaterial(TopPiece(holder)))
            if (PlayerVfxController* vfx = _playerVfxController.Get())
                vfx->ChangeTrailColor(material->color());
    }
}

void PlayerStackController::EndGameThings() {
    Transform* holder = StackHolder.Get();
    PlayerController* player = _playerController.Get();
    if (!holder || !player) return;
    if (Transform* meshHolder = _meshHolder.Get()) _onEndGameHolderPosY = meshHolder->localPosition().y;
    SkinnedMeshRenderer* tip = _penTipSkin.Get();
    if (tip) _onEndGamePenScaleY = tip->transform()->localScale().y;
    _onEndGameStackCount = endGameStack = Mathf::Clamp(player->PlayerLevel, 0, holder->childCount() - 1);
    _penTipBlend = tip ? tip->GetBlendShapeWeight(1) : 0.0f;
    if (holder->childCount() == 0) {
        PlayerController::ChangeState(States::Finish);
        EventManager::OnGameWin.Invoke();
    }
}

void PlayerStackController::EndGameTakeDamage(int damage) {
    PlayerController* player = _playerController.Get();
    Transform* holder = StackHolder.Get();
    if (!player || !holder) return;
    const RemoteTuning& remote = RemoteController::Values();

    if (SkillState::ActiveSkill == SkillState::ActiveSkills::OnEndGameKnifeSkill) {
        _endGameKnifeCounter += 1;
        int distance = remote.EndGameDestroyerSkillDistance;
        if (_endGameKnifeCounter <= distance) {
            if (_endGameKnifeCounter == distance)
                if (PlayerVfxController* vfx = _playerVfxController.Get()) vfx->CloseKnife();
            return;
        }
    }

    player->PlayerLevel -= damage;
    EventManager::OnCameraChangeDistance.Invoke(player->PlayerLevel);
    player->PlayerLevel = std::max(player->PlayerLevel, 0);
    StackTextSet();

    if (player->PlayerLevel == 0) {
        for (Transform* shell : holder->children()) {
            Tweens::ScaleY(shell, 0.0f, 0.5f).SetEase(Ease::Linear);
            Destroy(shell->gameObject(), 0.45f);
        }
        int level = PersistData::Instance().CurrentLevel;
        int start = remote.ContinueOfferStartLevel;
        int frequency = std::abs(remote.ContinueOfferLevelFrequency);
        bool due = level >= start && (frequency == 0 ? level == start : (level - start) % frequency == 0);
        bool offer = due && !SkillState::ShouldGameFinish;

        Transform* me = transform();
        Tweens::MoveZ(me, me->position().z + 2.0f, 0.5f).OnComplete([this] { FinishPenTip(); });
        if (offer) {
            PlayerController::ChangeState(States::Hold);
            StartRoutine(Brevlon::WaitAndAction(2.0f, [] { EventManager::OnContinueOffer.Invoke(); }));
        } else {
            PlayerController::ChangeState(States::Finish);
            StartRoutine(Brevlon::WaitAndAction(2.0f, [] { EventManager::OnGameWin.Invoke(); }));
        }
        return;
    }

    if (player->PlayerLevel > StackShape::VisibleStackCap) {
        // The strip spends counted pieces beyond what the stack draws: a copy of the top shell peels off.
        Transform* top = TopPiece(holder);
        Transform* fake = FakeStackHolder.Get();
        if (!top || !fake) return;
        GameObject* copy = Instantiate(top->gameObject(), top->position(), top->rotation(), fake);
        Transform* ct = copy->transform();
        Tweens::Scale(ct, top->localScale() + Vector3(0.01f), 0.2f);
        if (SkinnedMeshRenderer* r = PieceRenderer(ct); r && holder->childCount() >= 2)
            r->SetSharedMaterial(PieceMaterial(holder->GetChild(Random::Range(0, holder->childCount() - 1))));
        Ref<GameObject> copyRef = copy;
        Tweens::ScaleY(ct, 0.0f, 0.5f).SetEase(Ease::Linear).OnComplete([copyRef] {
            if (GameObject* c = copyRef.Get()) Destroy(c);
        });
        return;
    }

    // Shrink in proportion to the part of the strip's reference count lost so far.
    float t = endGameStack == 0 ? 0.0f
                                : Mathf::Clamp01(static_cast<float>(endGameStack - player->PlayerLevel) /
                                                 static_cast<float>(endGameStack));
    int n = static_cast<int>(static_cast<float>(_onEndGameStackCount) * t);
    _penTipTween.Kill();
    if (Transform* meshHolder = _meshHolder.Get())
        Tweens::MoveLocalY(meshHolder, _onEndGameHolderPosY + (AtRest.HolderY - _onEndGameHolderPosY) * t,
                           0.3f)
            .SetEase(Ease::Linear);
    if (SkinnedMeshRenderer* tip = _penTipSkin.Get()) {
        Tweens::ScaleY(tip->transform(), _onEndGamePenScaleY + (AtRest.TipScaleY - _onEndGamePenScaleY) * t,
                       0.3f)
            .SetEase(Ease::Linear);
        Ref<SkinnedMeshRenderer> tipRef = tip;
        _penTipTween = Tweens::To(
                           this, [this] { return _penTipBlend; },
                           [this, tipRef](float v) {
                               _penTipBlend = v;
                               if (SkinnedMeshRenderer* r = tipRef.Get()) r->SetBlendShapeWeight(1, v);
                           },
                           _penTipBlend * (1.0f - t), 0.5f)
                           .SetEase(Ease::Linear);
    }
    for (int i = _onEndGameStackCount; i > _onEndGameStackCount - n; --i) {
        Transform* shell = holder->GetChild(i);
        if (!shell) continue;
        Tweens::Kill(shell);
        Tweens::ScaleY(shell, 0.0f, 0.5f).SetEase(Ease::Linear);
        Destroy(shell->gameObject(), 0.45f);
    }
    _onEndGameStackCount -= n;
}

void PlayerStackController::ContinueSkillUse() {
    StartRoutine(Brevlon::WaitAndAction(0.0f, [this] {
        PlayerController* player = _playerController.Get();
        Transform* holder = StackHolder.Get();
        if (!player || !holder) return;
        endGameStack = Mathf::Clamp(player->PlayerLevel, 0, StackShape::VisibleStackCap);
        _onEndGameStackCount = Mathf::Clamp(player->PlayerLevel, 0, holder->childCount() - 2);
        _penTipBlend = StackShape::MostGrowth;
        _onEndGameHolderPosY = Full.HolderY;
        _onEndGamePenScaleY = Full.TipScaleY;
    }));
}
