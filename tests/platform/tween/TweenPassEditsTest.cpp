// Changes a setter or OnUpdate makes to other tweens in the middle of a pass: the pass must see them
// for every tween it has not stepped yet, and leave every other tween stepped exactly once, in order.
#include "TweenFixture.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
// Many float tweens on targets of their own, each logging its writes. Tween Odd uses another ease, so
// the tweens of the common kind do not all run in one stretch.
class FloatRow {
public:
    static constexpr size_t Count = 80;
    static constexpr size_t Odd = 20;
    static constexpr float Duration = 10.0f;

    // Every getter and setter holds this and an index, so a row must not be copied or moved while
    // its tweens live. The values are sized up front and all start at 0.
    FloatRow() : _values(Count, 0.0f) {
        for (size_t i = 0; i < Count; ++i) {
            _targets.push_back(std::make_unique<Object>());
            tweens.push_back(Tweens::To(
                _targets[i].get(), [this, i] { return _values[i]; },
                [this, i](float v) {
                    // The write is stored and logged before the edit fires, so the editor's own
                    // entry precedes any write the edit causes.
                    _values[i] = v;
                    log.push_back(i);
                    if (edit && editor == i && onSetter) Fire();
                },
                1.0f, Duration));
            tweens[i].OnUpdate([this, i] {
                if (edit && editor == i && !onSetter) Fire();
            });
        }
        tweens[Odd].SetEase(Ease::Linear);
    }

    float value(size_t i) const { return _values[i]; }
    // Empties the slot but keeps it, so the other tweens' indices still match their targets.
    void DestroyTarget(size_t i) { _targets[i].reset(); }

    std::vector<Tween> tweens;
    std::vector<size_t> log; // indices of the tweens written, in order
    std::function<void()> edit;
    size_t editor = 0;
    bool onSetter = true;

private:
    // Clearing edit before the call makes it fire at most once, even if the action leads to
    // further writes, and leaves it empty as proof that it ran.
    void Fire() {
        auto action = std::move(edit);
        edit = nullptr;
        action();
    }

    std::vector<std::unique_ptr<Object>> _targets;
    std::vector<float> _values;
};
} // namespace

TEST_F(TweenTest, ChangesMadeByASetterOrOnUpdateMidPassReachTheTweensNotYetStepped) {
    enum class Action { Kill, Complete, LinearEase, DestroyTarget, CreateTween };
    struct Case {
        const char* name;
        Action action;
        size_t editor, edited;
        // A tween not yet stepped gives 0 when killed and 1 when completed, the completing write.
        // One already stepped adds its normal write: 1 when killed, 2 when completed.
        int writesOfEdited; // in the frame of the change
    };
    const Case cases[] = {
        {"kill the next one", Action::Kill, 0, 1, 0},
        {"kill one further on", Action::Kill, 3, 50, 0},
        {"kill one beyond the odd tween", Action::Kill, 5, 79, 0},
        {"kill one already stepped", Action::Kill, 50, 3, 1},
        {"kill one a few further on", Action::Kill, 21, 25, 0},
        {"complete the next one", Action::Complete, 8, 9, 1},
        {"complete one further on", Action::Complete, 3, 40, 1},
        {"complete one already stepped", Action::Complete, 40, 3, 2},
        {"change the ease of the next one", Action::LinearEase, 6, 7, 1},
        {"change the ease of one further on", Action::LinearEase, 2, 60, 1},
        {"destroy the target of one further on", Action::DestroyTarget, 2, 30, 0},
        {"destroy the target of the next one", Action::DestroyTarget, 30, 31, 0},
        {"create a tween", Action::CreateTween, 10, 11, 1},
    };
    constexpr int Steps = 3; // the change comes in the third frame, when every tween is running
    const float elapsed = Steps * Frame;

    // The same row untouched, for the values every tween but the edited one must still reach.
    std::vector<float> undisturbed;
    {
        FloatRow row;
        Frames(Steps);
        for (size_t i = 0; i < FloatRow::Count; ++i)
            undisturbed.push_back(row.value(i));
        // Reset runs while row is still in scope, since the tweens' setters point into it.
        Engine::Reset();
        SceneManager::CreateScene("Test");
    }

    for (bool onSetter : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (onSetter ? ", from a setter" : ", from OnUpdate"));
            FloatRow row;
            Object spare;
            float spareValue = 0.0f;
            Tween created;
            bool completed = false;
            row.tweens[c.edited].OnComplete([&] { completed = true; });
            Frames(Steps - 1);
            // Value after two frames, which a tween stopped before its third step must keep.
            const float before = row.value(c.edited);
            // Only the third frame's writes are counted.
            row.log.clear();
            row.onSetter = onSetter;
            row.editor = c.editor;
            // Runs inside Engine::Step below, so the locals captured by reference are still alive.
            row.edit = [&] {
                Tween t = row.tweens[c.edited];
                switch (c.action) {
                case Action::Kill:
                    t.Kill();
                    break;
                case Action::Complete:
                    t.Complete();
                    break;
                case Action::LinearEase:
                    t.SetEase(Ease::Linear);
                    break;
                case Action::DestroyTarget:
                    row.DestroyTarget(c.edited);
                    break;
                case Action::CreateTween:
                    created = Tweens::To(
                        &spare, [&] { return spareValue; }, [&](float v) { spareValue = v; }, 1.0f, 1.0f);
                    break;
                }
            };
            Engine::Step(Frame);
            // Without this, a case whose edit never fired could still pass the checks on the other
            // tweens.
            ASSERT_FALSE(row.edit) << "the change was made";

            std::vector<size_t> others, expected;
            int writesOfEdited = 0;
            // The edited tween is split off because completing it writes out of turn: tween 3
            // completing 40 logs 40 right after 3. Comparing the rest as one sequence catches a
            // skipped, doubled or misplaced step.
            for (size_t i : row.log) {
                if (i == c.edited)
                    writesOfEdited++;
                else
                    others.push_back(i);
            }
            for (size_t i = 0; i < FloatRow::Count; ++i)
                if (i != c.edited) expected.push_back(i);
            EXPECT_EQ(others, expected) << "every other tween stepped once, in creation order";
            EXPECT_EQ(writesOfEdited, c.writesOfEdited);
            for (size_t i = 0; i < FloatRow::Count; ++i) {
                if (i == c.edited) continue;
                // Exact comparison works because both runs take the same steps.
                EXPECT_EQ(row.value(i), undisturbed[i]) << "tween " << i;
            }

            // Tweens step in creation order, so a higher index than the editor's is still waiting.
            // Killing 50 from 3 leaves it at its second-frame value; killing 3 from 50 comes after
            // its third write, so it keeps that one.
            bool stepsLater = c.edited > c.editor;
            switch (c.action) {
            case Action::Kill:
            case Action::DestroyTarget:
                EXPECT_FALSE(row.tweens[c.edited].IsActive());
                EXPECT_EQ(row.value(c.edited),
                          c.action == Action::DestroyTarget || stepsLater ? before : undisturbed[c.edited])
                    << "not written after the change";
                break;
            case Action::Complete:
                EXPECT_FALSE(row.tweens[c.edited].IsActive());
                EXPECT_TRUE(completed);
                EXPECT_EQ(row.value(c.edited), 1.0f) << "the pass does not step it after it completed";
                break;
            // Progress counts from the tween's start, not from the change: three frames of 0.25 s
            // out of 10 s give 0.075.
            case Action::LinearEase:
                EXPECT_FLOAT_EQ(row.value(c.edited), elapsed / FloatRow::Duration)
                    << "the new ease, this frame";
                break;
            // Nothing edits tween 11 here, so it must match the undisturbed run.
            case Action::CreateTween:
                EXPECT_EQ(row.value(c.edited), undisturbed[c.edited]);
                EXPECT_TRUE(created.IsActive());
                EXPECT_FALSE(created.IsStarted()) << "a tween made in a pass starts in the next one";
                break;
            }
            // Killing a tween or destroying its target must not report completion.
            EXPECT_FALSE(completed && c.action != Action::Complete);
            Engine::Reset();
            SceneManager::CreateScene("Test");
        }
    }
}
