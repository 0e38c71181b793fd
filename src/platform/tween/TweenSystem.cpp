#include "platform/tween/TweenSystem.h"

#include "platform/Debug.h"
#include "platform/Mathf.h"
#include "platform/Time.h"
#include "platform/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__SSE__)
#include <xmmintrin.h>
#endif

using detail::TweenKind;

namespace detail {
namespace {
constexpr uint32_t None = 0xFFFFFFFFu;
constexpr uint32_t ChunkShift = 10;
constexpr uint32_t ChunkSize = 1u << ChunkShift;
constexpr uint32_t ChunkMask = ChunkSize - 1;
constexpr uint64_t Unverified = ~0ull;

enum Flag : uint8_t {
    Alive = 1,
    Started = 2,
    Late = 4,
    SpeedBased = 8,
    InNormalList = 16,
    InLateList = 32,
    HasOnUpdate = 64,
};

// The part of a tween that every step reads; one cache line, aligned to one so that no step reads two. A
// float tween keeps its setter here too (see Values), so its step reads nothing else.
struct alignas(64) Record {
    TweenKind kind = TweenKind::Float;
    Ease ease = Ease::OutQuad;
    uint8_t flags = 0;
    uint8_t mode = 0; // loop type in bits 0-1, axis in bits 2-3
    ObjectId target;
    float elapsed = 0.0f;  // seconds into the current cycle; negative while the delay runs
    float duration = 0.0f; // of one cycle; holds the speed until a speed-based tween starts
    // Progress in the cycle is base + elapsed · rate: base 0 and rate 1 / duration forwards, base 1 and
    // rate −1 / duration for the backward cycles of a yoyo (set when the tween starts). The base is
    // the sign bit of the rate (which is −0 for a backward cycle of no length).
    float rate = 0.0f;
    struct Wide {
        float from[4] = {0, 0, 0, 0};
        float to[4] = {0, 0, 0, 0}; // punches: the punch vector
    };
    struct Narrow { // float tweens
        float from;
        float to;
        TweenSetter::Bound setter;
    };
    union {
        Wide wide = {};
        Narrow narrow;
    };

    float Base() const { // 1.0f or 0.0f without a branch
        return std::bit_cast<float>(static_cast<uint32_t>(std::bit_cast<int32_t>(rate) >> 31) & 0x3F800000u);
    }
    float* From() { return kind == TweenKind::Float ? &narrow.from : wide.from; }
    float* To() { return kind == TweenKind::Float ? &narrow.to : wide.to; }
    const float* From() const { return kind == TweenKind::Float ? &narrow.from : wide.from; }
    const float* To() const { return kind == TweenKind::Float ? &narrow.to : wide.to; }
};
static_assert(sizeof(Record) == 64);

// The parts read at start, at the end or when a callback is set.
struct Extra {
    uint32_t generation = 1; // of the tween in the slot, or of the next one while it is free
    int32_t loops = 1;       // cycles in all, or -1 for ever
    int32_t cycle = 0;       // cycles finished (for endless loops only its parity is kept)
    float params[2] = {0.0f, 0.0f};
    uint32_t next = None; // the target's tweens, in creation order
    uint32_t prev = None;
    TweenGetter getter;
    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onComplete;
    // Float tweens: the chain of end values replaced by ChangeEndValue (nodes of TweenStore::passed),
    // oldest first; each takes its first step when the tween starts, before it reads its own start value.
    uint32_t passedHead = None;
    uint32_t passedTail = None;
};

// One replaced end of a float tween, chained to the next one of the same tween.
struct PassedEnd {
    float end;
    uint32_t next;
};

// Blocks never move, so a callback may create tweens (and grow the pool) while its own delegate runs.
struct Chunk {
    Record records[ChunkSize];
    TweenSetter setters[ChunkSize];
    Extra extras[ChunkSize];
};

Tween::LoopType LoopOf(const Record& r) {
    return static_cast<Tween::LoopType>(r.mode & 3);
}
int AxisOf(const Record& r) {
    return (r.mode >> 2) & 3;
}

bool IsPunch(TweenKind kind) {
    return kind == TweenKind::PunchPosition || kind == TweenKind::PunchRotation ||
           kind == TweenKind::PunchScale;
}
bool IsRotation(TweenKind kind) {
    return kind == TweenKind::Rotation || kind == TweenKind::LocalRotation;
}
// Value tweens reach their target only through their getter and setter, never through the Object pointer.
bool IsValue(TweenKind kind) {
    return kind >= TweenKind::Float;
}

// Number of floats a kind interpolates (rotations are handled apart).
int Width(TweenKind kind) {
    switch (kind) {
    case TweenKind::PositionAxis:
    case TweenKind::LocalPositionAxis:
    case TweenKind::ScaleAxis:
    case TweenKind::Float:
    case TweenKind::Int:
    case TweenKind::Alpha:
        return 1;
    case TweenKind::Color:
        return 4;
    default:
        return 3;
    }
}

// f > 0 ? min(f, 1) : 0 (so NaN gives 0), without a branch where the instructions allow.
inline float Clamp01(float f) {
#if defined(__SSE__)
    __m128 c = _mm_max_ss(_mm_set_ss(f), _mm_setzero_ps()); // f > 0 ? f : 0
    return _mm_cvtss_f32(_mm_min_ss(c, _mm_set_ss(1.0f)));  // c < 1 ? c : 1
#else
    float c = f > 0.0f ? f : 0.0f;
    return c < 1.0f ? c : 1.0f;
#endif
}

// Exact at both ends: Mix(a, b, 0) == a and Mix(a, b, 1) == b.
inline float Mix(float a, float b, float u) {
    return a * (1.0f - u) + b * u;
}
inline Vector3 Mix3(const float* a, const float* b, float u) {
    return {Mix(a[0], b[0], u), Mix(a[1], b[1], u), Mix(a[2], b[2], u)};
}
inline void Put3(float* out, const Vector3& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
inline Quaternion GetQ(const float* q) {
    return Quaternion(q[3], q[0], q[1], q[2]);
}
inline void PutQ(float* out, const Quaternion& q) {
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}

// Spherical interpolation along the shorter arc; u may leave [0, 1] (OutBack).
Quaternion SlerpUnclamped(const Quaternion& a, Quaternion b, float u) {
    if (u == 0.0f) return a;
    if (u == 1.0f) return b;
    float d = glm::dot(a, b);
    if (d < 0.0f) {
        b = -b;
        d = -d;
    }
    if (d > 0.9995f) return glm::normalize(a * (1.0f - u) + b * u);
    float theta = std::acos(std::min(d, 1.0f));
    float s = std::sin(theta);
    return glm::normalize(a * (std::sin((1.0f - u) * theta) / s) + b * (std::sin(u * theta) / s));
}

// q raised to the power m (the same turn m times).
Quaternion PowQ(const Quaternion& q, float m) {
    float w = std::clamp(q.w, -1.0f, 1.0f);
    Vector3 v(q.x, q.y, q.z);
    float len = glm::length(v);
    if (len < 1e-9f) return QuaternionIdentity();
    float angle = 2.0f * std::atan2(len, w);
    return glm::angleAxis(angle * m, v / len);
}

// Jumps: numJumps parabolic hops over the whole duration, each peaking jumpPower above the straight line
// at the middle of its share of time. Hops follow time, not the eased progress, so each takes as long.
inline float Hop(float f, const float* params) {
    float s = f * params[1];
    s -= std::floor(s);
    return 4.0f * params[0] * s * (1.0f - s);
}

// Punches: punch · (1 − f) · w(f) with w(f) = sin(2π · vibrato · f), the swings away from the punch
// direction (w < 0) scaled by elasticity. The ease is not used.
inline float PunchFactor(float f, const float* params) {
    float vibrato = std::max(1.0f, params[0]);
    float elasticity = std::clamp(params[1], 0.0f, 1.0f);
    float w = std::sin(2.0f * Mathf::PI * vibrato * f);
    if (w < 0.0f) w *= elasticity;
    return (1.0f - f) * w;
}

class TargetIndex {
public:
    struct Entry {
        uint64_t key = 0; // 0: empty (no live object has index 0)
        uint32_t head = None;
        uint32_t tail = None;
    };

    Entry* Find(uint64_t key) {
        if (_entries.empty()) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & _mask) {
            Entry& e = _entries[i];
            if (e.key == key) return &e;
            if (e.key == 0) return nullptr;
        }
    }

    // key must be absent.
    Entry& Insert(uint64_t key) {
        if ((_count + 1) * 2 > _entries.size()) Grow();
        size_t i = Home(key);
        while (_entries[i].key != 0)
            i = (i + 1) & _mask;
        _entries[i] = Entry{key, None, None};
        _count++;
        return _entries[i];
    }

    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    void Erase(Entry* entry) {
        size_t i = static_cast<size_t>(entry - _entries.data());
        for (size_t j = (i + 1) & _mask; _entries[j].key != 0; j = (j + 1) & _mask) {
            size_t home = Home(_entries[j].key);
            if (((i - home) & _mask) < ((j - home) & _mask)) {
                _entries[i] = _entries[j];
                i = j;
            }
        }
        _entries[i] = Entry{};
        _count--;
    }

    void Clear() {
        std::fill(_entries.begin(), _entries.end(), Entry{});
        _count = 0;
    }

private:
    size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> _shift); }

    void Grow() {
        size_t capacity = _entries.empty() ? 64 : _entries.size() * 2;
        std::vector<Entry> old(capacity, Entry{});
        old.swap(_entries);
        _mask = capacity - 1;
        _shift = 64 - std::countr_zero(capacity);
        _count = 0;
        for (const Entry& e : old)
            if (e.key != 0) Insert(e.key) = e;
    }

    std::vector<Entry> _entries;
    size_t _mask = 0;
    int _shift = 63;
    size_t _count = 0;
};
} // namespace

struct TweenStore {
    std::vector<std::unique_ptr<Chunk>> chunks;
    uint32_t slotCount = 0; // slots handed out so far
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> order[2]; // normal and late phase, creation order
    bool dirty[2] = {false, false};
    // Object::DestroyedCount() when every target in the list was last known alive; while the count has not
    // moved since, no target can have died and value tweens skip looking theirs up.
    uint64_t verified[2] = {Unverified, Unverified};
    TargetIndex index;
    size_t live = 0;
    // Moves on every change to a tween made through the API (and on every retirement), so a quiet run can
    // tell whether a setter or callback touched the tweens it has already worked out (see RunQuiet).
    uint64_t edits = 0;
    // Read, never written, by the unused lanes of a quiet batch.
    Record blank = [] {
        Record r;
        r.narrow = {};
        return r;
    }();
    // Every tween's replaced ends in one pool; freed nodes are reused, so a retarget takes a node, never
    // a heap allocation of its own once the pool is warm.
    std::vector<PassedEnd> passed;
    uint32_t freePassed = None;

    Record& Rec(uint32_t slot) { return chunks[slot >> ChunkShift]->records[slot & ChunkMask]; }
    TweenSetter& Setter(uint32_t slot) { return chunks[slot >> ChunkShift]->setters[slot & ChunkMask]; }
    Extra& Ext(uint32_t slot) { return chunks[slot >> ChunkShift]->extras[slot & ChunkMask]; }

    Record* Find(uint32_t slot, uint32_t generation) {
        if (generation == 0 || slot >= slotCount) return nullptr;
        Record& r = Rec(slot);
        return (Ext(slot).generation == generation && (r.flags & Alive)) ? &r : nullptr;
    }

    // Find, for a change to the tween.
    Record* Edit(uint32_t slot, uint32_t generation) {
        Record* r = Find(slot, generation);
        if (r) edits++;
        return r;
    }

    uint32_t Allocate() {
        if (!freeSlots.empty()) {
            uint32_t slot = freeSlots.back();
            freeSlots.pop_back();
            return slot;
        }
        if (slotCount == chunks.size() * ChunkSize) chunks.push_back(std::make_unique<Chunk>());
        return slotCount++;
    }

    void Free(uint32_t slot) {
        Extra& e = Ext(slot);
        e.getter.Reset();
        e.onStart.Reset();
        e.onUpdate.Reset();
        e.onComplete.Reset();
        ReleasePassed(e.passedHead, e.passedTail);
        e.passedHead = e.passedTail = None;
        e.next = e.prev = None;
        Setter(slot).Reset();
        Rec(slot).flags = 0;
        freeSlots.push_back(slot);
    }

    void AddPassed(uint32_t slot, float end) {
        uint32_t node = freePassed;
        if (node != None) {
            freePassed = passed[node].next;
            passed[node] = {end, None};
        } else {
            node = static_cast<uint32_t>(passed.size());
            passed.push_back({end, None});
        }
        Extra& e = Ext(slot);
        if (e.passedTail != None)
            passed[e.passedTail].next = node;
        else
            e.passedHead = node;
        e.passedTail = node;
    }

    // Puts a chain from head to tail back on the free list in one splice.
    void ReleasePassed(uint32_t head, uint32_t tail) {
        if (head == None) return;
        passed[tail].next = freePassed;
        freePassed = head;
    }

    void Link(uint32_t slot) {
        uint64_t key = Rec(slot).target.Key();
        TargetIndex::Entry* entry = index.Find(key);
        if (!entry) entry = &index.Insert(key);
        Extra& e = Ext(slot);
        e.prev = entry->tail;
        e.next = None;
        if (entry->tail != None)
            Ext(entry->tail).next = slot;
        else
            entry->head = slot;
        entry->tail = slot;
    }

    void Unlink(uint32_t slot) {
        TargetIndex::Entry* entry = index.Find(Rec(slot).target.Key());
        if (!entry) return;
        Extra& e = Ext(slot);
        if (e.prev != None)
            Ext(e.prev).next = e.next;
        else
            entry->head = e.next;
        if (e.next != None)
            Ext(e.next).prev = e.prev;
        else
            entry->tail = e.prev;
        e.next = e.prev = None;
        if (entry->head == None) index.Erase(entry);
    }

    // Takes the target's whole list out of the index; the tweens stay chained through their next links.
    uint32_t Detach(uint64_t key) {
        TargetIndex::Entry* entry = index.Find(key);
        if (!entry) return None;
        uint32_t head = entry->head;
        index.Erase(entry);
        return head;
    }

    // Ends a tween's life: its handles go stale at once; its slot is recycled when the phase lists drop it.
    void Retire(uint32_t slot, bool unlink) {
        if (unlink) Unlink(slot);
        Record& r = Rec(slot);
        r.flags &= static_cast<uint8_t>(~Alive);
        edits++;
        uint32_t& generation = Ext(slot).generation;
        if (++generation == 0) generation = 1;
        live--;
        if (r.flags & InNormalList) dirty[0] = true;
        if (r.flags & InLateList) dirty[1] = true;
    }

    void Compact(int list) {
        std::vector<uint32_t>& o = order[list];
        uint8_t bit = list ? InLateList : InNormalList;
        size_t w = 0;
        for (uint32_t slot : o) {
            Record& r = Rec(slot);
            bool alive = r.flags & Alive;
            if (alive && ((r.flags & Late) != 0) == (list == 1)) {
                o[w++] = slot;
                continue;
            }
            r.flags &= static_cast<uint8_t>(~bit);
            if (!alive && !(r.flags & (InNormalList | InLateList))) Free(slot);
        }
        o.resize(w);
        dirty[list] = false;
    }

    // The first steps of the tweens a float tween stands in for (see ChangeEndValue): each reads the value
    // and writes it moved towards its own end by the eased progress of this first step, as those tweens
    // would have done one after the other.
    void StepPassedEnds(uint32_t slot, const Record& r, float progress) {
        Extra& e = Ext(slot);
        float u = Easing::Evaluate(r.ease, progress);
        // The chain leaves the tween first: the getter and setter may retarget other tweens (growing the
        // pool, so nodes are read by index) or kill this one.
        uint32_t head = e.passedHead, tail = e.passedTail;
        e.passedHead = e.passedTail = None;
        for (uint32_t node = head; node != None; node = passed[node].next) {
            float value[4] = {0, 0, 0, 0};
            e.getter(value);
            float v = Mix(value[0], passed[node].end, u);
            r.narrow.setter(&v);
        }
        ReleasePassed(head, tail);
    }

    // Reads the start value from the target; works out LookAtY's end and a speed-based duration.
    // progress: of the first step this start leads to (1 when the tween ends in it).
    void Begin(uint32_t slot, Record& r, Object* object, float progress) {
        r.flags |= Started;
        // Only Transform kinds cast: other targets are materials, images or any Object.
        auto transform = [object] { return static_cast<Transform*>(object); };
        switch (r.kind) {
        case TweenKind::Position:
        case TweenKind::Jump:
            Put3(r.From(), transform()->position());
            break;
        case TweenKind::LocalPosition:
        case TweenKind::JumpLocal:
        case TweenKind::PunchPosition:
            Put3(r.From(), transform()->localPosition());
            break;
        case TweenKind::PositionAxis:
            r.From()[0] = transform()->position()[AxisOf(r)];
            break;
        case TweenKind::LocalPositionAxis:
            r.From()[0] = transform()->localPosition()[AxisOf(r)];
            break;
        case TweenKind::Scale:
        case TweenKind::PunchScale:
            Put3(r.From(), transform()->localScale());
            break;
        case TweenKind::ScaleAxis:
            r.From()[0] = transform()->localScale()[AxisOf(r)];
            break;
        case TweenKind::LookAtY: {
            Quaternion from = transform()->rotation();
            Vector3 toPoint = Vector3(r.To()[0], r.To()[1], r.To()[2]) - transform()->position();
            Quaternion to = from;
            if (toPoint.x * toPoint.x + toPoint.z * toPoint.z > 1e-12f) {
                Vector3 forward = from * Vec3::forward;
                float current = forward.x * forward.x + forward.z * forward.z > 1e-8f
                                    ? std::atan2(forward.x, forward.z) * Mathf::Rad2Deg
                                    : Mathf::EulerAngles(from).y;
                float wanted = std::atan2(toPoint.x, toPoint.z) * Mathf::Rad2Deg;
                to = Mathf::AngleAxis(Mathf::DeltaAngle(current, wanted), Vec3::up) * from;
            }
            PutQ(r.To(), to);
            r.kind = TweenKind::Rotation;
            [[fallthrough]];
        }
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            Quaternion from =
                r.kind == TweenKind::Rotation ? transform()->rotation() : transform()->localRotation();
            PutQ(r.From(), from);
            Quaternion to = GetQ(r.To());
            if (glm::dot(from, to) < 0.0f) PutQ(r.To(), -to); // the same orientation, by the shorter way
            break;
        }
        case TweenKind::PunchRotation:
            PutQ(r.From(), transform()->localRotation());
            break;
        case TweenKind::Float: {
            if (Ext(slot).passedHead != None) StepPassedEnds(slot, r, progress);
            float value[4] = {0, 0, 0, 0};
            Ext(slot).getter(value);
            r.narrow.from = value[0];
        } break;
        case TweenKind::Int:
        case TweenKind::Vector3:
        case TweenKind::Color:
            Ext(slot).getter(r.From());
            break;
        case TweenKind::Alpha: {
            float c[4];
            Ext(slot).getter(c);
            r.From()[0] = c[3];
            break;
        }
        }
        if ((r.flags & SpeedBased) && !IsPunch(r.kind)) {
            float speed = r.duration;
            float distance = Distance(r);
            if (speed > 0.0f && std::isfinite(speed)) {
                r.duration = distance / speed;
            } else {
                Debug::LogWarning(
                    "Tween: speed-based tween with a speed that is not above 0 completes at once");
                r.duration = 0.0f;
            }
        }
        r.rate = r.duration > 0.0f ? 1.0f / r.duration : 0.0f;
    }

    static float Distance(const Record& r) {
        if (IsRotation(r.kind)) return Mathf::Angle(GetQ(r.From()), GetQ(r.To()));
        if (r.kind == TweenKind::Int)
            return static_cast<float>(std::fabs(double(std::bit_cast<int32_t>(r.To()[0])) -
                                                double(std::bit_cast<int32_t>(r.From()[0]))));
        float sum = 0.0f;
        for (int i = 0, n = Width(r.kind); i < n; ++i)
            sum += (r.To()[i] - r.From()[i]) * (r.To()[i] - r.From()[i]);
        return std::sqrt(sum);
    }

    // Incremental loops: moves the cycle on by k whole cycles of the same change.
    static void Shift(Record& r, int64_t k) {
        if (k <= 0 || IsPunch(r.kind)) return;
        if (IsRotation(r.kind)) {
            Quaternion from = GetQ(r.From()), to = GetQ(r.To());
            Quaternion step = glm::normalize(to * glm::inverse(from));
            Quaternion start = k == 1 ? to : glm::normalize(PowQ(step, static_cast<float>(k - 1)) * to);
            PutQ(r.From(), start);
            PutQ(r.To(), glm::normalize(step * start));
            return;
        }
        if (r.kind == TweenKind::Int) {
            int64_t a = std::bit_cast<int32_t>(r.From()[0]), b = std::bit_cast<int32_t>(r.To()[0]);
            int64_t start = b + (b - a) * (k - 1);
            r.From()[0] = std::bit_cast<float>(static_cast<int32_t>(start));
            r.To()[0] = std::bit_cast<float>(static_cast<int32_t>(start + (b - a)));
            return;
        }
        float m = static_cast<float>(k - 1);
        for (int i = 0, n = Width(r.kind); i < n; ++i) {
            float d = r.To()[i] - r.From()[i];
            float start = k == 1 ? r.To()[i] : r.To()[i] + d * m;
            r.From()[i] = start;
            r.To()[i] = start + d;
        }
    }

    // Writes the value at forward progress f (0..1) of the current cycle.
    void Apply(uint32_t slot, Record& r, Object* object, float f) {
        Chunk& chunk = *chunks[slot >> ChunkShift];
        uint32_t j = slot & ChunkMask;
        float u = Easing::Evaluate(r.ease, f);
        // Only Transform kinds cast: other targets are materials, images or any Object.
        auto transform = [object] { return static_cast<Transform*>(object); };
        switch (r.kind) {
        case TweenKind::Float: {
            float v = Mix(r.narrow.from, r.narrow.to, u);
            r.narrow.setter(&v);
            break;
        }
        case TweenKind::Int: {
            int32_t a = std::bit_cast<int32_t>(r.From()[0]), b = std::bit_cast<int32_t>(r.To()[0]);
            int32_t v = u == 1.0f ? b : static_cast<int32_t>(std::nearbyint(a + (double(b) - a) * u));
            float bits = std::bit_cast<float>(v);
            chunk.setters[j](&bits);
            break;
        }
        case TweenKind::Vector3: {
            float v[3] = {Mix(r.From()[0], r.To()[0], u), Mix(r.From()[1], r.To()[1], u),
                          Mix(r.From()[2], r.To()[2], u)};
            chunk.setters[j](v);
            break;
        }
        case TweenKind::Color: {
            float v[4];
            for (int i = 0; i < 4; ++i)
                v[i] = Mix(r.From()[i], r.To()[i], u);
            chunk.setters[j](v);
            break;
        }
        case TweenKind::Alpha: {
            float c[4];
            chunk.extras[j].getter(c);
            c[3] = Mix(r.From()[0], r.To()[0], u);
            chunk.setters[j](c);
            break;
        }
        case TweenKind::Position:
            transform()->SetPosition(Mix3(r.From(), r.To(), u));
            break;
        case TweenKind::LocalPosition:
            transform()->SetLocalPosition(Mix3(r.From(), r.To(), u));
            break;
        case TweenKind::PositionAxis: {
            Vector3 p = transform()->position();
            p[AxisOf(r)] = Mix(r.From()[0], r.To()[0], u);
            transform()->SetPosition(p);
            break;
        }
        case TweenKind::LocalPositionAxis: {
            Vector3 p = transform()->localPosition();
            p[AxisOf(r)] = Mix(r.From()[0], r.To()[0], u);
            transform()->SetLocalPosition(p);
            break;
        }
        case TweenKind::Rotation:
            transform()->SetRotation(SlerpUnclamped(GetQ(r.From()), GetQ(r.To()), u));
            break;
        case TweenKind::LocalRotation:
            transform()->SetLocalRotation(SlerpUnclamped(GetQ(r.From()), GetQ(r.To()), u));
            break;
        case TweenKind::LookAtY: // becomes Rotation when it starts
            break;
        case TweenKind::Scale:
            transform()->SetLocalScale(Mix3(r.From(), r.To(), u));
            break;
        case TweenKind::ScaleAxis: {
            Vector3 s = transform()->localScale();
            s[AxisOf(r)] = Mix(r.From()[0], r.To()[0], u);
            transform()->SetLocalScale(s);
            break;
        }
        case TweenKind::Jump:
        case TweenKind::JumpLocal: {
            Vector3 p = Mix3(r.From(), r.To(), u);
            p.y += Hop(f, chunk.extras[j].params);
            if (r.kind == TweenKind::Jump)
                transform()->SetPosition(p);
            else
                transform()->SetLocalPosition(p);
            break;
        }
        case TweenKind::PunchPosition:
        case TweenKind::PunchScale: {
            float k = PunchFactor(f, chunk.extras[j].params);
            Vector3 v(r.From()[0] + r.To()[0] * k, r.From()[1] + r.To()[1] * k, r.From()[2] + r.To()[2] * k);
            if (r.kind == TweenKind::PunchScale)
                transform()->SetLocalScale(v);
            else
                transform()->SetLocalPosition(v);
            break;
        }
        case TweenKind::PunchRotation: {
            float k = PunchFactor(f, chunk.extras[j].params);
            Quaternion start = GetQ(r.From());
            transform()->SetLocalRotation(
                k == 0.0f ? start : start * Mathf::Euler(r.To()[0] * k, r.To()[1] * k, r.To()[2] * k));
            break;
        }
        }
    }

    // Writes the tween's final value: the end of its last cycle, or of the current one for endless loops.
    void ApplyFinal(uint32_t slot, Record& r, Object* object) {
        Extra& e = Ext(slot);
        int32_t last = e.cycle;
        if (e.loops >= 0) {
            int32_t loops = std::max(1, e.loops);
            if (LoopOf(r) == Tween::LoopType::Incremental) Shift(r, int64_t(loops) - 1 - e.cycle);
            last = std::max(loops - 1, e.cycle);
            e.cycle = last;
        }
        bool backward = LoopOf(r) == Tween::LoopType::Yoyo && (last & 1);
        Apply(slot, r, object, backward ? 0.0f : 1.0f);
    }

    void RunEndCallbacks(uint32_t slot) {
        if (Rec(slot).flags & HasOnUpdate) Ext(slot).onUpdate();
        if (Ext(slot).onComplete) Ext(slot).onComplete();
    }

    void Finish(uint32_t slot, Record& r, Object* object) {
        ApplyFinal(slot, r, object);
        Retire(slot, true);
        RunEndCallbacks(slot);
    }

    void Step(uint32_t slot, Record& r, float dt) {
        Object* object = Object::Find(r.target);
        if (!object) {
            Retire(slot, true);
            return;
        }
        float t = r.elapsed + dt;
        if (!(r.flags & Started)) {
            if (t < 0.0f) {
                r.elapsed = t;
                return;
            }
            // Before Begin a duration is known only for tweens that are not speed-based, the only ones
            // with passed ends; f = base + t · rate with base 0 and rate 1 / duration, as Begin sets them.
            float progress = t < r.duration ? t * (1.0f / r.duration) : 1.0f;
            Begin(slot, r, object, progress);
            if (Ext(slot).onStart) {
                uint32_t generation = Ext(slot).generation;
                Ext(slot).onStart();
                if (Ext(slot).generation != generation) return; // killed or completed by its own callback
                object = Object::Find(r.target);
                if (!object) {
                    Retire(slot, true);
                    return;
                }
            }
        }
        if (!(t < r.duration)) { // the end of a cycle (or a zero-length tween)
            if (!(r.duration > 0.0f) || !NextCycle(slot, r, t)) {
                Finish(slot, r, object);
                return;
            }
        }
        r.elapsed = t;
        float f = r.Base() + t * r.rate;
        Apply(slot, r, object, f);
        if ((r.flags & (HasOnUpdate | Alive)) == (HasOnUpdate | Alive)) Ext(slot).onUpdate();
    }

    // Moves past the whole cycles in t; false when that ends the last one.
    bool NextCycle(uint32_t slot, Record& r, float& t) {
        Extra& e = Ext(slot);
        double cycles = std::floor(double(t) / r.duration);
        if (e.loops >= 0 && cycles >= double(e.loops) - e.cycle) return false;
        auto k = static_cast<int64_t>(std::min(cycles, 1e15));
        if (LoopOf(r) == Tween::LoopType::Incremental) Shift(r, k);
        e.cycle = e.loops >= 0 ? static_cast<int32_t>(e.cycle + k) : static_cast<int32_t>((e.cycle + k) & 1);
        SetDirection(r, e);
        t = std::clamp(static_cast<float>(double(t) - cycles * r.duration), 0.0f, r.duration);
        return true;
    }

    static void SetDirection(Record& r, const Extra& e) {
        bool backward = LoopOf(r) == Tween::LoopType::Yoyo && (e.cycle & 1);
        float rate = std::fabs(r.rate);
        r.rate = backward ? -rate : rate;
    }

    void Pass(bool late, float dt) {
        const int list = late ? 1 : 0;
        const uint8_t wanted = late ? (Alive | Late) : Alive;
        const uint64_t destroyed = Object::DestroyedCount();
        size_t count = order[list].size(); // tweens made during the pass wait for the next one
        size_t i = 0;
        if (verified[list] == destroyed) i = RunQuiet(list, 0, count, wanted, dt, destroyed);
        if (i < count) Run(list, i, count, wanted, dt);
        // Every target was seen alive (or is new) unless something was destroyed during the pass.
        if (Object::DestroyedCount() == destroyed) verified[list] = destroyed;
    }

    // The last target looked up in a run, reused for the next tweens of the same target while nothing is
    // destroyed in between (a dead id never comes back, so a null answer stays right too).
    struct Lookup {
        uint64_t key = 0; // no live object has key 0
        Object* object = nullptr;
        uint64_t at = Unverified;

        template <bool Trusted> Object* Find(ObjectId target) {
            uint64_t k = target.Key();
            if constexpr (Trusted) {
                if (k != key) {
                    key = k;
                    object = Object::Find(target);
                }
            } else {
                uint64_t now = Object::DestroyedCount();
                if (k != key || now != at) {
                    key = k;
                    object = Object::Find(target);
                    at = now;
                }
            }
            return object;
        }
    };

    // Steps the tweens of a phase list from index i while nothing is destroyed, so value tweens need no
    // lookup; it stops (returning where) as soon as something is. It works in batches of the common tweens
    // in a row (see Run): their new elapsed times and values are worked out first, side by side and with
    // no call in between, then stored and written through the setters one tween after the other, in list
    // order. Working out writes nothing, so when a setter or OnUpdate changes any tween (edits moves) or
    // destroys an object, the batch ends after that tween and the rest is worked out again from the
    // records.
    size_t RunQuiet(int list, size_t i, size_t count, uint8_t wanted, float dt, uint64_t destroyed) {
        constexpr uint32_t Batch = 32;
        alignas(16) float times[Batch];
        alignas(16) float values[Batch];
        // Three more for the lanes past the last tween of a group of four, which read a blank record.
        Record* records[Batch + 3];
        Lookup lookup;
        const uint8_t running = wanted | Started;
        while (i < count) {
            if (Object::DestroyedCount() != destroyed) return i;
            // Both stay put until the first call: tweens made in a callback may move them.
            const uint32_t* slots = order[list].data() + i;
            const std::unique_ptr<Chunk>* blocks = chunks.data();
            const uint32_t n = static_cast<uint32_t>(std::min<size_t>(Batch, count - i));
            uint32_t k = 0;
            for (; k < n; ++k) {
                uint32_t slot = slots[k];
                Record& r = blocks[slot >> ChunkShift]->records[slot & ChunkMask];
                bool common = (r.kind == TweenKind::Float) & (r.ease == Ease::OutQuad) &
                              ((r.flags & (Alive | Late | Started)) == running);
                if (!common) break;
                records[k] = &r;
            }
            for (uint32_t pad = k; pad < k + 3; ++pad)
                records[pad] = &blank;
            k = std::min(k, WorkOut(records, k, times, values, dt));
            // k: the tweens before the first one that is not common or ends its cycle this frame.
            // Both counts only grow, so their sum moves as soon as either does.
            const uint64_t before = edits + destroyed;
            bool interrupted = false;
            Record* const* next = records;
            Record* const* const last = records + k;
            const float* time = times;
            const float* value = values;
            while (next != last) {
                Record& r = **next++;
                r.elapsed = *time++;
                r.narrow.setter(value++);
                if ((r.flags & (HasOnUpdate | Alive)) == (HasOnUpdate | Alive)) [[unlikely]]
                    Ext(order[list][i + static_cast<size_t>(next - records) - 1]).onUpdate();
                if (edits + Object::DestroyedCount() != before) [[unlikely]] {
                    interrupted = true;
                    break;
                }
            }
            const auto m = static_cast<uint32_t>(next - records);
            i += m;
            if (interrupted || m == n) continue;
            // The tween at i is not a common one; nothing has been called since the check above.
            uint32_t slot = order[list][i];
            Record& r = Rec(slot);
            Other<true>(slot, r, r.elapsed + dt, dt, wanted, lookup);
            ++i;
        }
        return count;
    }

    // A common float tween's value at time t: Easing::Evaluate for OutQuad without its branches (the same
    // clamp to [0, 1], NaN to 0, then the same curve, exact at both ends).
    static float CommonValue(const Record& r, float t) {
        float c = Clamp01(r.Base() + t * r.rate);
        return Mix(r.narrow.from, r.narrow.to, c * (2.0f - c));
    }

    // One step of the first k records, common float tweens: time = elapsed + dt, then the value at
    // progress base + time · rate through OutQuad, with the same operations in the same order as Run (so
    // the same results). Returns the number of tweens before the first whose new time reaches its
    // duration. records[k] to records[k + 2] must be readable.
    static uint32_t WorkOut(Record* const* records, uint32_t k, float* time, float* value, float dt) {
#if defined(__SSE2__)
        // A record's elapsed, duration, rate and start value lie side by side: one load of four floats per
        // record, and a transpose puts each of them across four lanes.
        constexpr size_t At = offsetof(Record, elapsed);
        static_assert(offsetof(Record, duration) == At + 4 && offsetof(Record, rate) == At + 8 &&
                      offsetof(Record, narrow.from) == At + 12);
        auto row = [](const Record* r) {
            __m128 v;
            std::memcpy(&v, reinterpret_cast<const unsigned char*>(r) + At, sizeof v);
            return v;
        };
        const __m128 step = _mm_set1_ps(dt), zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f),
                     two = _mm_set1_ps(2.0f);
        uint32_t inside = 0; // bit m: tween m stays inside its cycle
        for (uint32_t m = 0; m < k; m += 4) {
            const Record *r0 = records[m], *r1 = records[m + 1], *r2 = records[m + 2], *r3 = records[m + 3];
            __m128 elapsed = row(r0), duration = row(r1), rate = row(r2), from = row(r3);
            _MM_TRANSPOSE4_PS(elapsed, duration, rate, from);
            __m128 to = _mm_setr_ps(r0->narrow.to, r1->narrow.to, r2->narrow.to, r3->narrow.to);
            __m128 t = _mm_add_ps(elapsed, step);
            _mm_store_ps(time + m, t);
            inside |= static_cast<uint32_t>(_mm_movemask_ps(_mm_cmplt_ps(t, duration))) << m;
            __m128 base = _mm_and_ps(_mm_castsi128_ps(_mm_srai_epi32(_mm_castps_si128(rate), 31)), one);
            __m128 c = _mm_min_ps(_mm_max_ps(_mm_add_ps(base, _mm_mul_ps(t, rate)), zero), one);
            __m128 u = _mm_mul_ps(c, _mm_sub_ps(two, c));
            _mm_store_ps(value + m, _mm_add_ps(_mm_mul_ps(from, _mm_sub_ps(one, u)), _mm_mul_ps(to, u)));
        }
        return static_cast<uint32_t>(std::countr_one(inside));
#else
        uint32_t m = 0;
        for (; m < k; ++m) {
            const Record& r = *records[m];
            float t = r.elapsed + dt;
            if (!(t < r.duration)) break;
            time[m] = t;
            value[m] = CommonValue(r, t);
        }
        return m;
#endif
    }

    // Steps the tweens of a phase list from index i, looking every target up (see Lookup).
    void Run(int list, size_t i, size_t count, uint8_t wanted, float dt) {
        std::vector<uint32_t>& o = order[list];
        Lookup lookup;
        const uint8_t running = wanted | Started;
        for (; i < count; ++i) {
            uint32_t slot = o[i];
            Chunk& chunk = *chunks[slot >> ChunkShift];
            uint32_t j = slot & ChunkMask;
            Record& r = chunk.records[j];
            float t = r.elapsed + dt;
            // The commonest case straight through, tested with a single branch: a running float tween of
            // the default ease that stays inside its cycle this frame. Everything else takes Other.
            bool common = (r.kind == TweenKind::Float) & (r.ease == Ease::OutQuad) &
                          ((r.flags & (Alive | Late | Started)) == running) & (t < r.duration);
            if (!common) [[unlikely]] {
                Other<false>(slot, r, t, dt, wanted, lookup);
                continue;
            }
            if (!lookup.Find<false>(r.target)) {
                Retire(slot, true);
                continue;
            }
            r.elapsed = t;
            float v = CommonValue(r, t);
            r.narrow.setter(&v);
            if ((r.flags & (HasOnUpdate | Alive)) == (HasOnUpdate | Alive)) [[unlikely]]
                chunk.extras[j].onUpdate();
        }
    }

    // One step of a tween of the list that Run does not take straight through; t = elapsed + dt.
    template <bool Trusted>
    [[gnu::noinline]] void Other(uint32_t slot, Record& r, float t, float dt, uint8_t wanted,
                                 Lookup& lookup) {
        if ((r.flags & (Alive | Late | Started)) != (wanted | Started)) {
            if ((r.flags & (Alive | Late)) == wanted) Step(slot, r, dt); // waiting to start
            return;
        }
        // A running tween that stays inside its cycle this frame is stepped here.
        if (!(t < r.duration)) {
            Step(slot, r, dt);
            return;
        }
        Object* object = nullptr;
        if (!(Trusted && IsValue(r.kind))) {
            object = lookup.Find<Trusted>(r.target);
            if (!object) {
                Retire(slot, true);
                return;
            }
        }
        r.elapsed = t;
        float f = r.Base() + t * r.rate;
        if (r.kind == TweenKind::Float) {
            float v = Mix(r.narrow.from, r.narrow.to, Easing::Evaluate(r.ease, f));
            r.narrow.setter(&v);
        } else {
            Apply(slot, r, object, f);
        }
        if ((r.flags & (HasOnUpdate | Alive)) == (HasOnUpdate | Alive)) Ext(slot).onUpdate();
    }

    void Reset() {
        for (uint32_t slot = 0; slot < slotCount; ++slot) {
            Record& r = Rec(slot);
            uint32_t& generation = Ext(slot).generation;
            if ((r.flags & Alive) && ++generation == 0) generation = 1;
        }
        freeSlots.clear();
        for (uint32_t slot = slotCount; slot-- > 0;)
            Free(slot);
        order[0].clear();
        order[1].clear();
        dirty[0] = dirty[1] = false;
        verified[0] = verified[1] = Unverified;
        index.Clear();
        live = 0;
        passed.clear();
        freePassed = None;
        edits++;
    }
};
} // namespace detail

using detail::Record;

TweenSystem::TweenSystem() : _store(std::make_unique<detail::TweenStore>()) {}
TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Instance() {
    // Never destroyed: the engine keeps a pointer to it for the life of the process.
    static TweenSystem& system = []() -> TweenSystem& {
        auto* s = new TweenSystem;
        Engine::AddSystem(s);
        return *s;
    }();
    return system;
}

Tween TweenSystem::Create(Object* target, const detail::TweenSetup& setup, detail::TweenGetter getter,
                          detail::TweenSetter setter) {
    if (!target) {
        Debug::LogWarning("Tween: no target given, nothing is animated");
        return {};
    }
    detail::TweenStore& s = *_store;
    s.edits++;
    uint32_t slot = s.Allocate();
    Record& r = s.Rec(slot);
    detail::Extra& e = s.Ext(slot);
    uint32_t generation = e.generation;
    r = Record{};
    r.kind = setup.kind;
    r.flags = detail::Alive | detail::InNormalList;
    r.mode = static_cast<uint8_t>((setup.axis & 3) << 2);
    r.target = target->id();
    r.duration = setup.duration > 0.0f ? setup.duration : 0.0f; // also turns NaN into 0
    std::copy_n(setup.end, r.kind == TweenKind::Float ? 1 : 4, r.To());
    e.loops = 1;
    e.cycle = 0;
    e.params[0] = setup.params[0];
    e.params[1] = setup.params[1];
    e.getter = std::move(getter);
    s.Setter(slot) = std::move(setter);
    if (r.kind == TweenKind::Float) r.narrow.setter = s.Setter(slot).Bind();
    s.order[0].push_back(slot);
    s.Link(slot);
    s.live++;
    return Tween(slot, generation);
}

void TweenSystem::Kill(ObjectId target, bool complete) {
    detail::TweenStore& s = *_store;
    s.edits++;
    uint32_t head = s.Detach(target.Key());
    if (!complete) {
        for (uint32_t slot = head; slot != detail::None;) {
            uint32_t next = s.Ext(slot).next;
            s.Retire(slot, false);
            slot = next;
        }
        return;
    }
    // Every final value is written before any callback runs, so callbacks see the whole target settled.
    Object* object = Object::Find(target);
    for (uint32_t slot = head; slot != detail::None; slot = s.Ext(slot).next) {
        Record& r = s.Rec(slot);
        if (object) {
            if (!(r.flags & detail::Started)) s.Begin(slot, r, object, 1.0f);
            s.ApplyFinal(slot, r, object);
        }
        s.Retire(slot, false);
    }
    if (!object) return;
    for (uint32_t slot = head; slot != detail::None; slot = s.Ext(slot).next)
        s.RunEndCallbacks(slot);
}

bool TweenSystem::IsTweening(ObjectId target) const {
    return _store->index.Find(target.Key()) != nullptr;
}

size_t TweenSystem::ActiveCount() const {
    return _store->live;
}

bool TweenSystem::IsActive(Tween tween) const {
    return _store->Find(tween._slot, tween._generation) != nullptr;
}

bool TweenSystem::IsStarted(Tween tween) const {
    Record* r = _store->Find(tween._slot, tween._generation);
    return r && (r->flags & detail::Started);
}

Tween TweenSystem::Newest(ObjectId target) const {
    detail::TweenStore& s = *_store;
    const auto* entry = s.index.Find(target.Key());
    if (!entry || entry->tail == detail::None) return {};
    return Tween(entry->tail, s.Ext(entry->tail).generation);
}

void TweenSystem::ChangeEndValue(Tween tween, float end) {
    detail::TweenStore& s = *_store;
    Record* r = s.Edit(tween._slot, tween._generation);
    if (!r || (r->flags & (detail::Started | detail::SpeedBased)) || r->kind != TweenKind::Float) return;
    s.AddPassed(tween._slot, r->To()[0]);
    r->To()[0] = end;
}

ObjectId TweenSystem::TargetOf(Tween tween) const {
    Record* r = _store->Find(tween._slot, tween._generation);
    return r ? r->target : ObjectId{};
}

void TweenSystem::SetEase(Tween tween, Ease ease) {
    if (Record* r = _store->Edit(tween._slot, tween._generation)) r->ease = ease;
}

void TweenSystem::SetLoops(Tween tween, int loops, Tween::LoopType type) {
    Record* r = _store->Edit(tween._slot, tween._generation);
    if (!r) return;
    detail::Extra& e = _store->Ext(tween._slot);
    e.loops = loops < 0 ? -1 : std::max(1, loops);
    if (e.loops < 0) e.cycle &= 1;
    r->mode = static_cast<uint8_t>((r->mode & ~3) | static_cast<uint8_t>(type));
    detail::TweenStore::SetDirection(*r, e);
}

void TweenSystem::SetDelay(Tween tween, float seconds) {
    Record* r = _store->Edit(tween._slot, tween._generation);
    if (r && !(r->flags & detail::Started)) r->elapsed = seconds > 0.0f ? -seconds : 0.0f;
}

void TweenSystem::SetSpeedBased(Tween tween, bool speedBased) {
    Record* r = _store->Edit(tween._slot, tween._generation);
    if (!r || (r->flags & detail::Started)) return;
    // Passed ends step by a duration known before the start, which a speed-based tween does not have.
    if (speedBased && _store->Ext(tween._slot).passedHead != detail::None) return;
    if (speedBased)
        r->flags |= detail::SpeedBased;
    else
        r->flags &= static_cast<uint8_t>(~detail::SpeedBased);
}

void TweenSystem::SetUpdate(Tween tween, bool late) {
    detail::TweenStore& s = *_store;
    Record* r = s.Edit(tween._slot, tween._generation);
    if (!r || ((r->flags & detail::Late) != 0) == late) return;
    // The entry in the old list is dropped when that list is next compacted.
    s.dirty[late ? 0 : 1] = true;
    if (late)
        r->flags |= detail::Late;
    else
        r->flags &= static_cast<uint8_t>(~detail::Late);
    // Its target was last checked by the other list.
    s.verified[late ? 1 : 0] = detail::Unverified;
    uint8_t bit = late ? detail::InLateList : detail::InNormalList;
    if (!(r->flags & bit)) {
        r->flags |= bit;
        s.order[late ? 1 : 0].push_back(tween._slot);
    }
}

void TweenSystem::SetOnStart(Tween tween, TweenCallback action) {
    if (_store->Edit(tween._slot, tween._generation)) _store->Ext(tween._slot).onStart = std::move(action);
}

void TweenSystem::SetOnUpdate(Tween tween, TweenCallback action) {
    Record* r = _store->Edit(tween._slot, tween._generation);
    if (!r) return;
    if (action)
        r->flags |= detail::HasOnUpdate;
    else
        r->flags &= static_cast<uint8_t>(~detail::HasOnUpdate);
    _store->Ext(tween._slot).onUpdate = std::move(action);
}

void TweenSystem::SetOnComplete(Tween tween, TweenCallback action) {
    if (_store->Edit(tween._slot, tween._generation)) _store->Ext(tween._slot).onComplete = std::move(action);
}

void TweenSystem::Kill(Tween tween, bool complete) {
    detail::TweenStore& s = *_store;
    Record* r = s.Edit(tween._slot, tween._generation);
    if (!r) return;
    Object* object = complete ? Object::Find(r->target) : nullptr;
    if (!object) {
        s.Retire(tween._slot, true);
        return;
    }
    if (!(r->flags & detail::Started)) s.Begin(tween._slot, *r, object, 1.0f);
    s.Finish(tween._slot, *r, object);
}

void TweenSystem::OnTweens(bool late) {
    detail::TweenStore& s = *_store;
    float dt = Time::DeltaTime();
    if (dt > 0.0f) s.Pass(late, dt);
    int list = late ? 1 : 0;
    if (s.dirty[list]) s.Compact(list);
}

void TweenSystem::OnReset() {
    _store->Reset();
}
