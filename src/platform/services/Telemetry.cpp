#include "platform/services/Telemetry.h"

#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/ProcessReset.h"
#include "platform/Time.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::filesystem::path g_lastFailedPath;

using Json = nlohmann::ordered_json;

// A number as the shortest text that reads back as the same value: a double that holds a float exactly
// (the game's values are floats) in the float's shortest form, "0.05" rather than "0.05000000074505806".
void AppendNumber(std::string& out, double d) {
    if (!std::isfinite(d)) {
        out += "null"; // as the JSON library writes them
        return;
    }
    char text[32];
    std::to_chars_result written{};
    constexpr double largest = std::numeric_limits<float>::max();
    if (std::fabs(d) <= largest && static_cast<double>(static_cast<float>(d)) == d)
        written = std::to_chars(text, text + sizeof text, static_cast<float>(d));
    else
        written = std::to_chars(text, text + sizeof text, d);
    std::string_view number(text, static_cast<size_t>(written.ptr - text));
    out += number;
    // Still a float when read back: "100.0", not "100".
    if (number.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// As dump() writes it, but with floats in their shortest form. Text from outside (custom event names,
// parameter values) may hold invalid UTF-8; it is replaced rather than the line lost.
void AppendJson(std::string& out, const Json& value) {
    switch (value.type()) {
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ',';
            first = false;
            out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
            out += ':';
            AppendJson(out, it.value());
        }
        out += '}';
        return;
    }
    case Json::value_t::array: {
        out += '[';
        for (size_t i = 0; i < value.size(); ++i) {
            if (i > 0) out += ',';
            AppendJson(out, value[i]);
        }
        out += ']';
        return;
    }
    case Json::value_t::number_float:
        AppendNumber(out, value.get<double>());
        return;
    default:
        out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

int OpenForAppend(const std::filesystem::path& path) {
    // Private to the user: the record says what the player did and when.
    return ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
}

// Appends text in one write where the system allows, so a kill leaves at most the last line short.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A run killed in the middle of its write can leave the file's last line short; the next line would then
// join it. Cuts such a tail back to the last whole line.
void DropShortTail(int fd, off_t size) {
    char last = '\n';
    if (size <= 0 || ::pread(fd, &last, 1, size - 1) != 1 || last == '\n') return;
    off_t keep = size - 1;
    char buffer[4096];
    while (keep > 0) {
        const off_t from =
            keep > static_cast<off_t>(sizeof buffer) ? keep - static_cast<off_t>(sizeof buffer) : 0;
        const ssize_t n = ::pread(fd, buffer, static_cast<size_t>(keep - from), from);
        if (n != keep - from) return; // unreadable: leave the file as it is
        while (keep > from && buffer[keep - from - 1] != '\n')
            --keep;
        if (keep > from) break;
    }
    if (::ftruncate(fd, keep) != 0) Debug::LogWarning("telemetry: cannot drop a short last line");
}

// Appends one line to path. When the line would take the file past MaxFileBytes, the file first becomes
// the older file (replacing the one before), so the record never holds much more than twice that.
bool AppendLine(const std::filesystem::path& path, std::string_view line) {
    int fd = OpenForAppend(path);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
        DropShortTail(fd, info.st_size);
        ::fstat(fd, &info);
    }
    if (info.st_size > 0 && static_cast<uintmax_t>(info.st_size) + line.size() > Telemetry::MaxFileBytes) {
        ::close(fd);
        const std::filesystem::path older = Telemetry::OlderPath(path);
        if (::rename(path.c_str(), older.c_str()) != 0)
            Debug::LogWarning("telemetry: cannot move " + path.string() + " to " + older.string() +
                              "; it keeps growing");
        fd = OpenForAppend(path);
        if (fd < 0) return false;
    }
    bool written = WriteAll(fd, line);
    return ::close(fd) == 0 && written;
}
} // namespace

std::filesystem::path Telemetry::OlderPath(const std::filesystem::path& current) {
    return current.parent_path() / OlderFileName;
}

std::filesystem::path Telemetry::Path() {
    return Application::persistentDataPath() / FileName;
}

void Telemetry::Record(std::string_view service, std::string_view event,
                       const nlohmann::ordered_json& parameters) {
    nlohmann::ordered_json line;
    line["time"] = Time::GameTime();
    line["frame"] = Time::FrameCount();
    line["service"] = std::string(service);
    line["event"] = std::string(event);
    line["parameters"] = parameters.is_null() ? nlohmann::ordered_json::object() : parameters;
    std::string text;
    AppendJson(text, line);
    text += '\n';

    const std::filesystem::path path = Path();
    if (!AppendLine(path, text)) {
        if (g_lastFailedPath != path) Debug::LogWarning("telemetry: cannot append to " + path.string());
        g_lastFailedPath = path;
    }
}

std::vector<nlohmann::json> Telemetry::ReadAll() {
    std::vector<nlohmann::json> lines;
    std::ifstream in(Path(), std::ios::binary);
    std::string text;
    while (std::getline(in, text)) {
        nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (!parsed.is_discarded()) lines.push_back(std::move(parsed));
    }
    return lines;
}

namespace {
// Put back as a fresh launch has it by ProcessReset::ResetAll.
[[maybe_unused]] const bool resetHook =
    ProcessReset::Register(ProcessReset::Phase::State, "Telemetry", [] { g_lastFailedPath.clear(); });
} // namespace
