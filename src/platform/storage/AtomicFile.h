#pragma once
// Whole-file writes that never leave a half-written file: the text goes to a temporary file beside the
// target, is flushed to disk, then renamed over the target.
#include <filesystem>
#include <optional>
#include <string>

namespace AtomicFile {
// False (with a reason) when any step fails; the old file is then untouched.
bool Write(const std::filesystem::path& path, const std::string& contents, std::string* error = nullptr);
// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::string> Read(const std::filesystem::path& path);
} // namespace AtomicFile
