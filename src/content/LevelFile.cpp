// The level files' reader and checker. It needs none of the game's builders (they are in
// LevelFileBuilder.cpp), so the fuzz target links it alone.
#include "content/LevelFile.h"

#include "content/CourseBuilder.h"
#include "content/ElementNames.h"
#include "platform/storage/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

using json = nlohmann::json;

namespace LevelFile {

namespace {

// Deepest nesting the parser's callback lets through; beyond it the parse stops with a plain
// message instead of building an ever deeper tree.
constexpr int MaxDepth = 16;
// How far apart two things on the road must be, along and across it, not to touch each other's triggers.
constexpr float ClearAlong = 2.5f;
constexpr float ClearAcross = 1.8f;
// The swing carries the runner this far; nothing can stand under it.
constexpr float SwingSpan = 28.0f;
// Room kept clear before the finish wall.
constexpr float FinishClearance = 5.0f;
// A hill at least this many times as long as it is high: steeper, the stack is thrown about on its crest.
constexpr float HillRunPerRise = 8.0f;
// How far a walking enemy walks on along the road.
constexpr float EnemyWalk = 12.0f;

// A check failed: the message is complete.
struct Invalid {
    std::string message;
};

// The %g format drops the trailing zeros that std::to_string would write, so a limit reads 4.5 and
// not 4.500000.
std::string Text(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

// Gives at most 40 characters: a longer value keeps its first 37 and gets three dots, so a whole
// list in the wrong place does not flood the message.
std::string Found(const json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Reads one object's fields, reporting each problem with the object's label and the field's name; fields
// that are not read are reported as unknown by Finish.
class Fields {
public:
    // The object is kept by reference and must outlive this reader; ParseChecked's root holds them
    // all. The label is stored before the check, since Fail uses it.
    Fields(const json& object, std::string label) : _object(object), _label(std::move(label)) {
        if (!object.is_object()) Fail("must be an object, found " + Found(object));
    }

    // Throws, so the first problem ends the whole check, and code after a failed test may count on
    // the condition holding. The noreturn also lets Choice end without a return.
    [[noreturn]] void Fail(const std::string& what) const { throw Invalid{_label + ": " + what}; }

    bool Has(const char* name) const { return _object.contains(name); }

    const json* Get(const char* name, bool required) {
        // The name is noted even when the field is absent; this record is what lets Finish tell
        // known fields from unknown ones. An absent optional field gives nullptr, and the typed
        // readers then return their fallback.
        _read.insert(name);
        auto it = _object.find(name);
        if (it == _object.end()) {
            if (required) Fail(std::string(name) + " is missing");
            return nullptr;
        }
        return &*it;
    }

    // Both ends of the range are allowed. The fallback counts only for optional fields, since a
    // missing required one already fails in Get, and it is not itself checked against the range.
    float Number(const char* name, bool required, float fallback, float min, float max) {
        const json* v = Get(name, required);
        if (v == nullptr) return fallback;
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < min ||
            v->get<double>() > max)
            Fail(std::string(name) + " must be a number from " + Text(min) + " to " + Text(max) + ", found " +
                 Found(*v));
        return v->get<float>();
    }

    int Whole(const char* name, bool required, int fallback, int min, int max, const char* rule) {
        const json* v = Get(name, required);
        if (v == nullptr) return fallback;
        // A whole number may also be written with a decimal point: 3 and 3.0 both pass, 3.5 fails.
        // The range is checked on the double before the cast, because casting a value too large
        // for an int is undefined.
        const bool whole =
            v->is_number_integer() || (v->is_number_float() && std::isfinite(v->get<double>()) &&
                                       std::floor(v->get<double>()) == v->get<double>());
        if (!whole || v->get<double>() < min || v->get<double>() > max)
            Fail(std::string(name) + " must be " + rule + ", found " + Found(*v));
        return static_cast<int>(v->get<double>());
    }

    bool Bool(const char* name, bool fallback) {
        const json* v = Get(name, false);
        if (v == nullptr) return fallback;
        if (!v->is_boolean()) Fail(std::string(name) + " must be true or false, found " + Found(*v));
        return v->get<bool>();
    }

    Vector3 Vector(const char* name, Vector3 fallback) {
        const json* v = Get(name, false);
        if (v == nullptr) return fallback;
        if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
            !(*v)[2].is_number())
            Fail(std::string(name) + " must be three numbers [x, y, z], found " + Found(*v));
        return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    }

    Color Colour(const char* name, Color fallback) {
        const json* v = Get(name, false);
        if (v == nullptr) return fallback;
        bool ok = v->is_array() && v->size() == 3;
        for (size_t i = 0; ok && i < 3; ++i)
            ok = (*v)[i].is_number() && (*v)[i].get<double>() >= 0.0 && (*v)[i].get<double>() <= 1.0;
        if (!ok) Fail(std::string(name) + " must be three numbers from 0 to 1 [r, g, b], found " + Found(*v));
        return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), 1.0f};
    }

    template <class E> E Choice(const char* name, E fallback, const std::map<std::string, E>& names) {
        const json* v = Get(name, false);
        if (v == nullptr) return fallback;
        // A value that is not a string and a name that is not in the map both fall through to the
        // message, which lists the names in the map's sorted order.
        if (v->is_string())
            if (auto it = names.find(v->get<std::string>()); it != names.end()) return it->second;
        std::string list;
        for (const auto& [key, value] : names)
            list += (list.empty() ? "" : ", ") + key;
        Fail(std::string(name) + " must be one of " + list + ", found " + Found(*v));
    }

    // Any field the checks did not read is a mistake in the file (a typo, or a setting of another kind).
    void Finish() const {
        // Has to run after all the reads, since a field that is not in _read by then is taken as
        // unknown.
        for (auto it = _object.begin(); it != _object.end(); ++it)
            if (!_read.count(it.key())) Fail("unknown field " + json(it.key()).dump());
    }

private:
    const json& _object;
    std::string _label;
    std::set<std::string> _read;
};

const std::map<std::string, ObstacleController::ObstacleType> ObstacleTypes = {
    {"Stay", ObstacleController::ObstacleType::Stay},
    {"MoveHorizontal", ObstacleController::ObstacleType::MoveHorizontal},
    {"Vertical", ObstacleController::ObstacleType::Vertical},
    {"GroundToUp", ObstacleController::ObstacleType::GroundToUp},
    {"AxObstacle", ObstacleController::ObstacleType::AxObstacle},
    {"RotateLab", ObstacleController::ObstacleType::RotateLab},
};
// The keys are matched exactly, letter case included, so a level file has to write Challange just
// as it stands here.
const std::map<std::string, SplineGateController::GateTypes> GateTypes = {
    {"Money", SplineGateController::GateTypes::Money},
    {"Bonus", SplineGateController::GateTypes::Bonus},
    {"Challange", SplineGateController::GateTypes::Challange},
    {"Booster", SplineGateController::GateTypes::Booster},
};

// The settings of one element kind, and the stretch of road it takes.
void ReadElement(Fields& f, LevelDescription::Element& e) {
    // Each kind reads only its own fields, so a setting that belongs to another kind stays unread
    // and Finish reports it. A kind without a branch here has only the common fields and takes no
    // stretch of road.
    CourseElements::ElementSettings& s = e.settings;
    const std::string& k = e.kind;
    float span = 0.0f;
    if (k == "Enemy") {
        s.enemyLevel = f.Whole("EnemyLevel", true, 0, 0, 100000, "a whole number >= 0");
        s.enemyWalksPath = f.Bool("WalksPath", false);
    } else if (k == "Obstacle") {
        s.obstacle.type = f.Choice("Type", ObstacleController::ObstacleType::Stay, ObstacleTypes);
        s.obstacle.moveStartDelay = f.Number("MoveStartDelay", false, 0.0f, 0.0f, 60.0f);
        s.obstacle.isBumper = f.Bool("IsBumper", false);
        s.obstacle.damage = f.Whole("Damage", false, 1, 1, 1000, "a whole number >= 1");
    } else if (k == "Divider") {
        s.length = f.Number("Length", true, 0.0f, 1.0f, 200.0f);
        span = s.length;
    } else if (k == "RotatingPlatform") {
        s.radius = f.Number("Radius", false, 1.5f, 0.5f, 3.0f);
    } else if (k == "Gate") {
        s.cost = f.Number("Cost", true, 0.0f, 0.0f, 100000.0f);
        s.gateType = f.Choice("GateType", SplineGateController::GateTypes::Money, GateTypes);
        s.pathLength = f.Number("PathLength", false, 16.0f, 4.0f, 100.0f);
        span = s.pathLength;
    } else if (k == "JumpPad") {
        s.jumpOffset = f.Vector("JumpOffset", s.jumpOffset);
        if (s.jumpOffset.z < 1.0f || s.jumpOffset.z > 30.0f) f.Fail("JumpOffset's z must be from 1 to 30");
    } else if (k == "Swing") {
        span = SwingSpan;
    } else if (k == "Bridge") {
        s.length = f.Number("Length", true, 0.0f, 2.0f, 60.0f);
        s.heightDifference = f.Number("HeightDifference", false, 0.0f, -5.0f, 5.0f);
        span = s.length;
    } else if (k == "SpeedRoad") {
        s.length = f.Number("Length", true, 0.0f, 5.0f, 200.0f);
        s.speedMultiplier = f.Number("SpeedMultiplier", false, 1.5f, 0.5f, 3.0f);
        s.camOffset = f.Number("CamOffset", false, 1.0f, 0.0f, 5.0f);
        span = s.length;
    } else if (k == "Hill") {
        s.length = f.Number("Length", true, 0.0f, 10.0f, 120.0f);
        s.height = f.Number("Height", true, 0.0f, 0.5f, 4.0f);
        // The two fields depend on each other, so their own ranges are not enough. Height 2 needs
        // a Length of at least 8 * 2 = 16, and the greatest Height, 4, needs 32.
        if (s.length < HillRunPerRise * s.height)
            f.Fail("Length must be at least " + Text(HillRunPerRise) + " times Height (" +
                   Text(HillRunPerRise * s.height) + " for Height " + Text(s.height) + "), found " +
                   Text(s.length));
        span = s.length;
    }
    // The kinds that take a stretch of road have a least length above 0, so a span of 0 marks a
    // point element, whose zStart and zEnd are the same.
    e.spansRoad = span > 0.0f;
    e.zStart = e.position.z;
    e.zEnd = e.position.z + span;
}

// How far along the road a point element acts beyond its own z: a walking enemy walks on, a jump pad's
// runner lands on.
float Reach(const LevelDescription::Element& e) {
    if (e.kind == "Enemy" && e.settings.enemyWalksPath) return EnemyWalk;
    if (e.kind == "JumpPad") return e.settings.jumpOffset.z;
    return 0.0f;
}

// Two things touch only when they are too close both ways. At x 0 and 1.5 with z 30 and 32 they
// do, as 2 < 2.5 and 1.5 < 1.8; at x 0 and 2 they may stand side by side. Exactly 2.5 or 1.8 apart
// counts as clear.
bool Touch(float x1, float z1, float x2, float z2) {
    return std::fabs(z1 - z2) < ClearAlong && std::fabs(x1 - x2) < ClearAcross;
}

// Works in two passes: each entry is read and checked on its own, then the elements are compared
// with one another and with the groups. The first broken rule throws Invalid, so no half-checked
// level is returned.
LevelDescription ParseChecked(std::string_view fileName, std::string_view text) {
    const std::string file(fileName);
    json root = json::parse(
        text,
        [&file](int depth, json::parse_event_t, json&) {
            if (depth > MaxDepth) throw Invalid{file + ": nested deeper than the level format goes"};
            return true;
        },
        false);
    // Exceptions are turned off in the call above, so bad JSON comes back as a discarded value
    // instead.
    if (root.is_discarded()) throw Invalid{file + ": not valid JSON"};

    LevelDescription level;
    Fields top(root, file);
    level.level = top.Whole("level", true, 1, 1, 1000, "a whole number >= 1");
    level.length = top.Number("length", true, 0.0f, 60.0f, 2000.0f);
    level.road = top.Colour("road", level.road);
    level.sky = top.Colour("sky", level.sky);
    // The length is read before the lists because it bounds them all: a level of length 60 takes
    // nothing past z 55.
    const float lastZ = level.length - FinishClearance;
    const float limit = CourseBuilder::SwerveLimit;

    auto list = [&](const char* name) -> const json& {
        // Returned by reference when a list is missing, so it has to outlive the call and is
        // static.
        static const json empty = json::array();
        const json* v = top.Get(name, false);
        if (v == nullptr) return empty;
        if (!v->is_array()) top.Fail(std::string(name) + " must be a list, found " + Found(*v));
        return *v;
    };

    const json& groups = list("groups");
    for (size_t i = 0; i < groups.size(); ++i) {
        Fields f(groups[i], file + ": groups[" + std::to_string(i) + "]");
        LevelDescription::Group g;
        g.x = f.Number("x", false, 0.0f, -limit, limit);
        g.z = f.Number("z", true, 0.0f, 3.0f, lastZ);
        g.count = f.Whole("count", false, 3, 1, 50, "a whole number from 1 to 50");
        f.Finish();
        level.groups.push_back(g);
    }
    const json& coins = list("coins");
    for (size_t i = 0; i < coins.size(); ++i) {
        Fields f(coins[i], file + ": coins[" + std::to_string(i) + "]");
        LevelDescription::CoinRow c;
        c.x = f.Number("x", false, 0.0f, -limit, limit);
        c.z = f.Number("z", true, 0.0f, 3.0f, lastZ);
        c.count = f.Whole("count", false, 4, 1, 20, "a whole number from 1 to 20");
        // The coins of a row count as 2 apart, so the last one stands at z + 2 * (count - 1). In a
        // level of length 60, four coins from z 50 end at 56, past 55, and fail.
        if (c.z + 2.0f * static_cast<float>(c.count - 1) > lastZ) f.Fail("the row runs into the finish wall");
        f.Finish();
        level.coins.push_back(c);
    }

    const json& elements = list("elements");
    for (size_t i = 0; i < elements.size(); ++i) {
        const std::string at = file + ": elements[" + std::to_string(i) + "]";
        // The kind is read by a reader of its own so that the real one can carry the kind in its
        // label. Finish is not called on this one, as it reads a single field.
        Fields probe(elements[i], at);
        const json* kind = probe.Get("kind", true);
        const auto& names = CourseElements::ElementKinds;
        if (!kind->is_string() ||
            std::find(names.begin(), names.end(), kind->get<std::string>()) == names.end()) {
            std::string known;
            for (std::string_view n : names)
                known += (known.empty() ? "" : ", ") + std::string(n);
            probe.Fail("kind must be one of " + known + ", found " + Found(*kind));
        }
        LevelDescription::Element e;
        e.kind = kind->get<std::string>();
        Fields f(elements[i], at + " (" + e.kind + ")");
        // Read again only to mark it; otherwise Finish would report kind as unknown.
        f.Get("kind", true);
        // The wide range leaves the real limits to the checks after ReadElement, whose messages
        // can speak of the road.
        e.position.x = f.Number("x", false, 0.0f, -1e6f, 1e6f);
        e.position.z = f.Number("z", true, 0.0f, -1e6f, 1e6f);
        ReadElement(f, e);
        f.Finish();
        // A missing x falls back to 0, the middle of the road, so this message looks up x only
        // when the file has it. That matters because a const json must not be indexed with a
        // missing key.
        if (std::fabs(e.position.x) > limit)
            f.Fail("x must lie on the road, from " + std::to_string(-limit).substr(0, 5) + " to " +
                   std::to_string(limit).substr(0, 4) + ", found " + Found(elements[i]["x"]));
        if (e.zStart < 5.0f || e.zEnd > lastZ)
            f.Fail("the element must lie on the road between z 5 and " +
                   std::to_string(static_cast<int>(lastZ)) +
                   " (the finish wall stands at the level's length)");
        level.elements.push_back(e);
    }

    // Nothing may touch another thing's trigger, and nothing may stand where the runner cannot reach it.
    for (size_t i = 0; i < level.elements.size(); ++i) {
        const auto& a = level.elements[i];
        // Going only through the earlier elements compares each pair once and no element with
        // itself.
        for (size_t j = 0; j < i; ++j) {
            const auto& b = level.elements[j];
            // Two stretches clash when they overlap, but one may begin right where the other ends:
            // 20 to 30 and 30 to 40 pass. A point within a stretch is no clash here; the swing,
            // bridge and hill checks below decide that.
            const bool clash = a.spansRoad && b.spansRoad ? a.zStart < b.zEnd && b.zStart < a.zEnd
                               : a.spansRoad || b.spansRoad
                                   ? false
                                   : Touch(a.position.x, a.position.z, b.position.x, b.position.z);
            // These names fit only when exactly one of the two takes a stretch of road, which is
            // why both checks that use them first test a.spansRoad != b.spansRoad.
            const auto& span = a.spansRoad ? a : b;
            const auto& point = a.spansRoad ? b : a;
            const bool unreachable =
                a.spansRoad != b.spansRoad && (span.kind == "Swing" || span.kind == "Bridge") &&
                point.position.z >= span.zStart - ClearAlong && point.position.z <= span.zEnd;
            if (clash || unreachable)
                throw Invalid{file + ": elements[" + std::to_string(i) + "] (" + a.kind +
                              ") overlaps elements[" + std::to_string(j) + "] (" + b.kind + ")"};
            // A hill carries only pickups: everything else stands, walks or lands at the flat road's height.
            const bool onHill = a.spansRoad != b.spansRoad && span.kind == "Hill" &&
                                point.position.z - ClearAlong < span.zEnd &&
                                point.position.z + Reach(point) + ClearAlong > span.zStart;
            // For a hill from 50 to 70, an enemy standing at z 36 keeps clear, as 36 + 2.5 is
            // 38.5. One that walks reaches 36 + 12 + 2.5 = 50.5 and is rejected.
            if (onHill) {
                // The point can be either a or b, so its index is found by comparing addresses;
                // the message names it first and the hill second.
                const size_t p = &point == &a ? i : j, h = &point == &a ? j : i;
                throw Invalid{file + ": elements[" + std::to_string(p) + "] (" + point.kind +
                              ") stands on elements[" + std::to_string(h) +
                              "] (Hill): only groups and coins may stand on a hill"};
            }
        }
        for (size_t g = 0; g < level.groups.size(); ++g) {
            const auto& group = level.groups[g];
            // A swing at z 40 ends at 68, so a group anywhere from 37.5 to 68 fails, whatever its
            // x. Groups may stand on the other stretches, and coins are not compared with elements
            // at all.
            const bool under = a.spansRoad && (a.kind == "Swing" || a.kind == "Bridge") &&
                               group.z >= a.zStart - ClearAlong && group.z <= a.zEnd;
            if (under || (!a.spansRoad && Touch(a.position.x, a.position.z, group.x, group.z)))
                throw Invalid{file + ": elements[" + std::to_string(i) + "] (" + a.kind +
                              ") overlaps groups[" + std::to_string(g) + "]"};
        }
    }
    // Comes last so that the three lists already count as read.
    top.Finish();
    return level;
}

} // namespace

std::filesystem::path PathOf(int levelNumber) {
    // The number gets at least two digits: 7 gives level_07.json and 123 gives level_123.json. The
    // longest int takes 11 characters, so the name needs at most 23 with its terminator.
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.json", levelNumber);
    return std::filesystem::path(SHELLSTACK_CONTENT_DIR) / "levels" / name;
}

// Turns the exceptions of the checks and of the JSON library into an empty result with a message;
// on success error is left as it was.
std::optional<LevelDescription> Parse(std::string_view fileName, std::string_view text, std::string& error) {
    try {
        return ParseChecked(fileName, text);
    } catch (const Invalid& invalid) {
        error = invalid.message;
    } catch (const json::exception& e) {
        error = std::string(fileName) + ": " + e.what();
    }
    return std::nullopt;
}

std::optional<LevelDescription> Load(int levelNumber, std::string& error) {
    const std::filesystem::path path = PathOf(levelNumber);
    std::string why;
    std::optional<std::string> text = AtomicFile::Read(path, &why);
    if (!text) {
        error = path.filename().string() + ": cannot be read (" + why + ")";
        return std::nullopt;
    }
    std::optional<LevelDescription> level = Parse(path.filename().string(), *text, error);
    // The number in the file must agree with its name: a copy of level_03.json saved as
    // level_04.json and still saying 3 is refused. Parse cannot check this, as it is not told
    // which level is wanted.
    if (level && level->level != levelNumber) {
        error = path.filename().string() + ": level must be " + std::to_string(levelNumber) + ", found " +
                std::to_string(level->level);
        return std::nullopt;
    }
    return level;
}

} // namespace LevelFile
