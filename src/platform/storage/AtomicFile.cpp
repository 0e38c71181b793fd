#include "platform/storage/AtomicFile.h"

#include "platform/Debug.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
bool g_failBeforeRename = false;
std::atomic<unsigned> g_counter{0};

bool Fail(std::string* error, const std::string& reason) {
    if (error)
        *error = reason;
    else
        Debug::LogError(reason);
    return false;
}

std::string Reason(const std::string& what, const std::filesystem::path& path, int err) {
    return what + " " + path.string() + ": " + std::strerror(err);
}

bool WriteAll(int fd, const std::string& contents) {
    const char* at = contents.data();
    size_t left = contents.size();
    while (left > 0) {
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
    // A hidden name beside the target, unique to this process and call, so the rename stays on one file
    // system and two writers never share a temporary.
    int fd = -1;
    std::filesystem::path temp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Appended piece by piece: g++ 12 at -O3 warns falsely about "." + string.
        std::string name(".");
        name.append(path.filename().string()).append(".tmp-").append(std::to_string(::getpid()));
        name.append("-").append(std::to_string(g_counter++));
        temp = dir / name;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Fail(error, Reason("cannot create a temporary file for", path, errno));

    auto abandon = [&](const std::string& reason) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return Fail(error, reason);
    };
    if (!WriteAll(fd, contents)) return abandon(Reason("cannot write", temp, errno));
    if (::fsync(fd) != 0) return abandon(Reason("cannot flush", temp, errno));
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon(Reason("cannot close", temp, errno));
    if (g_failBeforeRename)
        return abandon("simulated failure before renaming " + temp.string() + " to " + path.string());
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon(Reason("cannot replace", path, errno));
    SyncDirectory(dir);
    return true;
}

std::optional<std::string> Read(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

namespace detail {
void SetFailBeforeRename(bool fail) {
    g_failBeforeRename = fail;
}
} // namespace detail
} // namespace AtomicFile
