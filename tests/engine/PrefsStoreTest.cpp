/*
 * Exercises PrefsStore, a store of int, float and string values by key in an SQLite file. The
 * usual path is that one store changes values in memory, a save, a flush or its destruction writes
 * them, and another store opened on the same path reads them back. Kills, full disks and rival
 * games are played out in child processes, whose exit status tells the parent how they ended.
 * Other tests damage or prepare the file directly, then check the store's status, its log lines
 * and the bytes left on disk.
 */
#include "engine/prefs/PrefsStore.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/ChildProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for comparisons. A file that cannot be opened reads as an
// empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is flushed and closed by the time this returns. The
// folder must already exist.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Writes an entry through the setter that matches its type, so one table can mix all three kinds.
void Set(PrefsStore& store, const PrefsEntry& entry) {
  switch (entry.type()) {
    case PrefsType::Int: store.SetInt(entry.key, std::get<int>(entry.value)); break;
    case PrefsType::Float: store.SetFloat(entry.key, std::get<float>(entry.value)); break;
    case PrefsType::String: store.SetString(entry.key, std::get<std::string>(entry.value)); break;
  }
}

// Compares by position, so the expected entries must be listed in the order of Entries(), which is
// by key in byte order. The size check returns first, so the loop does not index past the shorter
// list.
void ExpectEntries(const PrefsStore& store, const std::vector<PrefsEntry>& expected) {
  const std::vector<PrefsEntry> entries = store.Entries();
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].key, expected[i].key);
    EXPECT_EQ(entries[i].value, expected[i].value) << "key " << expected[i].key;
  }
}

// The level must match exactly, but the text only has to contain the part, so a test can check one
// phrase of a longer line.
bool HasLine(const LogCapture& log, LogLevel level, const std::string& part) {
  for (const LogLine& line : log.lines()) {
    if (line.level == level && line.text.find(part) != std::string::npos) return true;
  }
  return false;
}

// Asks for existence first, since file_size throws on a missing file.
bool HasContent(const fs::path& path) { return fs::exists(path) && fs::file_size(path) > 0; }

// Keeps unset apart from empty, and copies the value because a later setenv may invalidate the
// pointer.
std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

using testing_child::kNoMountNamespace;
using testing_child::RunInChild;
using testing_child::RunOnOwnTmpfs;

// Every file under a folder with its size and change time. A "-shm" file is listed by name only:
// readers of a running game's store mark their reads in it.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  // The directory iterator would throw on a missing folder; an empty map stands for it instead.
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Indexing creates the entry even when no state is filled in, so a folder or \"-shm\" file
    // that appears or vanishes still shows as a difference.
    std::string& state = files[entry.path().string()];
    if (entry.is_regular_file() && !entry.path().string().ends_with("-shm")) {
      state = std::to_string(entry.file_size()) + " bytes, changed at " +
              std::to_string(entry.last_write_time().time_since_epoch().count());
    }
  }
  return files;
}

class PrefsStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep tests that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("mergedrop-prefs-" + std::string(test->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    // The \"save\" folder is not created here, so a store has to make it. Tests that write the
    // file themselves create the folder first.
    path_ = dir_ / "save" / "prefs.db";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Changes the file through a connection of its own, bypassing the store. SQLite creates a
  // missing file here, but not a missing folder.
  void RunSql(const std::string& sql) const {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  // Lists the copies of damaged files that a store has set aside next to its own file. The folder
  // must exist, or the iterator throws.
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(path_.parent_path())) {
      if (entry.path().filename().string().starts_with("prefs.db.corrupt-")) found.push_back(entry.path());
    }
    return found;
  }

  Runtime runtime;  // hears the store's log lines
  fs::path dir_;
  fs::path path_;
};

TEST_F(PrefsStoreTest, ValuesSurviveReopen) {
  // NaN is not equal to itself, so it would fail the comparison in ExpectEntries. It is stored
  // apart from the table, checked with isnan, and deleted before the entries are compared.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The edges of each type: both int limits, a float below the normal range, infinity, text beyond
  // ASCII, an empty key and an empty value. The strings with a zero byte give their length (10 and
  // 3), as they would otherwise end at that byte. The SQL fragments must come back as plain text.
  std::vector<PrefsEntry> written = {
      {"bestScoreKey", std::numeric_limits<int>::max()},
      {"lowest", std::numeric_limits<int>::min()},
      {"pushStrength", 0.75f},
      {"whole", 3.0f},
      {"denormal", 1e-40f},
      {"infinite", std::numeric_limits<float>::infinity()},
      {"name", std::string("Pl\xc3\xa4yer \xe2\x9c\x93")},
      {"empty", std::string()},
      {"", 7},
      {std::string("nul\0inside", 10), std::string("a\0b", 3)},
      {"x'); DROP TABLE prefs; --", std::string("'); DELETE FROM prefs; --")},
      {"retyped", 1},
  };
  {
    PrefsStore store(path_);
    for (const PrefsEntry& entry : written) Set(store, entry);
    store.SetFloat("nan", nan);
    // The key already holds an int; setting text must replace both value and type and leave a
    // single entry.
    store.SetString("retyped", "now text");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.path(), path_);
  }
  // Has to come before the sort, while \"retyped\" is still the last element.
  written.back().value = std::string("now text");
  std::sort(written.begin(), written.end(), [](const auto& a, const auto& b) { return a.key < b.key; });

  PrefsStore reopened(path_);
  EXPECT_TRUE(std::isnan(reopened.GetFloat("nan")));
  reopened.DeleteKey("nan");
  ExpectEntries(reopened, written);
  EXPECT_EQ(reopened.Entries().front().type(), PrefsType::Int);  // the empty key
}

TEST_F(PrefsStoreTest, MissingKeysAndOtherTypesReadAsTheDefault) {
  PrefsStore store(path_);
  store.SetInt("i", 5);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "text");

  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetString("missing"), "");
  // There is no conversion between types: \"f\" holds 2.5, yet GetInt gives the caller's default
  // of -1 rather than 2.
  for (const char* key : {"missing", "f", "s"}) EXPECT_EQ(store.GetInt(key, -1), -1) << key;
  for (const char* key : {"missing", "i", "s"}) EXPECT_EQ(store.GetFloat(key, -1.5f), -1.5f) << key;
  for (const char* key : {"missing", "i", "f"}) EXPECT_EQ(store.GetString(key, "default"), "default") << key;
  EXPECT_EQ(store.GetInt("i", -1), 5);
  EXPECT_EQ(store.GetFloat("f", -1.5f), 2.5f);
  EXPECT_EQ(store.GetString("s", "default"), "text");
  EXPECT_TRUE(store.HasKey("f"));
  EXPECT_FALSE(store.HasKey("missing"));
}

TEST_F(PrefsStoreTest, DeletionsPersist) {
  {
    PrefsStore store(path_);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    ASSERT_TRUE(store.Save());
    store.DeleteKey("b");
    // Deleting a key that does not exist must not make the next save fail.
    store.DeleteKey("never-set");
    ASSERT_TRUE(store.Save());
  }
  {
    PrefsStore store(path_);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("c"), 3);
    // A reset followed by new values in the same frame keeps only the new ones.
    store.DeleteAll();
    store.SetInt("afterReset", 4);
    EXPECT_FALSE(store.HasKey("a"));
    ASSERT_TRUE(store.FlushIfDirty());
  }
  PrefsStore store(path_);
  ExpectEntries(store, {{"afterReset", 4}});
}

TEST_F(PrefsStoreTest, ChangesReachTheFileOnlyWhenFlushed) {
  PrefsStore store(path_);
  store.SetInt("score", 10);
  EXPECT_EQ(store.GetInt("score"), 10);
  // The second store has only the file to go by, so it shows what has been written and not what
  // the first one holds in memory.
  EXPECT_FALSE(PrefsStore(path_).HasKey("score"));

  EXPECT_TRUE(store.FlushIfDirty());
  EXPECT_EQ(PrefsStore(path_).GetInt("score"), 10);

  store.SetInt("score", 20);
  // The deletion waits in memory like any other change: the file still says 10, not 20 and not
  // missing, until Save. The order of the calls also counts, so \"name\", set after the deletion,
  // survives it.
  store.DeleteAll();
  store.SetString("name", "x");
  EXPECT_EQ(PrefsStore(path_).GetInt("score"), 10);
  EXPECT_TRUE(store.Save());
  ExpectEntries(PrefsStore(path_), {{"name", std::string("x")}});

  {
    PrefsStore writer(path_);
    writer.SetInt("lastFrame", 1);
  }
  EXPECT_EQ(PrefsStore(path_).GetInt("lastFrame"), 1) << "a store being destroyed writes what is pending";
}

TEST_F(PrefsStoreTest, KilledProcessKeepsEverythingSavedBeforeAndNothingAfter) {
  // The child has to die without running destructors, because a store being destroyed would write
  // the three later changes.
  const int status = RunInChild([&] {
    PrefsStore store(path_);
    for (int i = 0; i < 500; ++i) {
      store.SetInt("int" + std::to_string(i), i);
      store.SetString("text" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    }
    store.SetFloat("volume", 0.5f);
    // A failed save ends in an exit code, which the parent can tell from the expected death by
    // signal.
    if (!store.Save()) _exit(3);
    store.SetInt("int0", -1);
    store.DeleteKey("int1");
    store.SetInt("unsaved", 1);
    raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  LogCapture log;
  PrefsStore store(path_);
  // Recovering from the kill must be silent. The text after << is evaluated only if the check
  // fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  // 500 ints, 500 texts and the volume.
  EXPECT_EQ(store.Entries().size(), 1001u);
  EXPECT_EQ(store.GetInt("int0", -5), 0);
  EXPECT_EQ(store.GetInt("int1", -5), 1);
  EXPECT_EQ(store.GetInt("int499", -5), 499);
  // 27 % 26 is 1, which gives 'b'.
  EXPECT_EQ(store.GetString("text27"), std::string(100, 'b'));
  EXPECT_EQ(store.GetFloat("volume"), 0.5f);
  EXPECT_FALSE(store.HasKey("unsaved"));
}

// Kills a child at an arbitrary moment in an endless run of saves. The child sends each number
// down a pipe once its save has succeeded, so the parent knows the least that the file must hold.
TEST_F(PrefsStoreTest, KilledDuringSavesLeavesAConsistentFile) {
  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(acks[0]);
    PrefsStore store(path_);
    for (int n = 1;; ++n) {
      store.SetInt("counter", n);
      store.SetString("counterText", std::to_string(n));
      if (!store.Save()) _exit(3);
      // Sent only after Save has returned, so a number the parent has read is already in the file.
      if (write(acks[1], &n, sizeof n) != sizeof n) _exit(4);
    }
  }
  // With its own write end open, the parent would never see the end of the pipe if the child died
  // early, and the loop below would hang.
  close(acks[1]);
  int lastAck = 0;
  while (lastAck < 40 && read(acks[0], &lastAck, sizeof lastAck) == sizeof lastAck) {
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(acks[0]);
  // A child that left by itself, with 3 for a failed save or 4 for a failed write to the pipe,
  // ends the test here.
  ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;
  ASSERT_GE(lastAck, 40);

  LogCapture log;
  PrefsStore store(path_);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  const int counter = store.GetInt("counter");
  // The child may have finished further saves between the last number read and the kill, so the
  // counter can be ahead but not behind.
  EXPECT_GE(counter, lastAck);
  EXPECT_EQ(store.GetString("counterText"), std::to_string(counter)) << "one save is one transaction";
}

TEST_F(PrefsStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  // 2000 values of 200 bytes make a file of well over 40000 bytes, written when the store goes out
  // of scope.
  auto fillStore = [&] {
    PrefsStore store(path_);
    for (int i = 0; i < 2000; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'v'));
  };
  const std::vector<std::pair<std::string, std::function<void()>>> damages = {
      {"garbage bytes", [&] { WriteBytes(path_, std::string(5000, '\x5a') + "not a database"); }},
      {"overwritten pages",
       [&] {
         fillStore();
         std::string bytes = ReadBytes(path_);
         ASSERT_GT(bytes.size(), 40000u);
         // Starts at byte 8192, so the SQLite header at the front stays whole and the file still
         // looks like a database until the later pages are read.
         bytes.replace(8192, 20000, 20000, '\x7f');
         WriteBytes(path_, bytes);
       }},
  };
  fs::create_directories(path_.parent_path());
  // All on one path within a second or so: each damaged file must keep its own aside copy.
  for (size_t i = 0; i < damages.size(); ++i) {
    const auto& [name, damage] = damages[i];
    SCOPED_TRACE(name);
    fs::remove(path_);
    damage();
    // Taken before the store opens the file, to compare with the copy it sets aside.
    const std::string damagedBytes = ReadBytes(path_);

    LogCapture log;
    {
      PrefsStore store(path_);
      EXPECT_TRUE(store.Entries().empty());
      store.SetInt("fresh", 1);
      EXPECT_TRUE(store.Save());
    }
    EXPECT_TRUE(HasLine(log, LogLevel::Warning, path_.string()));
    const std::vector<fs::path> aside = AsideFiles();
    // One copy after the first round and two after the second, so the later one has not replaced
    // the earlier.
    ASSERT_EQ(aside.size(), i + 1);
    // Directory order is not fixed, so the match may be any of the copies.
    EXPECT_TRUE(std::any_of(aside.begin(), aside.end(), [&](const fs::path& p) { return ReadBytes(p) == damagedBytes; }));

    log.Clear();
    EXPECT_EQ(PrefsStore(path_).GetInt("fresh"), 1);
    // The replacement is an ordinary store: opening it again gives no warning.
    EXPECT_TRUE(log.lines().empty());
  }
}

TEST_F(PrefsStoreTest, FailedWriteIsReportedAndRetried) {
  // The file size limit applies to the whole process, so it is set in a child. Each check has its
  // own exit code, from 10 to 17, which tells the parent which step failed.
  const int status = RunInChild([&] {
    // Disk full, as a file size limit: writes past it fail with EFBIG instead of a signal.
    signal(SIGXFSZ, SIG_IGN);
    LogCapture log;
    PrefsStore store(path_);
    store.SetInt("kept", 1);
    if (!store.Save()) _exit(10);

    rlimit normal{};
    getrlimit(RLIMIT_FSIZE, &normal);
    rlimit full = normal;
    // Only the soft limit is lowered, to 256 KiB, so it can be raised again later. The 1 MiB value
    // below cannot fit under it.
    full.rlim_cur = 256 * 1024;
    setrlimit(RLIMIT_FSIZE, &full);
    const std::string big(1 << 20, 'b');
    store.SetString("big", big);
    if (store.Save()) _exit(11);
    // A failed save must not lose the value from memory.
    if (store.GetString("big") != big) _exit(12);
    if (!HasLine(log, LogLevel::Error, path_.string())) _exit(13);
    log.Clear();
    // The frame flush goes on trying without repeating the error every frame.
    if (store.FlushIfDirty() || store.FlushIfDirty()) _exit(14);
    if (HasLine(log, LogLevel::Error, "")) _exit(15);

    setrlimit(RLIMIT_FSIZE, &normal);
    // Nothing is set again after the failure: the flush has to remember by itself that the big
    // value is still unwritten, and then report the recovery as information.
    if (!store.FlushIfDirty()) _exit(16);
    if (!HasLine(log, LogLevel::Info, path_.string())) _exit(17);
  });
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

  PrefsStore store(path_);
  EXPECT_EQ(store.GetInt("kept"), 1);
  EXPECT_EQ(store.GetString("big").size(), 1u << 20);
}

TEST_F(PrefsStoreTest, UnreachableFileKeepsValuesInMemory) {
  fs::create_directories(dir_);
  // A plain file in the folder's place means that the folder cannot be created.
  WriteBytes(dir_ / "save", "a file where the folder should be");
  LogCapture log;
  PrefsStore store(path_);
  EXPECT_TRUE(HasLine(log, LogLevel::Error, path_.string()));

  store.SetInt("score", 3);
  EXPECT_EQ(store.GetInt("score"), 3);
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.FlushIfDirty());
  // The store must neither remove nor overwrite what stands in its way.
  EXPECT_EQ(ReadBytes(dir_ / "save"), "a file where the folder should be");
}

TEST_F(PrefsStoreTest, AValueTheStoreDoesNotHoldIsSkippedAndTheOthersKept) {
  {
    PrefsStore store(path_);
    store.SetInt("Coins", 500);
    store.SetString("name", "Player");
  }
  // As another tool might write them.
  const struct {
    const char* key;
    const char* value;
    const char* reason;
  } foreign[] = {
      {"picture", "x'89504e47'", "a blob"},
      {"bigCoins", "4294967296", "an integer beyond 32 bits"},
      {"debt", "-2147483649", "an integer beyond 32 bits"},
      {"volume", "1e300", "a number beyond the range of a float"},
  };
  // The values go in as SQL literals, so x'...' becomes a blob and the numbers keep their full
  // size. 4294967296 is 2^32, -2147483649 is one below the smallest int, and 1e300 is far above
  // the largest float.
  for (const auto& f : foreign) RunSql(std::string("INSERT INTO prefs VALUES ('") + f.key + "', " + f.value + ")");
  RunSql("INSERT INTO prefs VALUES (x'6b6579', 1)");

  LogCapture log;
  {
    PrefsStore store(path_);
    EXPECT_EQ(store.status(), PrefsStatus::Saving);
    ExpectEntries(store, {{"Coins", 500}, {"name", std::string("Player")}});
    for (const auto& f : foreign) {
      EXPECT_TRUE(HasLine(log, LogLevel::Warning, "\"" + std::string(f.key) + "\" is " + f.reason + " and is skipped")) << f.key;
    }
    EXPECT_TRUE(HasLine(log, LogLevel::Warning, "stored under a key that is not text"));
    // One line for each of the four foreign values and one for the blob key, and none for the two
    // good entries.
    EXPECT_EQ(log.lines().size(), std::size(foreign) + 1);
    EXPECT_TRUE(HasLine(log, LogLevel::Warning, path_.string()));
    store.SetInt("bigCoins", 7);
  }
  // Skipping a value does not make the file a damaged one, so nothing is set aside.
  EXPECT_TRUE(AsideFiles().empty());
  // The game's own value replaces the foreign one; the other foreign values stay as they were.
  PrefsStore store(path_);
  EXPECT_EQ(store.GetInt("bigCoins"), 7);
  EXPECT_EQ(store.GetInt("Coins"), 500);
  // Read directly, since the store does not show the values it skips.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE typeof(value) = 'blob'", -1, &query, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
  // Only \"picture\" has a blob as its value; the row with a blob key holds an integer and is not
  // counted.
  EXPECT_EQ(sqlite3_column_int(query, 0), 1);
  sqlite3_finalize(query);
  sqlite3_close(db);
}

TEST_F(PrefsStoreTest, AnotherProgramsOrALaterEditionsDatabaseIsLeftAsItIs) {
  // The second file does have a prefs table with a Coins row, so finding the table is not enough
  // for a store to accept a file.
  const std::pair<const char*, const char*> files[] = {
      {"another program's database", "CREATE TABLE scores (name TEXT, points INTEGER)"},
      {"a later edition's store",
       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID; INSERT INTO prefs VALUES ('Coins', 9); "
       "PRAGMA user_version = 2"},
  };
  for (const auto& [name, sql] : files) {
    SCOPED_TRACE(name);
    fs::remove_all(dir_);
    fs::create_directories(path_.parent_path());
    RunSql(sql);
    const std::string bytes = ReadBytes(path_);
    LogCapture log;
    {
      PrefsStore store(path_);
      EXPECT_EQ(store.status(), PrefsStatus::Unopened);
      EXPECT_TRUE(store.Entries().empty());
      store.SetInt("Coins", 200);
      EXPECT_FALSE(store.Save());
    }
    EXPECT_TRUE(HasLine(log, LogLevel::Error, path_.string() + ": it is not a preferences database of this game"));
    // Read after the store is gone, so its destructor must not have written the pending Coins
    // either.
    EXPECT_EQ(ReadBytes(path_), bytes);
    EXPECT_TRUE(AsideFiles().empty());
  }
}

TEST_F(PrefsStoreTest, ReadOnlyAccessReadsWithoutCreatingOrChangingAnyFile) {
  // Declared outside the cases so that the running game's store stays open after its prepare step
  // returns, while the read-only store looks at the same file.
  std::optional<PrefsStore> game;
  const struct {
    const char* name;
    std::function<void()> prepare;
    PrefsStatus status;
    std::vector<PrefsEntry> entries;
    std::string error;  // part of the one line logged, if any
  } cases[] = {
      {"no file and no folder", [] {}, PrefsStatus::ReadOnly, {}, ""},
      {"a saved store",
       [&] {
         PrefsStore store(path_);
         store.SetInt("Coins", 777);
         store.SetString("name", "Player");
       },
       PrefsStatus::ReadOnly, {{"Coins", 777}, {"name", std::string("Player")}}, ""},
      {"the store of a running game",
       [&] {
         game.emplace(path_);
         game->SetInt("Coins", 778);
         ASSERT_TRUE(game->Save());
       },
       PrefsStatus::ReadOnly, {{"Coins", 778}}, ""},
      {"a killed game's log without its index",
       [&] {
         // The kill comes after a successful save but before the store can close, so the value is
         // still in the write-ahead log.
         RunInChild([&] {
           PrefsStore store(path_);
           store.SetInt("Coins", 779);
           if (store.Save()) raise(SIGKILL);
         });
         // Without the index, SQLite would have to build a new one to read the log, and that means
         // creating a file.
         ASSERT_TRUE(fs::remove(path_.string() + "-shm"));
       },
       PrefsStatus::Unopened, {}, "prefs.db-wal, which can be read back only where the file may be written"},
      {"garbage bytes",
       [&] {
         fs::create_directories(path_.parent_path());
         WriteBytes(path_, std::string(5000, 'Z'));
       },
       PrefsStatus::Unopened, {}, "file is not a database"},
      {"another program's database",
       [&] {
         fs::create_directories(path_.parent_path());
         RunSql("CREATE TABLE scores (name TEXT, points INTEGER)");
       },
       PrefsStatus::Unopened, {}, "it is not a preferences database of this game"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    c.prepare();
    // Taken after the preparation, so what is compared at the end is the effect of the read-only
    // store alone.
    const std::map<std::string, std::string> before = Snapshot(dir_);
    LogCapture log;
    {
      PrefsStore store(path_, PrefsAccess::ReadOnly);
      EXPECT_EQ(store.status(), c.status);
      ExpectEntries(store, c.entries);
      store.SetInt("Coins", 1);
      EXPECT_FALSE(store.Save());
    }
    if (c.error.empty()) {
      EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    } else {
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
      EXPECT_NE(log.lines()[0].text.find("Cannot read preferences file " + path_.string() + ": "), std::string::npos);
      EXPECT_NE(log.lines()[0].text.find(c.error), std::string::npos) << log.lines()[0].text;
    }
    // The store has been destroyed by now, so opening, the refused save and closing are all
    // covered.
    EXPECT_EQ(Snapshot(dir_), before);
    // Closes the running game's store before the next case deletes the folder.
    game.reset();
  }
}

// The game runs in a forked process and two pipes keep the steps in order: it signals on the first
// once its save is done, then waits on the second while the parent tries the file in each kind of
// access.
TEST_F(PrefsStoreTest, AGameHoldsItsFileAgainstASecondGameButNotAgainstTheStoreCommands) {
  int ready[2];
  int finish[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(finish), 0);
  const pid_t game = fork();
  if (game == 0) {
    PrefsStore store(path_, PrefsAccess::Exclusive);
    if (store.status() != PrefsStatus::Saving) _exit(2);
    store.SetInt("bestScoreKey", 150);
    if (!store.Save()) _exit(3);
    char byte = 1;
    // The read blocks until the parent has finished its checks, so the file is held throughout
    // them.
    if (write(ready[1], &byte, 1) != 1 || read(finish[0], &byte, 1) != 1) _exit(4);
    store.SetInt("Coins", 201);
    _exit(store.Save() ? 0 : 5);
  }
  char byte = 0;
  // Waits for the game to own the file; opened any earlier, the second store might get there
  // first.
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  {
    LogCapture log;
    PrefsStore second(path_, PrefsAccess::Exclusive);
    EXPECT_EQ(second.status(), PrefsStatus::InUse);
    EXPECT_TRUE(second.Entries().empty());
    EXPECT_TRUE(HasLine(log, LogLevel::Error, "Preferences file " + path_.string() + " is in use by another game"));
    second.SetInt("bestScoreKey", 90);
    // The refused 90 must not reach the file; the read-only store below still finds 150.
    EXPECT_FALSE(second.Save());
  }
  EXPECT_EQ(PrefsStore(path_, PrefsAccess::ReadOnly).GetInt("bestScoreKey"), 150);
  {
    // Default access can write beside the game, unlike a second exclusive store.
    PrefsStore command(path_);
    EXPECT_EQ(command.status(), PrefsStatus::Saving);
    command.SetInt("reviveKey", 2);
    EXPECT_TRUE(command.Save());
  }
  ASSERT_EQ(write(finish[1], &byte, 1), 1);
  int status = 0;
  waitpid(game, &status, 0);
  for (int fd : {ready[0], ready[1], finish[0], finish[1]}) close(fd);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "game status " << status;

  PrefsStore next(path_, PrefsAccess::Exclusive);
  EXPECT_EQ(next.status(), PrefsStatus::Saving);
  // The game saved Coins after the command wrote reviveKey, which it had never loaded. That both
  // are here shows that a save writes the changed keys and does not replace the whole table.
  // Uppercase sorts first in byte order.
  ExpectEntries(next, {{"Coins", 201}, {"bestScoreKey", 150}, {"reviveKey", 2}});
}

TEST_F(PrefsStoreTest, AnIntactStoreThatCannotBeWrittenIsReadAndPlayedButNotSaved) {
  const struct {
    const char* name;
    bool killedGameFirst;  // the latest save still waits in the write-ahead log
    std::function<void()> makeUnwritable;
  } cases[] = {
      {"read-only media", false, [&] { ASSERT_TRUE(testing_child::RemountReadOnly(dir_)); }},
      {"a killed game's store on read-only media", true,
       [&] { ASSERT_TRUE(testing_child::RemountReadOnly(dir_)); }},
      {"a full disk", false,
       [&] {
         std::ofstream filler(dir_ / "filler", std::ios::binary);
         const std::string block(4096, 'f');
         // Writes blocks until one fails, which leaves the small file system without room for the
         // store.
         while (filler.write(block.data(), block.size()) && filler.flush()) {
         }
       }},
      {"another user's file", false,
       [] {
         // The group has to go first, because a process that has given up its user id may no
         // longer change its groups.
         ASSERT_EQ(setresgid(65534, 65534, 65534), 0);
         ASSERT_EQ(setresuid(65534, 65534, 65534), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case runs in a child with a small file system of its own over the folder, so
    // remounting, filling or changing user does not touch the parent or the next case.
    const int status = RunOnOwnTmpfs(dir_, "size=256k,mode=0755", [&] {
      {
        PrefsStore store(path_);
        store.SetInt("Coins", 777);
        store.SetString("name", "Player");
      }
      int coins = 777;
      if (c.killedGameFirst) {
        RunInChild([&] {
          PrefsStore store(path_);
          store.SetInt("Coins", 778);
          if (store.Save()) raise(SIGKILL);
        });
        // If the log were empty, the case would not test reading a save that waits there. 778 is
        // in the log while the main file may still say 777.
        ASSERT_TRUE(HasContent(path_.string() + "-wal"));
        coins = 778;
      }
      const std::string bytes = ReadBytes(path_);
      c.makeUnwritable();

      LogCapture log;
      {
        PrefsStore store(path_, PrefsAccess::Exclusive);
        // Exclusive access was asked for; the store falls back to reading instead of refusing the
        // file.
        EXPECT_EQ(store.status(), PrefsStatus::ReadOnly);
        ExpectEntries(store, {{"Coins", coins}, {"name", std::string("Player")}});
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(HasLine(log, LogLevel::Warning, "Preferences file " + path_.string() + " cannot be written ("));
        EXPECT_TRUE(HasLine(log, LogLevel::Warning, "your progress is shown and played but will not be saved"));
        // The match goes on in memory and the store says nothing more.
        store.SetInt("Coins", 900);
        EXPECT_EQ(store.GetInt("Coins"), 900);
        EXPECT_FALSE(store.FlushIfDirty());
        EXPECT_FALSE(store.Save());
      }
      // Counted again after the store is destroyed: the failed flush, the failed save and the
      // closing add no line to the first warning.
      EXPECT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(ReadBytes(path_), bytes);
    });
    // This exit code means that the system does not allow a mount namespace, so the test is
    // skipped rather than failed.
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoMountNamespace) GTEST_SKIP() << "no mount namespace here";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  }
}

TEST(PrefsStoreDefaultPath, FollowsXdgDataHome) {
  // The environment belongs to the whole process, so both variables are kept here and put back at
  // the end for the tests that follow.
  const std::optional<std::string> savedXdg = Env("XDG_DATA_HOME");
  const std::optional<std::string> savedHome = Env("HOME");
  // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all fall back to
  // .local/share under HOME.
  const struct {
    const char* xdg;
    fs::path expected;
  } cases[] = {
      {"/data/user", "/data/user/mergedrop/prefs.db"},
      {nullptr, "/home/player/.local/share/mergedrop/prefs.db"},
      {"", "/home/player/.local/share/mergedrop/prefs.db"},
      {"relative/data", "/home/player/.local/share/mergedrop/prefs.db"},
  };
  setenv("HOME", "/home/player", 1);
  for (const auto& c : cases) {
    if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1);
    else unsetenv("XDG_DATA_HOME");
    // The path is asked for anew in each round, so it has to follow the environment as it is at
    // the time of the call.
    EXPECT_EQ(PrefsStore::DefaultPath(), c.expected) << (c.xdg ? c.xdg : "unset");
  }
  // A variable that was unset is removed again, not left behind as an empty one.
  auto restore = [](const char* name, const std::optional<std::string>& value) {
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  };
  restore("XDG_DATA_HOME", savedXdg);
  restore("HOME", savedHome);
}

}  // namespace
}  // namespace engine
