#pragma once
// For tests that need a second process or thread (a child program, a FIFO's writer): the node runs of the
// browser build have neither, so these tests skip there and say why.
#include <gtest/gtest.h>

#if defined(__EMSCRIPTEN__)
#define SKIP_WITHOUT_SECOND_PROCESS()                                                                        \
    GTEST_SKIP() << "needs a second process or thread, which the wasm build under node does not have"
#else
#define SKIP_WITHOUT_SECOND_PROCESS() static_cast<void>(0)
#endif
