#include "engine/prefs/PrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/DataDirectory.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// The exact text SQLite keeps in sqlite_schema, so a file made by anything else is recognised.
// The value column has no declared type: each value keeps the storage class it was written with,
// which is its type.
constexpr const char* kCreateTable = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSchemaVersion = "1";
// Another process holding the file is rare. Opening may wait for it, since giving up leaves the
// store in memory for the whole run; a frame's flush must not, and a busy file only delays the
// write to a later flush.
constexpr int kOpenBusyTimeoutMs = 2000;
constexpr int kFlushBusyTimeoutMs = 50;

bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a prepared statement to its end and readies it for the next use.
std::optional<std::string> Run(sqlite3* db, sqlite3_stmt* statement) {
  std::optional<std::string> error;
  if (sqlite3_step(statement) != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return error;
}

int BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int BindValue(sqlite3_stmt* statement, int index, const PrefsValue& value) {
  if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int(statement, index, *i);
  if (const float* f = std::get_if<float>(&value)) {
    // SQLite has no NaN; NULL stands for it.
    return std::isnan(*f) ? sqlite3_bind_null(statement, index) : sqlite3_bind_double(statement, index, *f);
  }
  return BindText(statement, index, std::get<std::string>(value));
}

// Writes one pending change: a value, or the deletion of its key.
std::optional<std::string> WriteChange(sqlite3* db, sqlite3_stmt* upsert, sqlite3_stmt* deleteOne,
                                       const std::string& key, const std::optional<PrefsValue>& value) {
  sqlite3_stmt* statement = value ? upsert : deleteOne;
  int code = BindText(statement, 1, key);
  if (code == SQLITE_OK && value) code = BindValue(statement, 2, *value);
  if (code != SQLITE_OK) {
    sqlite3_clear_bindings(statement);
    return sqlite3_errstr(code);
  }
  return Run(db, statement);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// Floats compare by bits so that -0 replaces 0 and a NaN rewritten is not a change.
bool SameValue(const PrefsValue& a, const PrefsValue& b) {
  const float* fa = std::get_if<float>(&a);
  const float* fb = std::get_if<float>(&b);
  if (fa && fb) return std::memcmp(fa, fb, sizeof(float)) == 0;
  return a == b;
}

template <class T, class Map>
const T* FindValue(const Map& values, const std::string& key) {
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

std::string UtcTimestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// A name beside the file that no earlier damaged file holds, so none is ever overwritten.
std::filesystem::path UnusedAsidePath(const std::filesystem::path& path) {
  const std::string base = path.string() + ".corrupt-" + UtcTimestamp();
  std::filesystem::path aside = base;
  for (int n = 2; std::filesystem::exists(aside); ++n) {
    aside = base + "-" + std::to_string(n);
  }
  return aside;
}

bool HasContent(const fs::path& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  return !error && size > 0;
}

// How a file is read without writing beside it.
enum class ReadWay { Alone, WithJournal, Impossible };

// Changes may still sit in a journal beside the file (a game is running, or was killed); SQLite
// reads a write-ahead log through the shared-memory index beside it, which a reader would create
// when it is missing and then leave. Without a journal the file is read alone, as immutable, so
// that nothing is created beside it.
ReadWay HowToRead(const fs::path& path) {
  const std::string base = path.string();
  std::error_code error;
  if (HasContent(base + "-wal")) return fs::exists(base + "-shm", error) ? ReadWay::WithJournal : ReadWay::Impossible;
  return HasContent(base + "-journal") ? ReadWay::WithJournal : ReadWay::Alone;
}

// The URI that opens the file as immutable; "file://" keeps a path that starts with "//" a path.
std::string ImmutableUri(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  std::string uri = "file://";
  for (const char c : (error ? path : absolute).string()) {
    if (c == '%' || c == '?' || c == '#') uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else uri += c;
  }
  return uri + "?immutable=1";
}

std::string ErrnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

}  // namespace

const char* ToString(PrefsType type) {
  switch (type) {
    case PrefsType::Int: return "int";
    case PrefsType::Float: return "float";
    case PrefsType::String: return "string";
  }
  return "int";
}

void PrefsStore::StatementDeleter::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

PrefsStore::PrefsStore(std::filesystem::path path, PrefsAccess access) : path_(std::move(path)), access_(access) {
  Open();
}

PrefsStore::~PrefsStore() {
  Save();
  Close();
}

std::filesystem::path PrefsStore::DefaultPath() { return DataDirectory() / "prefs.db"; }

void PrefsStore::Open() {
  if (access_ == PrefsAccess::Memory) {
    status_ = PrefsStatus::ReadOnly;
    return;
  }
  std::optional<OpenFault> fault;
  if (access_ != PrefsAccess::ReadOnly) {
    fault = TryOpen(OpenMode::Write);
    if (fault && fault->kind == FaultKind::Damaged) {
      Close();
      if (!MoveDamagedFileAside(fault->reason)) return;
      fault = TryOpen(OpenMode::Write);
    }
    if (!fault) {
      status_ = PrefsStatus::Saving;
      return;
    }
    Close();
  }
  // An error other than "no such file" means the file may be there: SQLite then says why not.
  std::error_code error;
  const bool missing = !fs::exists(path_, error) && !error;
  if (missing && access_ == PrefsAccess::ReadOnly) {
    status_ = PrefsStatus::ReadOnly;
    return;
  }
  // An intact file that cannot be written (read-only media, another user's file, a full disk) is
  // still the player's progress: it is read, shown and played, only not saved.
  if (!missing && (!fault || fault->kind != FaultKind::InUse)) {
    std::optional<OpenFault> readFault = TryOpen(OpenMode::Read);
    if (!readFault) {
      status_ = PrefsStatus::ReadOnly;
      if (fault) {
        Log::Warning("Preferences file {} cannot be written ({}); your progress is shown and played but will not be saved",
                     path_.string(), fault->reason);
      }
      return;
    }
    Close();
    fault = readFault;
  }
  if (fault->kind == FaultKind::InUse) {
    status_ = PrefsStatus::InUse;
    Log::Error("Preferences file {} is in use by another game", path_.string());
  } else if (access_ == PrefsAccess::ReadOnly) {
    Log::Error("Cannot read preferences file {}: {}", path_.string(), fault->reason);
  } else {
    Log::Error("Could not open preferences file {}: {}; preferences are kept in memory only and will not be saved",
               path_.string(), fault->reason);
  }
}

std::optional<PrefsStore::OpenFault> PrefsStore::TryOpen(OpenMode mode) {
  std::string target = path_.string();
  int flags = SQLITE_OPEN_READONLY;
  if (mode == OpenMode::Write) {
    const fs::path folder = path_.parent_path();
    std::error_code error;
    if (!folder.empty()) fs::create_directories(folder, error);
    if (error) return OpenFault{FaultKind::Other, "cannot create folder " + folder.string() + ": " + error.message()};
    flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  } else {
    switch (HowToRead(path_)) {
      case ReadWay::Alone:
        target = ImmutableUri(path_);
        flags |= SQLITE_OPEN_URI;
        break;
      case ReadWay::WithJournal: break;
      case ReadWay::Impossible:
        return OpenFault{FaultKind::Other, "its latest changes wait in " + path_.string() +
                                               "-wal, which can be read back only where the file may be written"};
    }
  }
  const int code = sqlite3_open_v2(target.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) return SqliteFault(code);
  if (access_ == PrefsAccess::Exclusive) {
    if (auto fault = Hold()) return fault;
  }
  // SQLite falls back to reading a file it may not write; the read-only open does that better.
  if (mode == OpenMode::Write && sqlite3_db_readonly(db_, "main") == 1) return OpenFault{FaultKind::Other, "it is read-only"};
  sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);

  bool fresh = false;
  if (auto fault = CheckSchema(fresh)) return fault;
  if (mode == OpenMode::Write) {
    // WAL makes a commit one append and one sync.
    if (const int wal = sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr); wal != SQLITE_OK) {
      return SqliteFault(wal);
    }
    if (const int sync = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr); sync != SQLITE_OK) {
      return SqliteFault(sync);
    }
    if (fresh) {
      const std::string create =
          std::string("BEGIN; ") + kCreateTable + "; PRAGMA user_version = " + kSchemaVersion + "; COMMIT";
      if (const int made = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr); made != SQLITE_OK) {
        OpenFault fault = SqliteFault(made);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return fault;
      }
    }
    if (auto fault = PrepareStatements()) return fault;
  }
  if (auto fault = LoadValues()) return fault;
  sqlite3_busy_timeout(db_, kFlushBusyTimeoutMs);
  return std::nullopt;
}

std::optional<PrefsStore::OpenFault> PrefsStore::Hold() {
  // A lock of the store's own, apart from SQLite's. Its descriptor is closed only after the
  // connection, since closing any descriptor of a file drops the process's POSIX locks on it.
  holdFd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (holdFd_ < 0) return OpenFault{FaultKind::Other, ErrnoText(errno)};
  if (flock(holdFd_, LOCK_EX | LOCK_NB) == 0) return std::nullopt;
  if (errno == EWOULDBLOCK) return OpenFault{FaultKind::InUse, "another game holds it"};
  Log::Warning("Preferences file {} cannot be locked ({}); a second game on it would go unnoticed", path_.string(),
               ErrnoText(errno));
  return std::nullopt;
}

std::optional<PrefsStore::OpenFault> PrefsStore::CheckSchema(bool& fresh) {
  std::vector<std::string> integrity;
  if (auto fault = QueryColumn("PRAGMA integrity_check", integrity)) return fault;
  if (integrity != std::vector<std::string>{"ok"}) {
    return OpenFault{FaultKind::Damaged, "integrity check failed: " + (integrity.empty() ? std::string("no result") : integrity.front())};
  }
  std::vector<std::string> version;
  std::vector<std::string> schema;
  if (auto fault = QueryColumn("PRAGMA user_version", version)) return fault;
  if (auto fault = QueryColumn("SELECT sql FROM sqlite_schema", schema)) return fault;
  fresh = schema.empty() && version == std::vector<std::string>{"0"};
  if (!fresh && (schema != std::vector<std::string>{kCreateTable} || version != std::vector<std::string>{kSchemaVersion})) {
    // Someone else's database, or a later edition's: not damaged, and not this store's to move.
    return OpenFault{FaultKind::Other, "it is not a preferences database of this game"};
  }
  return std::nullopt;
}

std::optional<PrefsStore::OpenFault> PrefsStore::PrepareStatements() {
  const std::pair<Statement*, const char*> statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)"},
      {&deleteOne_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
  };
  for (const auto& [statement, sql] : statements) {
    sqlite3_stmt* prepared = nullptr;
    const int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    statement->reset(prepared);
    if (code != SQLITE_OK) return SqliteFault(code);
  }
  return std::nullopt;
}

std::optional<PrefsStore::OpenFault> PrefsStore::LoadValues() {
  sqlite3_stmt* prepared = nullptr;
  int code = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &prepared, nullptr);
  const Statement select(prepared);
  if (code != SQLITE_OK) return SqliteFault(code);
  std::map<std::string, PrefsValue> loaded;
  // Another tool may have written what the store never does; one such value costs only itself.
  auto skip = [&](const std::string& key, const char* what) {
    Log::Warning("Preferences file {}: the value of \"{}\" is {} and is skipped", path_.string(), key, what);
  };
  while ((code = sqlite3_step(prepared)) == SQLITE_ROW) {
    // Types first: reading a column as text converts it.
    const int keyType = sqlite3_column_type(prepared, 0);
    const int valueType = sqlite3_column_type(prepared, 1);
    std::string key = ColumnText(prepared, 0);
    if (keyType != SQLITE_TEXT) {
      skip(key, "stored under a key that is not text");
      continue;
    }
    switch (valueType) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 value = sqlite3_column_int64(prepared, 1);
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
          skip(key, "an integer beyond 32 bits");
          continue;
        }
        loaded.insert_or_assign(std::move(key), static_cast<int>(value));
        break;
      }
      case SQLITE_FLOAT: {
        const double value = sqlite3_column_double(prepared, 1);
        if (std::isfinite(value) && std::abs(value) > std::numeric_limits<float>::max()) {
          skip(key, "a number beyond the range of a float");
          continue;
        }
        loaded.insert_or_assign(std::move(key), static_cast<float>(value));
        break;
      }
      case SQLITE_NULL:
        loaded.insert_or_assign(std::move(key), std::numeric_limits<float>::quiet_NaN());
        break;
      case SQLITE_TEXT:
        loaded.insert_or_assign(std::move(key), ColumnText(prepared, 1));
        break;
      default:
        skip(key, "a blob");
        continue;
    }
  }
  if (code != SQLITE_DONE) return SqliteFault(code);
  values_ = std::move(loaded);
  return std::nullopt;
}

std::optional<PrefsStore::OpenFault> PrefsStore::QueryColumn(const char* sql, std::vector<std::string>& rows) {
  sqlite3_stmt* prepared = nullptr;
  int code = sqlite3_prepare_v2(db_, sql, -1, &prepared, nullptr);
  const Statement query(prepared);
  if (code != SQLITE_OK) return SqliteFault(code);
  while ((code = sqlite3_step(prepared)) == SQLITE_ROW) rows.push_back(ColumnText(prepared, 0));
  if (code != SQLITE_DONE) return SqliteFault(code);
  return std::nullopt;
}

PrefsStore::OpenFault PrefsStore::SqliteFault(int code) const {
  return OpenFault{IsDamage(code) ? FaultKind::Damaged : FaultKind::Other, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)};
}

bool PrefsStore::MoveDamagedFileAside(const std::string& reason) {
  const std::filesystem::path aside = UnusedAsidePath(path_);
  std::error_code error;
  std::filesystem::rename(path_, aside, error);
  // A journal left beside the file belongs to the damaged content; SQLite would replay it into
  // the new file, so it goes along.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const std::filesystem::path companion = path_.string() + suffix;
    if (!error && std::filesystem::exists(companion)) std::filesystem::rename(companion, aside.string() + suffix, error);
  }
  if (error) {
    Log::Error("Preferences file {} is damaged ({}) and could not be moved aside: {}; preferences are kept in memory "
               "only and will not be saved",
               path_.string(), reason, error.message());
    return false;
  }
  Log::Warning("Preferences file {} is damaged ({}); moved it to {} and starting with empty preferences", path_.string(),
               reason, aside.string());
  return true;
}

void PrefsStore::Close() {
  for (Statement* statement : {&begin_, &commit_, &rollback_, &upsert_, &deleteOne_, &deleteAll_}) statement->reset();
  sqlite3_close_v2(db_);
  db_ = nullptr;
  if (holdFd_ >= 0) ::close(holdFd_);
  holdFd_ = -1;
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
  const int* value = FindValue<int>(values_, key);
  return value ? *value : defaultValue;
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
  const float* value = FindValue<float>(values_, key);
  return value ? *value : defaultValue;
}

std::string PrefsStore::GetString(const std::string& key, std::string defaultValue) const {
  const std::string* value = FindValue<std::string>(values_, key);
  if (value) return *value;
  return defaultValue;
}

void PrefsStore::SetInt(const std::string& key, int value) { Set(key, value); }
void PrefsStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void PrefsStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void PrefsStore::Set(const std::string& key, PrefsValue value) {
  auto it = values_.find(key);
  // Rewriting an unchanged value every frame must not cost a write.
  if (it != values_.end() && SameValue(it->second, value)) return;
  values_.insert_or_assign(key, value);
  MarkPending(key, std::move(value));
}

void PrefsStore::MarkPending(const std::string& key, std::optional<PrefsValue> change) {
  if (auto it = pending_.find(key); it != pending_.end()) {
    it->second = std::move(change);
    return;
  }
  if (spareEntries_.empty()) {
    pending_.emplace(key, std::move(change));
    return;
  }
  decltype(pending_)::node_type entry = std::move(spareEntries_.back());
  spareEntries_.pop_back();
  entry.key() = key;
  entry.mapped() = std::move(change);
  pending_.insert(std::move(entry));
}

bool PrefsStore::HasKey(const std::string& key) const { return values_.contains(key); }

void PrefsStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) == 0) return;
  MarkPending(key, std::nullopt);
}

void PrefsStore::DeleteAll() {
  values_.clear();
  pending_.clear();
  clearPending_ = true;
}

bool PrefsStore::Save() { return Flush(true); }

bool PrefsStore::FlushIfDirty() { return Flush(false); }

std::vector<PrefsEntry> PrefsStore::Entries() const {
  std::vector<PrefsEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) entries.push_back({key, value});
  return entries;
}

bool PrefsStore::Flush(bool logEveryFailure) {
  if (pending_.empty() && !clearPending_) return true;
  // Why it cannot save was said when it opened.
  if (status_ != PrefsStatus::Saving) return false;
  const std::optional<std::string> error = WritePending();
  if (!error) {
    if (lastFlushFailed_) Log::Info("Preferences saved to {} after earlier failures", path_.string());
    lastFlushFailed_ = false;
    return true;
  }
  if (logEveryFailure || !lastFlushFailed_) {
    Log::Error("Could not save preferences to {}: {}; the changes are kept in memory", path_.string(), *error);
  }
  lastFlushFailed_ = true;
  return false;
}

std::optional<std::string> PrefsStore::WritePending() {
  std::optional<std::string> error = Run(db_, begin_.get());
  if (!error && clearPending_) error = Run(db_, deleteAll_.get());
  for (auto it = pending_.begin(); !error && it != pending_.end(); ++it) {
    error = WriteChange(db_, upsert_.get(), deleteOne_.get(), it->first, it->second);
  }
  if (!error) error = Run(db_, commit_.get());
  if (error) {
    // A failed COMMIT may have rolled back already.
    if (!sqlite3_get_autocommit(db_)) Run(db_, rollback_.get());
    return error;
  }
  while (!pending_.empty()) spareEntries_.push_back(pending_.extract(pending_.begin()));
  clearPending_ = false;
  ++writes_;
  return std::nullopt;
}

}  // namespace engine
