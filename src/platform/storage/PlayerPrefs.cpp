#include "platform/storage/PlayerPrefs.h"

#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/ProcessReset.h"

#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sqlite3.h>
#include <unistd.h>

namespace {
// The kind column says which getter a key belongs to; the value column holds it in SQLite's own type.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

struct Database {
    sqlite3* db = nullptr;
    std::filesystem::path dir;       // data directory the open database lives in
    std::filesystem::path failedDir; // last directory that could not be opened (not retried until it changes)
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;

    ~Database() { Close(); }

    void Close() {
        for (sqlite3_stmt** s : {&get, &set, &has, &erase, &eraseAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
        dir.clear();
    }
};

Database& database() {
    static Database d;
    return d;
}

void LogSqlError(const std::string& what, sqlite3* db) {
    Debug::LogError("PlayerPrefs: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

bool Prepare(Database& d, const char* sql, sqlite3_stmt** out) {
    if (sqlite3_prepare_v3(d.db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK) return true;
    LogSqlError(std::string("cannot prepare \"") + sql + "\"", d.db);
    return false;
}

bool Open(Database& d, const std::filesystem::path& dir) {
    std::filesystem::path file = dir / "prefs.sqlite";
    // Created private to the user before SQLite opens it; its journal files take the same mode.
    if (int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
    if (sqlite3_open_v2(file.c_str(), &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        LogSqlError("cannot open " + file.string(), d.db);
        return false;
    }
    sqlite3_busy_timeout(d.db, 5000); // another process (a second copy of the game, a test) may be writing
    // WAL keeps each write-through commit to one synced append; FULL makes that append reach the disk.
    // Where WAL is not possible the rollback journal, also synced, is used instead.
    sqlite3_exec(d.db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (sqlite3_exec(d.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(
            d.db,
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
            nullptr, nullptr, nullptr) != SQLITE_OK) {
        LogSqlError("cannot set up " + file.string(), d.db);
        return false;
    }
    return Prepare(d, "SELECT kind, value FROM prefs WHERE key = ?1", &d.get) &&
           Prepare(d, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", &d.set) &&
           Prepare(d, "SELECT 1 FROM prefs WHERE key = ?1", &d.has) &&
           Prepare(d, "DELETE FROM prefs WHERE key = ?1", &d.erase) &&
           Prepare(d, "DELETE FROM prefs", &d.eraseAll);
}

// The database for the current data directory, opened (or reopened after a change of directory) on demand.
Database* Ready() {
    Database& d = database();
    const std::filesystem::path& dir = Application::persistentDataPath();
    if (d.db && d.dir == dir) return &d;
    if (d.db) d.Close();
    if (!d.failedDir.empty() && d.failedDir == dir) return nullptr;
    if (!Open(d, dir)) {
        d.Close();
        d.failedDir = dir;
        return nullptr;
    }
    d.dir = dir;
    d.failedDir.clear();
    return &d;
}

// Runs a statement with the key bound as ?1 (and more bindings done by the caller); resets it afterwards.
class Statement {
public:
    Statement(Database& d, sqlite3_stmt* s, const std::string& key) : _d(d), _s(s) {
        sqlite3_bind_text(_s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
    ~Statement() {
        sqlite3_reset(_s);
        sqlite3_clear_bindings(_s);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return _s; }
    int Step() { return sqlite3_step(_s); }
    sqlite3* db() const { return _d.db; }

private:
    Database& _d;
    sqlite3_stmt* _s;
};

// Reads a key's row; false when it is absent or stored under another kind.
template <class Read> bool ReadValue(const std::string& key, Kind kind, Read read) {
    Database* d = Ready();
    if (!d) return false;
    Statement st(*d, d->get, key);
    int rc = st.Step();
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        LogSqlError("cannot read key '" + key + "'", st.db());
        return false;
    }
    if (sqlite3_column_int(st.get(), 0) != static_cast<int>(kind)) return false;
    read(st.get());
    return true;
}

template <class Bind> void WriteValue(const std::string& key, Kind kind, Bind bind) {
    Database* d = Ready();
    if (!d) {
        Debug::LogError("PlayerPrefs: key '" + key + "' was not saved: the preferences database is not open");
        return;
    }
    Statement st(*d, d->set, key);
    sqlite3_bind_int(st.get(), 2, static_cast<int>(kind));
    bind(st.get());
    if (st.Step() != SQLITE_DONE) LogSqlError("cannot write key '" + key + "'", st.db());
}

void RunKeyed(sqlite3_stmt* Database::*which, const std::string& key, const char* what) {
    Database* d = Ready();
    if (!d) return;
    Statement st(*d, d->*which, key);
    if (st.Step() != SQLITE_DONE) LogSqlError(std::string("cannot ") + what + " key '" + key + "'", st.db());
}
} // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    int value = defaultValue;
    ReadValue(key, Kind::Int, [&](sqlite3_stmt* s) { value = sqlite3_column_int(s, 1); });
    return value;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    float value = defaultValue;
    ReadValue(key, Kind::Float, [&](sqlite3_stmt* s) {
        // SQLite keeps NaN as NULL.
        value = sqlite3_column_type(s, 1) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                         : static_cast<float>(sqlite3_column_double(s, 1));
    });
    return value;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    std::string value = defaultValue;
    ReadValue(key, Kind::String, [&](sqlite3_stmt* s) {
        const void* bytes = sqlite3_column_blob(s, 1);
        int size = sqlite3_column_bytes(s, 1);
        value.assign(bytes ? static_cast<const char*>(bytes) : "", static_cast<size_t>(size));
    });
    return value;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    WriteValue(key, Kind::Int, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    WriteValue(key, Kind::Float, [&](sqlite3_stmt* s) {
        if (std::isnan(value))
            sqlite3_bind_null(s, 3);
        else
            sqlite3_bind_double(s, 3, static_cast<double>(value));
    });
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    // Stored as a blob: the bytes come back exactly, whatever their encoding.
    WriteValue(key, Kind::String, [&](sqlite3_stmt* s) {
        sqlite3_bind_blob(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool PlayerPrefs::HasKey(const std::string& key) {
    Database* d = Ready();
    if (!d) return false;
    Statement st(*d, d->has, key);
    int rc = st.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogSqlError("cannot look up key '" + key + "'", st.db());
    return rc == SQLITE_ROW;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    RunKeyed(&Database::erase, key, "delete");
}

void PlayerPrefs::DeleteAll() {
    Database* d = Ready();
    if (!d) return;
    int rc = sqlite3_step(d->eraseAll);
    sqlite3_reset(d->eraseAll);
    if (rc != SQLITE_DONE) LogSqlError("cannot delete all keys", d->db);
}

void PlayerPrefs::Save() {}

void PlayerPrefs::Close() {
    Database& d = database();
    d.Close();
    d.failedDir.clear();
}

namespace {
// Put back as a fresh launch has it by ProcessReset::ResetAll.
[[maybe_unused]] const bool resetHook =
    ProcessReset::Register(ProcessReset::Phase::Storage, "PlayerPrefs", [] { PlayerPrefs::Close(); });
} // namespace
