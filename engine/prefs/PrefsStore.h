#pragma once
// The game's persistent key-value store: int, float and string values under string keys, kept
// in an SQLite file. Reads and writes go to memory; changes reach the file in one transaction
// at Save() and at FlushIfDirty(), which the runtime calls at the end of every frame.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class PrefsType { Int, Float, String };

const char* ToString(PrefsType type);

// The alternatives are in the order of PrefsType.
using PrefsValue = std::variant<int, float, std::string>;

// How a store may use its file.
enum class PrefsAccess {
  // Reads and writes, creating the file and its folders when missing.
  ReadWrite,
  // ReadWrite, and the store holds the file while it lives: a second holder is refused rather
  // than both writing back what each loaded. The running game opens its store so.
  Exclusive,
  // Reads only: the file is never created, changed or moved. A missing file reads as empty.
  ReadOnly,
  // No file at all: the store starts empty and lives in memory (a replay's store, filled from
  // the replay). Its status is ReadOnly.
  Memory,
};

// What the store could do with its file.
enum class PrefsStatus {
  // The file's values are loaded and changes reach it.
  Saving,
  // The file's values are loaded; changes stay in memory (read-only media, another user's file,
  // a full disk, or ReadOnly access).
  ReadOnly,
  // The file could not be read: the store starts empty, in memory only.
  Unopened,
  // Another store holds the file: nothing was read and nothing is written.
  InUse,
};

struct PrefsEntry {
  std::string key;
  PrefsValue value;

  PrefsType type() const { return static_cast<PrefsType>(value.index()); }
};

class PrefsStore {
 public:
  // Opens the file as `access` allows; status() tells what came of it, and every fault is logged
  // once, naming the file. A writing store moves a file that SQLite finds damaged aside (kept)
  // and starts empty; an intact file it cannot write is read and kept as it is. A value of a
  // type or range the store does not hold (a blob, an integer beyond 32 bits) is skipped with a
  // warning naming its key, and left in the file.
  explicit PrefsStore(std::filesystem::path path, PrefsAccess access = PrefsAccess::ReadWrite);
  // Writes what is still pending.
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // $XDG_DATA_HOME/mergedrop/prefs.db, or ~/.local/share/mergedrop/prefs.db.
  static std::filesystem::path DefaultPath();

  // A missing key, or one holding another type, reads as the default.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, std::string defaultValue = "") const;

  // A key holds one value of one type; setting it with another type replaces it.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Both write every pending change in one transaction and return true only when the file holds
  // every value of the store. After a failure the changes stay pending and are tried again by
  // the next call. Save logs each failure; FlushIfDirty, called every frame, logs only the first
  // of a run of failures. A store that is not Saving writes nothing and says nothing more.
  bool Save();
  bool FlushIfDirty();
  // How many writes reached the file so far: a host that keeps the file elsewhere too (the
  // browser's storage) copies it out when this moves.
  unsigned long long writes() const { return writes_; }

  // Every entry, sorted by key.
  std::vector<PrefsEntry> Entries() const;
  const std::filesystem::path& path() const { return path_; }
  PrefsStatus status() const { return status_; }

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  // Why the file cannot be used: only damage SQLite reports moves a file aside; anything else
  // leaves it as it is.
  enum class FaultKind { Damaged, InUse, Other };
  struct OpenFault {
    FaultKind kind;
    std::string reason;
  };
  enum class OpenMode { Write, Read };

  void Open();
  void OpenToRead();
  std::optional<OpenFault> TryOpen(OpenMode mode);
  std::optional<OpenFault> Hold();
  std::optional<OpenFault> CheckSchema(bool& fresh);
  std::optional<OpenFault> PrepareStatements();
  std::optional<OpenFault> LoadValues();
  std::optional<OpenFault> QueryColumn(const char* sql, std::vector<std::string>& rows);
  OpenFault SqliteFault(int code) const;
  bool MoveDamagedFileAside(const std::string& reason);
  // Closes the connection and lets go of the file.
  void Close();
  void Set(const std::string& key, PrefsValue value);
  // A change to write: a value, or nullopt for a deleted key.
  void MarkPending(const std::string& key, std::optional<PrefsValue> change);
  bool Flush(bool logEveryFailure);
  std::optional<std::string> WritePending();

  std::filesystem::path path_;
  PrefsAccess access_;
  PrefsStatus status_ = PrefsStatus::Unopened;
  std::map<std::string, PrefsValue> values_;
  // Changes not yet in the file: a value to write, or nullopt for a deleted key. They are
  // applied after clearing the table when clearPending_ is set.
  std::map<std::string, std::optional<PrefsValue>> pending_;
  // Entries of pending_ taken out once written, kept for the next changes: a game that saves a
  // value as it changes then costs the heap nothing for it.
  std::vector<decltype(pending_)::node_type> spareEntries_;
  bool clearPending_ = false;
  bool lastFlushFailed_ = false;
  unsigned long long writes_ = 0;

  sqlite3* db_ = nullptr;
  // The descriptor whose lock holds the file for an Exclusive store; -1 when none.
  int holdFd_ = -1;
  Statement begin_;
  Statement commit_;
  Statement rollback_;
  Statement upsert_;
  Statement deleteOne_;
  Statement deleteAll_;
};

}  // namespace engine
