// The shellstack program's window path, end to end: it opens its window, draws, writes a screenshot and
// exits; under Xvfb and under SDL's offscreen driver alike.
#include "render/Bitmap.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {
// SHELLSTACK_ARTIFACT_DIR is pasted between string pieces, so the build has to define it as a
// string. Names must differ between runs whose results are compared.
std::string Artifact(const std::string& name) {
    return std::string(SHELLSTACK_ARTIFACT_DIR) + "/" + name;
}

// Runs the program with arguments (and environment assignments in front); returns its exit status.
int RunProgram(const std::string& env, const std::string& args, const std::string& dataDir) {
    // The log is written beside dataDir, so the parent directory has to exist before the shell
    // opens it. Emptying dataDir keeps data saved by an earlier run out of this one.
    std::filesystem::create_directories(SHELLSTACK_ARTIFACT_DIR);
    std::filesystem::remove_all(dataDir);
    // env and args stay unquoted so that the shell reads an assignment and separate words; callers
    // quote any value with spaces, such as 'Render Demo'.
    std::string command = env + " '" + std::string(SHELLSTACK_BINARY) + "' --data-dir '" + dataDir + "' " +
                          args + " > '" + dataDir + ".log' 2>&1";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. A shell that did not exit normally
    // gives -1, which no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr;
}
} // namespace

TEST(ShellstackProgram, DrawsTheDemoSceneIntoAScreenshotAndExits) {
    std::string shot = Artifact("program-demo-offscreen.png");
    // A screenshot left by an earlier run would let the read below succeed even if this run wrote
    // nothing.
    std::filesystem::remove(shot);
    ASSERT_EQ(RunProgram("SDL_VIDEODRIVER=offscreen",
                         "--scene 'Render Demo' --screenshot '" + shot + "' --at 1",
                         Artifact("data-offscreen")),
              0);
    Bitmap image;
    std::string error;
    ASSERT_TRUE(Bitmap::ReadPng(shot, image, error)) << error;
    EXPECT_EQ(image.width(), 540);
    EXPECT_EQ(image.height(), 960);
    EXPECT_NE(image.At(10, 10), image.At(270, 900)) << "sky and HUD button differ";
}

TEST(ShellstackProgram, DrawsTheSamePictureUnderXvfbAsOffscreen) {
    if (!HasDisplay()) GTEST_SKIP() << "no X display";
    std::string x11 = Artifact("program-demo-x11.png"), off = Artifact("program-demo-offscreen-2.png");
    // With no assignment in front, the program inherits this process's environment, DISPLAY
    // included. Both runs capture at 0.5, so they should show the same moment.
    ASSERT_EQ(
        RunProgram("", "--scene 'Render Demo' --screenshot '" + x11 + "' --at 0.5", Artifact("data-x11")), 0);
    ASSERT_EQ(RunProgram("SDL_VIDEODRIVER=offscreen",
                         "--scene 'Render Demo' --screenshot '" + off + "' --at 0.5",
                         Artifact("data-offscreen-2")),
              0);
    Bitmap a, b;
    std::string error;
    ASSERT_TRUE(Bitmap::ReadPng(x11, a, error)) << error;
    ASSERT_TRUE(Bitmap::ReadPng(off, b, error)) << error;
    // The comparison is exact, with no tolerance for rounding between the two drivers.
    EXPECT_EQ(a.bytes(), b.bytes());
}

TEST(ShellstackProgram, BootsSceneZeroInTheWindow) {
    std::string shot = Artifact("program-boot.png");
    std::filesystem::remove(shot);
    EXPECT_EQ(RunProgram("SDL_VIDEODRIVER=offscreen", "--screenshot '" + shot + "' --at 0.5",
                         Artifact("data-boot")),
              0);
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST(ShellstackProgram, RefusesWhatItCannotDo) {
    struct Case {
        std::string args;
        int status;
    };
    const Case cases[] = {
        {"--headless --screenshot x.png", 2},
        {"--scene 'No Such Scene' --frames 1", 2},
        {"--scene", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunProgram("SDL_VIDEODRIVER=offscreen", c.args, Artifact("data-refuse")), c.status)
            << c.args;
}

TEST(ShellstackProgram, ACaptureThatNeverComesDueFails) {
    std::string shot = Artifact("program-never.png");
    std::filesystem::remove(shot);
    // Three frames are expected to end the run long before 5, so the requested picture is never
    // taken and the status is 1, not the 2 of a refused command line.
    EXPECT_EQ(RunProgram("SDL_VIDEODRIVER=offscreen",
                         "--scene 'Render Demo' --frames 3 --screenshot '" + shot + "' --at 5",
                         Artifact("data-never")),
              1);
    EXPECT_FALSE(std::filesystem::exists(shot));
}
