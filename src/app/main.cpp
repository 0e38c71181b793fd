/*
 * Turns the command line into options for RunGame; bad arguments exit with 2, and help prints the
 * usage and exits with 0.
 */
#include "app/Options.h"
#include "app/Runner.h"

#include <cstdio>

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "shellstack: %s\n%s", error.c_str(), UsageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    return RunGame(options);
}
