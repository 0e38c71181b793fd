/*
 * Checks that control characters and malformed UTF-8 turn into visible escapes while valid text
 * passes unchanged, first through Debug::Escape and then through a logged warning.
 */
#include "platform/Debug.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(DebugTest, EveryLineIsOneLineOfPrintableText) {
    struct Case {
        std::string raw, logged;
    };
    // The nul case passes its length, since a string built from the literal alone would end at the
    // zero byte.
    const std::vector<Case> cases = {
        {"plain text [ok] 1-2-3", "plain text [ok] 1-2-3"},
        {"order\n[error] forged", "order\\n[error] forged"},
        {"a\rb\tc", "a\\rb\\tc"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"C1 \xc2\x9b"
         "31m",
         "C1 \\xc2\\x9b31m"},                           // U+009B, the one-byte control sequence introducer
        {"bare \x9b and \xff", "bare \\x9b and \\xff"}, // not UTF-8
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x9a",
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x9a"}, // é € and a shell
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Debug::Escape(c.raw), c.logged) << c.logged;
        // A new capture for each case starts empty, so one warning must give exactly one line.
        Debug::Capture capture;
        Debug::LogWarning(c.raw);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].text, c.logged) << "what the log keeps is what it prints";
    }
}
