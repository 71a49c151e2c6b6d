/*
 * Exercises RegistryStore, which keeps hives, keys and typed values in a file, through its public
 * calls. Tests work on registry.db in a scratch folder of their own, opened through openStore(),
 * or reach a store through forDataRoot(), which follows JOYVALE_ROOT. Keys are often not created
 * first, since setting a value also creates the missing keys of its path. The last tests share a
 * store between threads and then between processes, where a separate writer program does the
 * writing and this process counts the result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "RegistryStore.h"
#include "ScratchDir.h"

// POSIX leaves this declaration to the program. spawnWriter passes it on so that the writers
// inherit this process's environment.
extern char** environ;

namespace jv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Allows byte lists inside the test macros: the preprocessor splits arguments at commas within
// bare braces, but not within the parentheses of a call.
std::vector<uint8_t> bytes(std::initializer_list<uint8_t> list) {
  return list;
}

class RegistryStoreTest : public ::testing::Test {
 protected:
  // Uses EXPECT because ASSERT needs a function returning void. Each call opens the same file, so
  // a test can drop one store and call again to see what was really saved.
  std::unique_ptr<RegistryStore> openStore() {
    auto store = RegistryStore::open(dir_.file("registry.db"));
    EXPECT_TRUE(store);
    return store;
  }

  // Outlives the stores, which are locals of the test bodies, so they are closed before the folder
  // is removed.
  test::ScratchDir dir_;
};

TEST_F(RegistryStoreTest, ValuesSurviveAReopen) {
  const std::string key = "Software\\Quorly\\Joyvale";
  // Two strings, "a" and "bc", each with its NUL, and one more NUL that ends the list. The zeros
  // inside this value and at both ends of the next one would be lost if data were handled as C
  // text.
  const std::vector<uint8_t> multi = {'a', 0, 'b', 'c', 0, 0};
  const std::vector<uint8_t> binary = {0, 1, 2, 0xff, 0};
  {
    // The inner scope destroys this store before the second openStore(), so the values checked
    // below must come from the file.
    auto store = openStore();
    ASSERT_EQ(store->setString(Hive::LocalMachine, key, "Install Path", "/x/JVC/"), REG_OK);
    ASSERT_EQ(store->setDword(Hive::LocalMachine, key, "Count", 0xdeadbeef), REG_OK);
    ASSERT_EQ(store->setValue(Hive::LocalMachine, key, "Multi", REG_MULTI_SZ, multi), REG_OK);
    ASSERT_EQ(store->setValue(Hive::LocalMachine, key, "Bin", REG_BINARY, binary), REG_OK);
    ASSERT_EQ(store->setValue(Hive::LocalMachine, key, "Empty", REG_BINARY, {}), REG_OK);
    ASSERT_EQ(
        store->setValue(Hive::LocalMachine, key, "Exp", REG_EXPAND_SZ, bytes({'%', 'R', '%', 0})),
        REG_OK);
    // An empty value name is valid and stands for the key's default value. The key has the same
    // path as the one above but lies in the other hive.
    ASSERT_EQ(store->setString(Hive::CurrentUser, key, "", "default"), REG_OK);
    ASSERT_EQ(store->createKey(Hive::CurrentUser, key + "\\Empty Key"), REG_OK);
  }
  auto store = openStore();
  std::string text;
  EXPECT_EQ(store->queryString(Hive::LocalMachine, key, "Install Path", text), REG_OK);
  EXPECT_EQ(text, "/x/JVC/");
  uint32_t number = 0;
  EXPECT_EQ(store->queryDword(Hive::LocalMachine, key, "Count", number), REG_OK);
  EXPECT_EQ(number, 0xdeadbeefu);
  RegValue value;
  ASSERT_EQ(store->queryValue(Hive::LocalMachine, key, "Multi", value), REG_OK);
  EXPECT_EQ(value.type, REG_MULTI_SZ);
  EXPECT_EQ(value.data, multi);
  ASSERT_EQ(store->queryValue(Hive::LocalMachine, key, "Bin", value), REG_OK);
  EXPECT_EQ(value.type, REG_BINARY);
  EXPECT_EQ(value.data, binary);
  ASSERT_EQ(store->queryValue(Hive::LocalMachine, key, "Empty", value), REG_OK);
  EXPECT_EQ(value.type, REG_BINARY);
  EXPECT_THAT(value.data, IsEmpty());
  ASSERT_EQ(store->queryValue(Hive::LocalMachine, key, "Exp", value), REG_OK);
  EXPECT_EQ(value.type, REG_EXPAND_SZ);
  // queryString accepts REG_EXPAND_SZ as well as REG_SZ and drops the closing NUL from the result.
  EXPECT_EQ(store->queryString(Hive::LocalMachine, key, "Exp", text), REG_OK);
  EXPECT_EQ(text, "%R%");  // never expanded
  EXPECT_EQ(store->queryString(Hive::CurrentUser, key, "", text), REG_OK);
  EXPECT_EQ(text, "default");
  EXPECT_EQ(store->openKey(Hive::CurrentUser, key + "\\Empty Key"), REG_OK);
}

TEST_F(RegistryStoreTest, StringsAreStoredNulTerminated) {
  auto store = openStore();
  ASSERT_EQ(store->setString(Hive::CurrentUser, "K", "s", "été"), REG_OK);
  RegValue value;
  ASSERT_EQ(store->queryValue(Hive::CurrentUser, "K", "s", value), REG_OK);
  EXPECT_EQ(value.type, REG_SZ);
  // In UTF-8 each "é" takes two bytes, so the text has 2 + 1 + 2 = 5 bytes and the stored data 6
  // with the NUL.
  EXPECT_EQ(value.data, bytes({0xc3, 0xa9, 't', 0xc3, 0xa9, 0}));
  // A string written by another tool without its NUL reads the same.
  ASSERT_EQ(store->setValue(Hive::CurrentUser, "K", "raw", REG_SZ, bytes({'a', 'b'})), REG_OK);
  std::string text;
  EXPECT_EQ(store->queryString(Hive::CurrentUser, "K", "raw", text), REG_OK);
  EXPECT_EQ(text, "ab");
}

TEST_F(RegistryStoreTest, LookupIgnoresCaseAndKeepsTheStoredCase) {
  auto store = openStore();
  bool created = false;
  ASSERT_EQ(store->createKey(Hive::LocalMachine, "Software\\Quorly\\JoyVale", &created), REG_OK);
  EXPECT_TRUE(created);
  EXPECT_EQ(store->openKey(Hive::LocalMachine, "SOFTWARE\\quorly\\JOYVALE"), REG_OK);
  // Creating a key that exists under another spelling still succeeds; only the flag, now false,
  // tells the difference. The first spelling stays, as the enumerations below show.
  ASSERT_EQ(store->createKey(Hive::LocalMachine, "software\\QUORLY\\joyvale", &created), REG_OK);
  EXPECT_FALSE(created);

  std::vector<std::string> names;
  // The empty path names the hive's root. Enumeration gives the names of direct subkeys, not their
  // paths, so "Quorly" does not appear here.
  ASSERT_EQ(store->enumSubkeys(Hive::LocalMachine, "", names), REG_OK);
  EXPECT_THAT(names, ElementsAre("Software"));
  ASSERT_EQ(store->enumSubkeys(Hive::LocalMachine, "sOFTWARE\\qUORLY", names), REG_OK);
  EXPECT_THAT(names, ElementsAre("JoyVale"));

  ASSERT_EQ(store->setString(Hive::LocalMachine, "software\\quorly\\joyvale", "Install Path", "/a"),
            REG_OK);
  // Differs from the write before it only in case, so it replaces the data of the same value: "/b"
  // is read back, and a single name remains in its first spelling.
  ASSERT_EQ(store->setString(Hive::LocalMachine, "SOFTWARE\\QUORLY\\JOYVALE", "INSTALL PATH", "/b"),
            REG_OK);
  std::string text;
  EXPECT_EQ(
      store->queryString(Hive::LocalMachine, "Software\\Quorly\\JoyVale", "install path", text),
      REG_OK);
  EXPECT_EQ(text, "/b");
  ASSERT_EQ(store->enumValues(Hive::LocalMachine, "Software\\Quorly\\JoyVale", names), REG_OK);
  EXPECT_THAT(names, ElementsAre("Install Path"));
}

TEST_F(RegistryStoreTest, EnumerationIsInCaseInsensitiveOrder) {
  auto store = openStore();
  const std::string key = "Software\\Order";
  // Added out of order, and used both as subkeys and as values so that one expectation covers both
  // enumerations. "_under" tells the foldings apart: '_' (0x5F) follows 'Z' (0x5A) but would
  // precede 'a' (0x61) if names were folded to lower case.
  for (const char* name : {"beta", "Zulu", "_under", "ALPHA2", "gamma", "Alpha", "a", "B1"}) {
    ASSERT_EQ(store->createKey(Hive::CurrentUser, key + "\\" + name), REG_OK);
    ASSERT_EQ(store->setDword(Hive::CurrentUser, key, name, 1), REG_OK);
  }
  // Upper-case folding as on Windows: '_' (0x5F) sorts after every letter.
  auto expected = ElementsAre("a", "Alpha", "ALPHA2", "B1", "beta", "gamma", "Zulu", "_under");
  std::vector<std::string> names;
  ASSERT_EQ(store->enumSubkeys(Hive::CurrentUser, key, names), REG_OK);
  EXPECT_THAT(names, expected);
  ASSERT_EQ(store->enumValues(Hive::CurrentUser, key, names), REG_OK);
  EXPECT_THAT(names, expected);
  // A key without subkeys answers REG_OK with an empty list, and the names left from the call
  // before are cleared.
  ASSERT_EQ(store->enumSubkeys(Hive::CurrentUser, key + "\\a", names), REG_OK);
  EXPECT_THAT(names, IsEmpty());
}

TEST_F(RegistryStoreTest, HivesAreSeparate) {
  auto store = openStore();
  ASSERT_EQ(store->setString(Hive::LocalMachine, "Software\\X", "v", "machine"), REG_OK);
  ASSERT_EQ(store->setString(Hive::CurrentUser, "Software\\X", "v", "user"), REG_OK);
  std::string text;
  EXPECT_EQ(store->queryString(Hive::LocalMachine, "Software\\X", "v", text), REG_OK);
  EXPECT_EQ(text, "machine");
  EXPECT_EQ(store->queryString(Hive::CurrentUser, "Software\\X", "v", text), REG_OK);
  EXPECT_EQ(text, "user");
  // Removes "Software" together with its subkey X, but in this hive only; the same path under
  // LocalMachine must still answer below.
  ASSERT_EQ(store->deleteTree(Hive::CurrentUser, "Software"), REG_OK);
  EXPECT_EQ(store->openKey(Hive::CurrentUser, "Software"), REG_NOT_FOUND);
  EXPECT_EQ(store->queryString(Hive::LocalMachine, "Software\\X", "v", text), REG_OK);
}

TEST_F(RegistryStoreTest, AnswersWin32ErrorNumbers) {
  auto store = openStore();
  RegValue value;
  // Filled beforehand to show that an enumeration that fails also empties its output.
  std::vector<std::string> names = {"stale"};
  // Written as plain numbers to pin the values callers see: 2 is ERROR_FILE_NOT_FOUND, 5
  // ERROR_ACCESS_DENIED, 87 ERROR_INVALID_PARAMETER and 1020 ERROR_KEY_HAS_CHILDREN.
  EXPECT_EQ(store->openKey(Hive::CurrentUser, "Missing"), 2);
  EXPECT_EQ(store->queryValue(Hive::CurrentUser, "Missing", "v", value), 2);
  EXPECT_EQ(store->enumSubkeys(Hive::CurrentUser, "Missing", names), 2);
  EXPECT_THAT(names, IsEmpty());
  EXPECT_EQ(store->deleteKey(Hive::CurrentUser, "Missing"), 2);
  EXPECT_EQ(store->deleteTree(Hive::CurrentUser, "Missing"), 2);

  ASSERT_EQ(store->setString(Hive::CurrentUser, "Parent\\Child", "s", "text"), REG_OK);
  // A missing value in an existing key gives the same 2 as a missing key, so the number alone does
  // not tell a caller which of them is absent.
  EXPECT_EQ(store->queryValue(Hive::CurrentUser, "Parent\\Child", "other", value), 2);
  EXPECT_EQ(store->deleteValue(Hive::CurrentUser, "Parent\\Child", "other"), 2);
  // deleteKey refuses a key that has subkeys, here Child, and it refuses the hive's root in any
  // case; deleteTree is the call for both.
  EXPECT_EQ(store->deleteKey(Hive::CurrentUser, "Parent"), 1020);
  EXPECT_EQ(store->deleteKey(Hive::CurrentUser, ""), 5);
  uint32_t number;
  // The value exists but has the wrong type, which gives 87 and not the 2 of a missing value.
  // Reading a number as a string below is refused likewise.
  EXPECT_EQ(store->queryDword(Hive::CurrentUser, "Parent\\Child", "s", number), 87);
  ASSERT_EQ(store->setDword(Hive::CurrentUser, "Parent\\Child", "n", 5), REG_OK);
  std::string text;
  EXPECT_EQ(store->queryString(Hive::CurrentUser, "Parent\\Child", "n", text), 87);

  // In turn: a leading separator, an empty part in the middle, a separator alone, a name of 256
  // bytes and a NUL inside the name. The explicit length 6 keeps that NUL, at which the string
  // would otherwise end.
  for (const std::string& bad : {std::string("\\Lead"), std::string("a\\\\b"), std::string("\\"),
                                 std::string(256, 'k'), std::string("nul\0in", 6)}) {
    EXPECT_EQ(store->createKey(Hive::CurrentUser, bad), 87) << bad;
    EXPECT_EQ(store->openKey(Hive::CurrentUser, bad), 87) << bad;
  }
  EXPECT_EQ(store->setString(Hive::CurrentUser, "K", std::string("a\0b", 3), "x"), 87);
  // 255 bytes is the longest key name accepted; the 256 in the list above is one too many.
  EXPECT_EQ(store->createKey(Hive::CurrentUser, std::string(255, 'k')), REG_OK);
  // One final separator is allowed, as RegCreateKeyEx allows it.
  EXPECT_EQ(store->openKey(Hive::CurrentUser, "Parent\\Child\\"), REG_OK);
}

TEST_F(RegistryStoreTest, DeletesKeysValuesAndTrees) {
  auto store = openStore();
  ASSERT_EQ(store->setString(Hive::CurrentUser, "A\\B\\C", "v", "1"), REG_OK);
  ASSERT_EQ(store->setString(Hive::CurrentUser, "A\\B", "v", "2"), REG_OK);
  ASSERT_EQ(store->setString(Hive::CurrentUser, "A\\Keep", "v", "3"), REG_OK);
  ASSERT_EQ(store->setString(Hive::CurrentUser, "", "root", "4"), REG_OK);

  EXPECT_EQ(store->deleteValue(Hive::CurrentUser, "a\\b", "V"), REG_OK);
  std::vector<std::string> names;
  ASSERT_EQ(store->enumValues(Hive::CurrentUser, "A\\B", names), REG_OK);
  EXPECT_THAT(names, IsEmpty());

  // C still holds its value "v". Only subkeys stop deleteKey; values go with the key.
  EXPECT_EQ(store->deleteKey(Hive::CurrentUser, "A\\B\\C"), REG_OK);
  EXPECT_EQ(store->openKey(Hive::CurrentUser, "A\\B\\C"), REG_NOT_FOUND);
  // Brings C back as a step on the way to D, so deleteTree has two levels to remove below B.
  ASSERT_EQ(store->setString(Hive::CurrentUser, "A\\B\\C\\D", "v", "5"), REG_OK);
  EXPECT_EQ(store->deleteTree(Hive::CurrentUser, "A\\B"), REG_OK);
  EXPECT_EQ(store->openKey(Hive::CurrentUser, "A\\B"), REG_NOT_FOUND);
  ASSERT_EQ(store->enumSubkeys(Hive::CurrentUser, "A", names), REG_OK);
  EXPECT_THAT(names, ElementsAre("Keep"));
  // A recreated key does not find the old values of a deleted one.
  ASSERT_EQ(store->createKey(Hive::CurrentUser, "A\\B\\C\\D"), REG_OK);
  ASSERT_EQ(store->enumValues(Hive::CurrentUser, "A\\B\\C\\D", names), REG_OK);
  EXPECT_THAT(names, IsEmpty());

  // From a hive root, deleteTree empties the hive but the root stays.
  EXPECT_EQ(store->deleteTree(Hive::CurrentUser, ""), REG_OK);
  ASSERT_EQ(store->enumSubkeys(Hive::CurrentUser, "", names), REG_OK);
  EXPECT_THAT(names, IsEmpty());
  ASSERT_EQ(store->enumValues(Hive::CurrentUser, "", names), REG_OK);
  EXPECT_THAT(names, IsEmpty());
  // The emptied root takes new keys at once, without reopening the store.
  EXPECT_EQ(store->setString(Hive::CurrentUser, "After", "v", "6"), REG_OK);
}

TEST_F(RegistryStoreTest, RefusesAFileThatIsNoStore) {
  // 8192 bytes of plain text: the file exists and can be read, but open must answer null for it
  // and not start a new store in its place.
  test::writeText(dir_.file("registry.db"), std::string(8192, 'x'));
  EXPECT_FALSE(RegistryStore::open(dir_.file("registry.db")));
  // open does not make missing parent folders, whereas forDataRoot() makes the data root, as the
  // next test shows.
  EXPECT_FALSE(RegistryStore::open(dir_.file("no/such/folder/registry.db")));
}

TEST_F(RegistryStoreTest, ForDataRootFollowsJoyvaleRoot) {
  test::ScratchDir other;
  {
    test::ScopedEnv root("JOYVALE_ROOT", dir_.file("root"));  // created on first use
    RegistryStore& store = RegistryStore::forDataRoot();
    // While the root stays the same, repeated calls give the same store object.
    EXPECT_EQ(&store, &RegistryStore::forDataRoot());
    ASSERT_EQ(store.setString(Hive::LocalMachine, "K", "v", "first"), REG_OK);
    EXPECT_TRUE(std::filesystem::exists(dir_.file("root/registry.db")));
  }
  {
    // The variable is looked at again on later calls, so a changed root leads to another store
    // within the same process, and the value written under the first root is not found.
    test::ScopedEnv root("JOYVALE_ROOT", other.path().string());
    std::string text;
    EXPECT_EQ(RegistryStore::forDataRoot().queryString(Hive::LocalMachine, "K", "v", text),
              REG_NOT_FOUND);
  }
  {
    // Back at the first root, the value is still there after the other store was used.
    test::ScopedEnv root("JOYVALE_ROOT", dir_.file("root"));
    std::string text;
    EXPECT_EQ(RegistryStore::forDataRoot().queryString(Hive::LocalMachine, "K", "v", text), REG_OK);
    EXPECT_EQ(text, "first");
  }
  {
    // A root that cannot be made: every call answers the store's failure, none crashes.
    test::writeText(dir_.file("plain"), "a file");
    // "plain" is a regular file, so no folder can be made below it. forDataRoot() still returns a
    // reference, and the failure shows only in the results of its calls.
    test::ScopedEnv root("JOYVALE_ROOT", dir_.file("plain/root"));
    std::string text;
    EXPECT_EQ(RegistryStore::forDataRoot().queryString(Hive::LocalMachine, "K", "v", text),
              REG_STORE_FAILED);
    EXPECT_EQ(RegistryStore::forDataRoot().setString(Hive::LocalMachine, "K", "v", "x"),
              REG_STORE_FAILED);
  }
}

TEST_F(RegistryStoreTest, OneStoreServesSeveralThreads) {
  auto store = openStore();
  constexpr int kThreads = 4;
  constexpr int kCount = 100;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the threads run. The store can be
    // captured by reference, since the threads are joined before it is destroyed.
    threads.emplace_back([&store, t] {
      for (int i = 0; i < kCount; ++i) {
        std::string name = "t" + std::to_string(t) + "-" + std::to_string(i);
        EXPECT_EQ(store->setDword(Hive::CurrentUser, "Threads", name, i), REG_OK);
        std::vector<std::string> names;
        // Reads run between the writes of other threads. How many names they find depends on
        // timing, so only the result code is checked.
        EXPECT_EQ(store->enumValues(Hive::CurrentUser, "Threads", names), REG_OK);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<std::string> names;
  ASSERT_EQ(store->enumValues(Hive::CurrentUser, "Threads", names), REG_OK);
  // The names differ in thread and index, so 4 * 100 = 400 values must be left if no write was
  // lost.
  EXPECT_EQ(names.size(), static_cast<size_t>(kThreads * kCount));
}

// Starts a writer without waiting for it; the caller has to reap the returned pid. argv only
// points into the strings of args, which outlive the call, and must end with a null pointer.
// argv[0] is used as a path, without a search through PATH.
pid_t spawnWriter(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
  return pid;
}

TEST_F(RegistryStoreTest, ConcurrentWritersFromSeveralProcessesLoseNothing) {
  const std::string writer = std::string(JV_TEST_BIN_DIR) + "/jvplatform_registry_writer";
  const std::string file = dir_.file("registry.db");  // created by the writers themselves
  const std::string go = dir_.file("go");
  constexpr int kWriters = 4;
  constexpr int kCount = 300;
  std::vector<pid_t> pids;
  for (int i = 0; i < kWriters; ++i) {
    pids.push_back(
        spawnWriter({writer, file, go, "w" + std::to_string(i), std::to_string(kCount)}));
  }
  // Written only after all the writers are started. They wait for this file before opening the
  // store, so they also compete to create the database.
  test::writeText(go, "");
  for (pid_t pid : pids) {
    int status = 0;
    // Reaps each writer and requires a normal exit with 0. A writer exits 1 at its first failed
    // call, so a write refused because another process was busy fails the test even if the final
    // counts were right.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
  }

  auto store = openStore();
  std::vector<std::string> names;
  ASSERT_EQ(store->enumValues(Hive::CurrentUser, "Software\\Shared", names), REG_OK);
  // 4 * 300 values of their own and the one shared value "last" make 1201.
  EXPECT_EQ(names.size(), static_cast<size_t>(kWriters * kCount + 1));
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kCount; ++i) {
      uint32_t number = 0;
      std::string name = "w" + std::to_string(w) + "-" + std::to_string(i);
      ASSERT_EQ(store->queryDword(Hive::CurrentUser, "Software\\Shared", name, number), REG_OK)
          << name;
      // Each writer stored the index as the number, so "w2-17" must hold 17; this finds values
      // mixed up between writers, which the count cannot.
      EXPECT_EQ(number, static_cast<uint32_t>(i));
    }
  }
  ASSERT_EQ(store->enumSubkeys(Hive::CurrentUser, "Software\\Shared", names), REG_OK);
  // The writers create "Sub" + i % 7, hence Sub0 to Sub6.
  EXPECT_EQ(names.size(), 7u);  // each created once, however many writers raced for it
  std::string last;
  ASSERT_EQ(store->queryString(Hive::CurrentUser, "Software\\Shared", "last", last), REG_OK);
  // Which writer came last depends on timing, but the value must be one whole tag, w0 to w3.
  EXPECT_THAT(last, ::testing::MatchesRegex("w[0-3]"));
}

}  // namespace
}  // namespace jv
