/*
 * Checks how the callable wrapper behind tween callbacks stores, moves and frees what it holds.
 * Small callables sit inside the wrapper and large ones on the heap; both must survive moves and
 * be destroyed once, which shows in the use count of a captured shared_ptr. Bind yields a second
 * way to call the same code, either through a copy or by forwarding to the delegate.
 */
#include "platform/tween/TweenDelegate.h"

#include "platform/tween/Tween.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>

TEST(TweenDelegateTest, SmallCapturesStayInlineAndLargeOnesStillWork) {
    int calls = 0;
    void* a = &calls;
    std::array<char, 64> big{};
    big[63] = 7;
    auto small = [&calls, a, x = 1.5f] { calls += a && x > 1 ? 1 : 0; };
    auto large = [&calls, big] { calls += big[63]; };
    static_assert(TweenCallback::StoresInline<decltype(small)>);
    static_assert(!TweenCallback::StoresInline<decltype(large)>);
    TweenCallback s(small), l(large);
    s();
    l();
    // The small callable adds 1 and the large one adds big[63], which is 7.
    EXPECT_EQ(calls, 8);
}

TEST(TweenDelegateTest, MovesTransferTheCallableAndDestroyItExactlyOnce) {
    auto token = std::make_shared<int>(5);
    std::string label = "a string long enough to live on the heap, not in the string's own buffer";
    {
        TweenDelegate<int(int)> d(
            [token, label](int x) { return *token + x + static_cast<int>(label.size() > 10); });
        EXPECT_EQ(token.use_count(), 2);
        TweenDelegate<int(int)> moved(std::move(d));
        EXPECT_FALSE(d);
        // 5 + 1, plus 1 for the label's length, so the captured string must have survived the
        // move.
        EXPECT_EQ(moved(1), 7);
        TweenDelegate<int(int)> assigned;
        assigned = std::move(moved);
        EXPECT_EQ(assigned(2), 8);
        EXPECT_EQ(token.use_count(), 2);
        assigned = [](int x) { return -x; }; // replacing destroys the old callable
        EXPECT_EQ(token.use_count(), 1);
        EXPECT_EQ(assigned(3), -3);
    }
    {
        auto heavy = [token, pad = std::array<int, 32>{}](int x) { return x + pad[0]; };
        TweenDelegate<int(int)> d(heavy);
        EXPECT_EQ(token.use_count(), 3); // heavy and its heap copy
        TweenDelegate<int(int)> moved(std::move(d));
        EXPECT_EQ(moved(4), 4);
        moved.Reset();
        EXPECT_FALSE(moved);
        // Only token and the copy inside heavy remain.
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST(TweenDelegateTest, MutableCallablesKeepTheirState) {
    TweenDelegate<int()> counter([n = 0]() mutable { return ++n; });
    counter();
    counter();
    EXPECT_EQ(counter(), 3);
}

TEST(TweenDelegateTest, BindCopiesATriviallyCopyableCallableAndForwardsToAnyOther) {
    int hits = 0;
    TweenDelegate<int(int)> plain([&hits](int x) { return x + ++hits; });
    auto bound = plain.Bind();
    plain.Reset(); // the copy owns its bytes
    // hits is captured by reference, so the copy goes on counting in the same variable: 10 + 1,
    // then 10 + 2.
    EXPECT_EQ(bound(10), 11);
    EXPECT_EQ(bound(10), 12);

    auto token = std::make_shared<int>(5);
    TweenDelegate<int(int)> counted([token, n = 0](int x) mutable { return x + *token + ++n; });
    // The captured shared_ptr rules out a plain byte copy, so this result calls into counted,
    // which must stay alive and in place while it is used.
    auto forwarding = counted.Bind();
    EXPECT_EQ(forwarding(1), 7);
    EXPECT_EQ(counted(1), 8); // one callable, reached both ways
    EXPECT_EQ(forwarding(1), 9);
    EXPECT_EQ(token.use_count(), 2); // nothing was copied

    TweenDelegate<int(int)> heavy([pad = std::array<int, 32>{7}](int x) { return x + pad[0]; });
    EXPECT_EQ(heavy.Bind()(1), 8);
}
