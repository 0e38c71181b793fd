/*
 * Checks a colour gradient held as a list of keys sorted by time. Keys are addressed by index, and
 * adding or retiming one can shift the others, so the index a call returns is the one to use
 * afterwards.
 */
#include <gtest/gtest.h>

#include "player/CustomGradient.h"

TEST(CustomGradientTest, AddKeyKeepsKeysSortedAndPlacesEqualTimesAfter) {
    CustomGradient g;
    EXPECT_EQ(g.AddKey(Color::Black(), 0.0f), 0);
    EXPECT_EQ(g.AddKey(Color::White(), 1.0f), 1);
    // Red lands between the two and pushes White to index 2; Blue, at the same time, goes behind
    // Red and pushes White to 3.
    EXPECT_EQ(g.AddKey(Color::Red(), 0.5f), 1);
    EXPECT_EQ(g.AddKey(Color::Blue(), 0.5f), 2);
    ASSERT_EQ(g.NumKeys(), 4);
    EXPECT_EQ(g.GetKey(1).Colour(), Color::Red());
    EXPECT_EQ(g.GetKey(2).Colour(), Color::Blue());
    EXPECT_FLOAT_EQ(g.GetKey(3).Time(), 1.0f);
}

TEST(CustomGradientTest, RemoveKeyNeverRemovesTheLastKey) {
    CustomGradient g;
    g.AddKey(Color::Red(), 0.2f);
    g.AddKey(Color::Blue(), 0.8f);
    g.RemoveKey(0);
    // One key is left by now, so this call has to change nothing.
    g.RemoveKey(0);
    ASSERT_EQ(g.NumKeys(), 1);
    EXPECT_EQ(g.GetKey(0).Colour(), Color::Blue());
}

TEST(CustomGradientTest, UpdateKeyTimeMovesTheKeyAndKeepsItsColour) {
    CustomGradient g;
    g.AddKey(Color::Red(), 0.0f);
    g.AddKey(Color::Green(), 0.5f);
    g.AddKey(Color::Blue(), 1.0f);
    // From 0 to 0.75 Red passes Green at 0.5 but not Blue at 1, so it ends at index 1.
    int moved = g.UpdateKeyTime(0, 0.75f);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(g.GetKey(moved).Colour(), Color::Red());
    EXPECT_EQ(g.GetKey(0).Colour(), Color::Green());
}

TEST(CustomGradientTest, EvaluateBlendsLinearlyOrTakesTheRightKey) {
    CustomGradient g;
    g.AddKey(Color(0, 0, 0, 1), 0.0f);
    g.AddKey(Color(1, 0.5f, 0, 1), 1.0f);
    // A quarter of the way from black: red 0.25 * 1, green 0.25 * 0.5 = 0.125.
    Color mid = g.Evaluate(0.25f);
    EXPECT_FLOAT_EQ(mid.r, 0.25f);
    EXPECT_FLOAT_EQ(mid.g, 0.125f);
    g.blendMode = CustomGradient::BlendMode::Discrete;
    EXPECT_EQ(g.Evaluate(0.25f), Color(1, 0.5f, 0, 1));
    // Outside the keys the outer colours hold.
    g.blendMode = CustomGradient::BlendMode::Linear;
    EXPECT_EQ(g.Evaluate(2.0f), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(g.Evaluate(-1.0f), Color(0, 0, 0, 1));
}
