/*
 * Saves, loads and copies a record as a flat list of fields, with the record's VisitFields as the
 * one source of names and order. Each task passes its own visitor: one writes text, one applies
 * parsed members, and a collector and an assigner together copy one record into another. Loading
 * first gathers the parser's events into a map by name, then looks each field up in it, so the
 * order of members in the file does not matter. A file that loads badly is renamed or copied
 * aside; if neither works, _saveBlocked makes WriteFile refuse.
 */
#include "core/PersistRecord.h"

#include "platform/Debug.h"
#include "platform/storage/AtomicFile.h"

#include <charconv>
#include <cmath>
#include <cxxabi.h>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <variant>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr std::string_view Bom = "\xEF\xBB\xBF";

// One top-level member of the save file, as the parser saw it.
struct Member {
    // Tells which of the value fields below is filled. The parser reports 7 as Unsigned and -7 as
    // Integer, so code that accepts whole numbers has to handle both.
    enum class Kind { Integer, Unsigned, Float, Bool, String, Null, Container } kind = Kind::Null;
    int64_t integer = 0;
    uint64_t unsignedInteger = 0;
    // Serves the whole-number test and tells overflow from underflow; a float field takes its
    // value from text instead.
    double real = 0.0;
    std::string text; // a float's token as written, so it converts straight to float
    bool flag = false;
};

// Collects the top-level members of a JSON object; nested values are only noted as containers.
class MemberCollector final : public nlohmann::json_sax<nlohmann::json> {
public:
    // The transparent comparator lets find take a string_view without building a string first.
    std::map<std::string, Member, std::less<>> members;
    std::string error;

    bool null() override { return Value({}); }
    bool boolean(bool v) override {
        Member m;
        m.kind = Member::Kind::Bool;
        m.flag = v;
        return Value(std::move(m));
    }
    bool number_integer(number_integer_t v) override {
        Member m;
        m.kind = Member::Kind::Integer;
        m.integer = v;
        return Value(std::move(m));
    }
    bool number_unsigned(number_unsigned_t v) override {
        Member m;
        m.kind = Member::Kind::Unsigned;
        m.unsignedInteger = v;
        return Value(std::move(m));
    }
    bool number_float(number_float_t v, const string_t& s) override {
        Member m;
        m.kind = Member::Kind::Float;
        m.real = v;
        m.text = s;
        return Value(std::move(m));
    }
    // The content is dropped because no saved field is a string; the kind alone is needed to
    // report the mismatch.
    bool string(string_t&) override {
        Member m;
        m.kind = Member::Kind::String;
        return Value(std::move(m));
    }
    bool binary(binary_t&) override {
        Member m;
        m.kind = Member::Kind::Container;
        return Value(std::move(m));
    }
    // At depth 0 this is the root object, which has no key and is not recorded. In {"a":{"b":1}}
    // the member a is stored as a container at depth 1, while b arrives at depth 2 and is ignored.
    bool start_object(std::size_t) override {
        if (_depth == 1) {
            Member m;
            m.kind = Member::Kind::Container;
            members[_key] = std::move(m);
        }
        ++_depth;
        return true;
    }
    bool end_object() override {
        --_depth;
        return true;
    }
    bool start_array(std::size_t) override {
        // A root array has to be refused here, or its elements would arrive at depth 1 and be
        // stored as though they were members. Returning false stops the parser.
        if (_depth == 0) {
            error = "the top level is an array";
            return false;
        }
        if (_depth == 1) {
            Member m;
            m.kind = Member::Kind::Container;
            members[_key] = std::move(m);
        }
        ++_depth;
        return true;
    }
    bool end_array() override {
        --_depth;
        return true;
    }
    bool key(string_t& k) override {
        if (_depth == 1) _key = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        error = ex.what();
        return false;
    }

private:
    // Takes the values that open no new level. At depth 0 the whole text is a bare value such as
    // 5, which is refused; deeper than 1 the value belongs to a container and is dropped. A
    // repeated key overwrites the earlier member, so the last one wins.
    bool Value(Member m) {
        if (_depth == 0) {
            error = "the top level is not an object";
            return false;
        }
        if (_depth == 1) members[_key] = std::move(m);
        return true;
    }

    int _depth = 0;
    std::string _key;
};

const char* KindName(Member::Kind kind) {
    switch (kind) {
    case Member::Kind::Integer:
    case Member::Kind::Unsigned:
        return "a whole number";
    case Member::Kind::Float:
        return "a number";
    case Member::Kind::Bool:
        return "true/false";
    case Member::Kind::String:
        return "a string";
    case Member::Kind::Null:
        return "null";
    case Member::Kind::Container:
        return "an object or array";
    }
    return "something else";
}

// Applies the parsed members to the record's fields, noting members it cannot use.
class FieldReader final : public PersistFields {
public:
    // Holds a reference, so the map must outlive the reader.
    explicit FieldReader(const std::map<std::string, Member, std::less<>>& members) : _members(members) {}
    std::vector<std::string> problems;

    // A field with no member in the file keeps its value and counts as no problem, so a save that
    // lacks a field still loads.
    void Field(std::string_view name, int& value) override {
        const Member* m = Find(name);
        if (!m) return;
        // Each branch compares in the wide type before it casts, so 3000000000 becomes a problem
        // rather than a wrapped int. 7.5 fails the trunc test and is reported too.
        constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        if (m->kind == Member::Kind::Integer && m->integer >= lo && m->integer <= hi) {
            value = static_cast<int>(m->integer);
        } else if (m->kind == Member::Kind::Unsigned && m->unsignedInteger <= static_cast<uint64_t>(hi)) {
            value = static_cast<int>(m->unsignedInteger);
        } else if (m->kind == Member::Kind::Float && std::isfinite(m->real) &&
                   m->real == std::trunc(m->real) && m->real >= static_cast<double>(lo) &&
                   m->real <= static_cast<double>(hi)) {
            value = static_cast<int>(m->real); // 7.0 is a whole number written with a point
        } else {
            Problem(name, "a whole number in the int range", *m);
        }
    }

    // A whole number written without a point, such as 7, arrives as an integer kind and is
    // accepted as well.
    void Field(std::string_view name, float& value) override {
        const Member* m = Find(name);
        if (!m) return;
        switch (m->kind) {
        case Member::Kind::Integer:
            value = static_cast<float>(m->integer);
            return;
        case Member::Kind::Unsigned:
            value = static_cast<float>(m->unsignedInteger);
            return;
        case Member::Kind::Float: {
            // Straight from the token to float: one rounding, so what Save wrote reads back bit for bit.
            float parsed = 0.0f;
            const char* first = m->text.data();
            const char* last = first + m->text.size();
            auto [end, ec] = std::from_chars(first, last, parsed);
            if (ec == std::errc() && end == last && std::isfinite(parsed)) {
                value = parsed;
                return;
            }
            // from_chars reports the same error for too large and too small, and the double tells
            // them apart: 1e-50 is below 1 and becomes zero with its sign kept, while 1e39 goes on
            // to be reported.
            if (ec == std::errc::result_out_of_range && std::fabs(m->real) < 1.0) {
                value = std::signbit(m->real) ? -0.0f : 0.0f; // below the smallest float
                return;
            }
            Problem(name, "a number in the float range", *m);
            return;
        }
        default:
            Problem(name, "a number", *m);
        }
    }

    // Strict on purpose of type: a 0 or 1 in the file is reported, not converted.
    void Field(std::string_view name, bool& value) override {
        const Member* m = Find(name);
        if (!m) return;
        if (m->kind == Member::Kind::Bool)
            value = m->flag;
        else
            Problem(name, "true or false", *m);
    }

private:
    const Member* Find(std::string_view name) const {
        auto it = _members.find(name);
        return it == _members.end() ? nullptr : &it->second;
    }
    // A float is quoted as written and other kinds are described, so 7.5 in an int field ends in
    // "but is 7.5" and a text in "but is a string".
    void Problem(std::string_view name, const char* expected, const Member& m) {
        problems.push_back(std::string(name) + " should be " + expected + " but is " +
                           (m.kind == Member::Kind::Float ? m.text : KindName(m.kind)));
    }
    const std::map<std::string, Member, std::less<>>& _members;
};

// Shortest text that reads back to the same float, always with a point or an exponent.
std::string FloatText(float value, std::string_view name) {
    if (!std::isfinite(value)) {
        // JSON has no infinities or NaN; keep the file readable with the nearest finite value.
        float replaced = std::isnan(value) ? 0.0f : std::copysign(std::numeric_limits<float>::max(), value);
        // The inner call receives a finite value, so the recursion goes one level deep at most.
        Debug::LogWarning("saving " + std::string(name) + ": a non-finite value is stored as " +
                          FloatText(replaced, name));
        value = replaced;
    }
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // The suffix keeps the parser from treating the text as an integer. -0.0f comes out as "-0",
    // which would read back as integer 0 and lose its sign; "-0.0" stays a float.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// Builds the object without its closing brace, which ToSaveText adds, so one writer serves one
// pass over one record.
class FieldWriter final : public PersistFields {
public:
    std::string json = "{";

    void Field(std::string_view name, int& value) override { Append(name, std::to_string(value)); }
    void Field(std::string_view name, float& value) override { Append(name, FloatText(value, name)); }
    void Field(std::string_view name, bool& value) override { Append(name, value ? "true" : "false"); }

private:
    // A size above 1 means a member already follows the opening brace and a comma is due. The name
    // is written without escaping, so field names must not contain quotes, backslashes or control
    // characters.
    void Append(std::string_view name, const std::string& value) {
        if (json.size() > 1) json += ',';
        json += '"';
        json += name;
        json += "\":";
        json += value;
    }
};

using FieldValue = std::variant<int, float, bool>;

// Copies the values in visit order without their names; FieldAssigner matches them by position.
class FieldCollector final : public PersistFields {
public:
    std::vector<FieldValue> values;
    void Field(std::string_view, int& value) override { values.emplace_back(value); }
    void Field(std::string_view, float& value) override { values.emplace_back(value); }
    void Field(std::string_view, bool& value) override { values.emplace_back(value); }
};

// Writes collected values back by position, so both records must visit the same fields in the same
// order. The position is not reset, so an assigner is good for one pass.
class FieldAssigner final : public PersistFields {
public:
    FieldAssigner(const std::vector<FieldValue>& values, std::string_view except)
        : _values(values), _except(except) {}
    void Field(std::string_view name, int& value) override { Assign(name, value); }
    void Field(std::string_view name, float& value) override { Assign(name, value); }
    void Field(std::string_view name, bool& value) override { Assign(name, value); }

private:
    template <class V> void Assign(std::string_view name, V& value) {
        // Counts before the tests, so that a skipped field still uses up its slot. With fields A,
        // B, C and B excepted, C takes the value at index 2 and not B's at index 1.
        size_t i = _next++;
        if (name == _except || i >= _values.size()) return;
        // get_if gives null when the stored type differs from the field's, and the field then
        // keeps its value.
        if (const V* v = std::get_if<V>(&_values[i])) value = *v;
    }
    const std::vector<FieldValue>& _values;
    // A view like the reference above: the caller's text and list must both outlive the assigner.
    std::string_view _except;
    size_t _next = 0;
};

// The first name beside file that is free: "X.corrupt", then "X.corrupt.2", "X.corrupt.3", ...
fs::path FreeAsideName(const fs::path& file) {
    std::error_code ec;
    fs::path candidate = file;
    candidate += ".corrupt";
    // exists follows links and is false for a dangling one, so is_symlink is asked as well to see
    // that the name is taken.
    for (int n = 2; fs::exists(candidate, ec) || fs::is_symlink(candidate, ec); ++n) {
        candidate = file;
        candidate += ".corrupt." + std::to_string(n);
    }
    return candidate;
}
} // namespace

std::string PersistRecord::ToSaveText() {
    FieldWriter writer;
    VisitFields(writer);
    return std::string(Bom) + writer.json + "}";
}

void PersistRecord::ReadFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return; // a fresh install: the defaults stand

    std::optional<std::string> contents = AtomicFile::Read(file);
    if (!contents) {
        // Nothing was loaded, hence false: the warning then says that the game starts from the
        // defaults.
        KeepAside(file, "cannot be read", false);
        return;
    }
    bool keptFields = false;
    std::string problem = ReadSaveText(*contents, &keptFields);
    // The usable members are already in the fields by now. Keeping the file aside preserves the
    // text that the next save would otherwise replace.
    if (!problem.empty()) KeepAside(file, problem, keptFields);
}

std::string PersistRecord::ReadSaveText(std::string_view text, bool* keptFields) {
    if (keptFields) *keptFields = false;
    if (text.substr(0, Bom.size()) == Bom) text.remove_prefix(Bom.size());

    MemberCollector collector;
    // The last argument makes the parser refuse text after the object. Since the collector takes
    // in everything before a field is touched, a file that breaks off halfway changes no field.
    bool parsed = nlohmann::json::sax_parse(text, &collector, nlohmann::json::input_format_t::json, true);
    if (!parsed)
        return "is not a JSON object (" + (collector.error.empty() ? "unreadable" : collector.error) + ")";
    // Set before the fields are visited, so it stays true even when some members turn out to have
    // the wrong type.
    if (keptFields) *keptFields = true;
    FieldReader reader(collector.members);
    VisitFields(reader);
    if (reader.problems.empty()) return {};
    std::string list;
    for (const std::string& p : reader.problems)
        list += (list.empty() ? "" : "; ") + p;
    return "has members of the wrong type (" + list + ")";
}

// Tries a rename first and a copy second. After a copy the original remains in place and a later
// save may replace it, because its contents now exist under the other name.
void PersistRecord::KeepAside(const fs::path& file, const std::string& reason, bool keptFields) {
    const fs::path aside = FreeAsideName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        // A separate code, so that the error below still gives the reason the rename failed.
        std::error_code copyError;
        // With the option none an existing target is an error and is not overwritten.
        fs::copy_file(file, aside, fs::copy_options::none, copyError);
        if (copyError) {
            _saveBlocked = true;
            Debug::LogError("the save file " + file.string() + " " + reason + " and cannot be kept aside (" +
                            ec.message() +
                            "); progress will not be saved in this run, so the file stays as it is");
            return;
        }
    }
    Debug::LogWarning("the save file " + file.string() + " " + reason + "; it was kept as " + aside.string() +
                      (keptFields ? " and the members that read correctly were loaded"
                                  : " and the game starts from the default progress"));
}

bool PersistRecord::WriteFile(const fs::path& file) {
    // Tested before anything is written, because the file on disk is then the only copy of the
    // damaged progress.
    if (_saveBlocked) {
        Debug::LogError("progress not saved: the damaged save file " + file.string() +
                        " could not be kept aside");
        return false;
    }
    std::string error;
    if (!AtomicFile::Write(file, ToSaveText(), &error)) {
        Debug::LogError("progress not saved to " + file.string() + ": " + error);
        return false;
    }
    return true;
}

void PersistRecord::RemoveFile(const fs::path& file) {
    std::error_code ec;
    // A file that does not exist is not an error for remove, so deleting twice logs nothing.
    fs::remove(file, ec);
    if (ec) Debug::LogWarning("cannot delete the save file " + file.string() + ": " + ec.message());
}

// VisitFields exposes one record at a time, so the values pass through a list between the two
// visits. The source is not const because VisitFields hands out mutable references.
void PersistRecord::CopyFieldsFrom(PersistRecord& source, std::string_view except) {
    FieldCollector collector;
    source.VisitFields(collector);
    FieldAssigner assigner(collector.values, except);
    VisitFields(assigner);
}

std::string PersistRecord::TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so the pointer releases it with free. If
    // demangling fails, the raw type name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
