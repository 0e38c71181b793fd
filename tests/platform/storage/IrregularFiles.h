#pragma once
// Files that are not regular files, for the tests of what reads the game's files: a FIFO (which blocks a
// plain open until a writer comes), a link to /dev/zero (endless), a dead writer's process id.
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace irregular_files {
inline bool MakeFifo(const std::filesystem::path& path) {
    return ::mkfifo(path.c_str(), 0600) == 0;
}

inline bool LinkToDevZero(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_symlink("/dev/zero", path, ec);
    return !ec;
}

// Runs read, which may open fifo. A read that blocks for more than two seconds is freed by opening the
// FIFO's other end once (so the test fails instead of hanging); answers whether it finished in time.
inline bool FinishesWithoutAWriter(const std::filesystem::path& fifo, const std::function<void()>& read) {
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(2)) == std::future_status::ready) return true;
    int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    done.wait();
    return false;
}

// The id of a process that has ended (a child that exits at once, reaped).
inline pid_t DeadProcessId() {
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}
} // namespace irregular_files
