/*
 * Write puts the new contents into a temporary beside the target and then flushes, closes, renames
 * and syncs the directory in that order, so opening the target yields either the old or the new
 * contents whole. The temporary's name carries its writer's process id, which
 * RemoveStaleTemporaries uses to tell an abandoned file from one still in use. Both Write and Read
 * run that cleanup before touching the target. Read checks type and size on the opened descriptor,
 * then checks the size again as the bytes arrive.
 */
#include "platform/storage/AtomicFile.h"

#include "platform/Debug.h"
#include "platform/ProcessReset.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool g_failBeforeRename = false;
// Atomic, so threads writing at the same time draw different numbers for their temporaries.
std::atomic<unsigned> g_counter{0};

bool Fail(std::string* error, const std::string& reason) {
    if (error)
        *error = reason;
    else
        Debug::LogError(reason);
    return false;
}

// Takes the error number as an argument, so a caller can save errno before a close that might
// overwrite it.
std::string Reason(const std::string& what, const std::filesystem::path& path, int err) {
    return what + " " + path.string() + ": " + std::strerror(err);
}

bool WriteAll(int fd, const std::string& contents) {
    const char* at = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        // A write may accept only part of the data: if 4096 of 10000 bytes go through, the next
        // round offers the remaining 5904. On failure errno is left for the caller's message.
        ssize_t n = ::write(fd, at, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// ".<name>.tmp-<pid>-" : the start of every temporary Write makes for a file called name.
std::string TemporaryPrefix(const std::filesystem::path& path) {
    std::string prefix(".");
    prefix.append(path.filename().string()).append(".tmp-");
    return prefix;
}

// The writer's process id in a temporary's name, or 0 when the name is not one of ours.
pid_t WriterOf(std::string_view name, std::string_view prefix) {
    // With prefix ".save.tmp-", the name ".save.tmp-812-3" gives 812, while ".save.tmp-812",
    // ".save.tmp--3" and ".save.tmp-812-3x" give 0. The strict match matters because a positive
    // result can get the file deleted.
    if (name.substr(0, prefix.size()) != prefix) return 0;
    name.remove_prefix(prefix.size());
    size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size()) return 0;
    long long pid = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (i == dash) continue;
        if (c < '0' || c > '9') return 0;
        if (i < dash) {
            pid = pid * 10 + (c - '0');
            // Checked after each digit, so a long run of digits can neither overflow the sum nor
            // be cut down to some other process's id by the cast.
            if (pid > 1 << 30) return 0;
        }
    }
    return static_cast<pid_t>(pid);
}

bool ProcessRuns(pid_t pid) {
    // Signal 0 delivers nothing and only tests for existence. EPERM means the process exists but
    // may not be signalled, so it counts as running.
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

// Makes the rename itself durable. Some file systems cannot sync a directory; the file is in place anyway.
void SyncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

namespace AtomicFile {

bool Write(const std::filesystem::path& path, const std::string& contents, std::string* error) {
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    RemoveStaleTemporaries(path);
    // A hidden name beside the target, unique to this process and call, so the rename stays on one file
    // system and two writers never share a temporary.
    int fd = -1;
    std::filesystem::path temp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Appended piece by piece: g++ 12 at -O3 warns falsely about "." + string.
        std::string name = TemporaryPrefix(path);
        name.append(std::to_string(::getpid()));
        name.append("-").append(std::to_string(g_counter++));
        temp = dir / name;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); // the player's own
        // Only a name already taken is worth another try, with the next counter value. That can
        // happen when an earlier process with the same id left a file behind, since the cleanup
        // treats this process's own id as running.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Fail(error, Reason("cannot create a temporary file for", path, errno));

    // The reason is built before this runs, so the close and unlink here cannot disturb the errno
    // it reports.
    auto abandon = [&](const std::string& reason) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return Fail(error, reason);
    };
    if (!WriteAll(fd, contents)) return abandon(Reason("cannot write", temp, errno));
    if (::fsync(fd) != 0) return abandon(Reason("cannot flush", temp, errno));
    int closed = ::close(fd);
    // The descriptor is given up even when close fails; clearing it stops abandon from closing the
    // number again, which another thread may have received by then.
    fd = -1;
    if (closed != 0) return abandon(Reason("cannot close", temp, errno));
    if (g_failBeforeRename)
        return abandon("simulated failure before renaming " + temp.string() + " to " + path.string());
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon(Reason("cannot replace", path, errno));
    // The new contents are already in place here, so a failed directory sync does not turn the
    // result into a failure.
    SyncDirectory(dir);
    return true;
}

std::optional<std::string> Read(const std::filesystem::path& path, std::string* error) {
    auto refuse = [&](const std::string& reason) -> std::optional<std::string> {
        if (error) *error = reason;
        return std::nullopt;
    };
    RemoveStaleTemporaries(path);
    // Non-blocking, so opening a FIFO returns at once instead of waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return refuse(Reason("cannot open", path, errno));
    struct stat info {};
    // Inspects the open descriptor rather than the path, so the answer describes the very file
    // that is read even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        int err = errno;
        ::close(fd);
        return refuse(Reason("cannot inspect", path, err));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(path.string() + " is not a regular file");
    }
    auto tooLarge = [&] {
        ::close(fd);
        return refuse(path.string() + " is larger than " + std::to_string(MaxReadBytes) + " bytes");
    };
    // The limit itself is allowed: 4194304 bytes pass, one more is refused before anything is
    // read.
    if (static_cast<unsigned long long>(info.st_size) > MaxReadBytes) return tooLarge();
    std::string out;
    out.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return refuse(Reason("cannot read", path, err));
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        // Checked per chunk, so the text exceeds the limit by at most one 16384-byte buffer before
        // the read is given up.
        if (out.size() > MaxReadBytes) return tooLarge(); // it grew while read
    }
    ::close(fd);
    return out;
}

int RemoveStaleTemporaries(const std::filesystem::path& path) {
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    const std::string prefix = TemporaryPrefix(path);
    int removed = 0;
    std::error_code ec;
    // The error_code forms keep the scan from throwing on file system errors: a directory that
    // cannot be opened ends the loop at once with nothing removed.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        pid_t writer = WriterOf(name, prefix);
        // Skips names of another form and files whose writer still runs, this process included, as
        // another thread may be between creating and renaming its own.
        if (writer <= 0 || ProcessRuns(writer)) continue;
        std::error_code removeError;
        // Counts only what this call deleted; a file that is already gone returns false without
        // stopping the scan.
        if (std::filesystem::remove(it->path(), removeError)) ++removed;
    }
    if (removed > 0)
        Debug::LogWarning("removed " + std::to_string(removed) +
                          " temporary file(s) that an interrupted save of " + path.string() + " left behind");
    return removed;
}

namespace detail {
void SetFailBeforeRename(bool fail) {
    g_failBeforeRename = fail;
}
} // namespace detail
} // namespace AtomicFile

namespace {
// Put back as a fresh launch has it by ProcessReset::ResetAll.
[[maybe_unused]] const bool resetHook =
    ProcessReset::Register(ProcessReset::Phase::State, "AtomicFile", [] { g_failBeforeRename = false; });
} // namespace
