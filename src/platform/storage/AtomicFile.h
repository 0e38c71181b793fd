#pragma once
// Whole-file writes that never leave a half-written file: the text goes to a temporary file beside the
// target, is flushed to disk, then renamed over the target.
#include <filesystem>
#include <optional>
#include <string>

namespace AtomicFile {
// False when any step fails; the old file is then untouched and the temporary removed. The reason goes
// to *error when given, otherwise to the error log.
bool Write(const std::filesystem::path& path, const std::string& contents, std::string* error = nullptr);
// The whole file, or nothing when it does not exist or cannot be read (a directory, no permission).
std::optional<std::string> Read(const std::filesystem::path& path);

namespace detail {
// Test hook: while set, Write fails at its last step before the rename, with the new contents already
// synced in the temporary: the target keeps its old contents, the temporary is removed, failure reported.
void SetFailBeforeRename(bool fail);
} // namespace detail
} // namespace AtomicFile
