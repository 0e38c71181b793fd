#pragma once
// Whole-file writes that never leave a half-written file: the text goes to a temporary file beside the
// target, is flushed to disk, then renamed over the target. Files written are private to the user.
#include <filesystem>
#include <optional>
#include <string>

namespace AtomicFile {
// False when any step fails; the old file is then untouched and the temporary removed. The reason goes
// to *error when given, otherwise to the error log.
bool Write(const std::filesystem::path& path, const std::string& contents, std::string* error = nullptr);
// Files the game reads whole (the save, the remote configuration) are small; anything bigger is not ours.
constexpr size_t MaxReadBytes = 4u << 20;

// The whole file, or nothing when it does not exist or cannot be read: no permission, not a regular file
// (a directory, a FIFO, a device such as /dev/zero, also through a symbolic link) or larger than
// MaxReadBytes. Never blocks on a FIFO. The reason goes to *error when given. Also removes the
// temporaries that a killed Write of this file left beside it.
std::optional<std::string> Read(const std::filesystem::path& path, std::string* error = nullptr);

// Removes the temporaries of path that writers which are no longer running left behind (a save killed
// between creating its temporary and the rename). Write and Read call it; returns how many went.
int RemoveStaleTemporaries(const std::filesystem::path& path);

namespace detail {
// Test hook: while set, Write fails at its last step before the rename, with the new contents already
// synced in the temporary: the target keeps its old contents, the temporary is removed, failure reported.
void SetFailBeforeRename(bool fail);
} // namespace detail
} // namespace AtomicFile
