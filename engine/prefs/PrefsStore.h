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

struct PrefsEntry {
  std::string key;
  PrefsValue value;

  PrefsType type() const { return static_cast<PrefsType>(value.index()); }
};

class PrefsStore {
 public:
  // Opens or creates the file, creating its parent directories. A damaged file is moved aside
  // (kept) and the store starts empty; a file that cannot be opened leaves the store in memory
  // only, with every save failing.
  explicit PrefsStore(std::filesystem::path path);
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
  // of a run of failures.
  bool Save();
  bool FlushIfDirty();

  // Every entry, sorted by key.
  std::vector<PrefsEntry> Entries() const;
  const std::filesystem::path& path() const { return path_; }

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  // Why the file cannot be used: damaged content is moved aside, an unreachable file is left alone.
  struct OpenFault {
    bool damaged;
    std::string reason;
  };

  void Open();
  std::optional<OpenFault> TryOpen();
  std::optional<OpenFault> CheckSchema(bool& fresh);
  std::optional<OpenFault> PrepareStatements();
  std::optional<OpenFault> LoadValues();
  std::optional<OpenFault> QueryColumn(const char* sql, std::vector<std::string>& rows);
  OpenFault SqliteFault(int code) const;
  bool MoveDamagedFileAside(const std::string& reason);
  void Close();
  void Set(const std::string& key, PrefsValue value);
  bool Flush(bool logEveryFailure);
  std::optional<std::string> WritePending();

  std::filesystem::path path_;
  std::map<std::string, PrefsValue> values_;
  // Changes not yet in the file: a value to write, or nullopt for a deleted key. They are
  // applied after clearing the table when clearPending_ is set.
  std::map<std::string, std::optional<PrefsValue>> pending_;
  bool clearPending_ = false;
  bool lastFlushFailed_ = false;

  sqlite3* db_ = nullptr;
  Statement begin_;
  Statement commit_;
  Statement rollback_;
  Statement upsert_;
  Statement deleteOne_;
  Statement deleteAll_;
};

}  // namespace engine
