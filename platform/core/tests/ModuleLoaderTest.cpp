/*
 * Checks that libraries and programs are found by their logical names inside the install folder
 * and nowhere else. The fixture copies one real test module under several names, inside and
 * outside that folder; the tests resolve or load names against it and look at the path, the error
 * text and the symbols. One group of tests passes the folder explicitly, another leaves it to the
 * install path in the settings store, for which JOYVALE_ROOT has to point at the scratch folder
 * first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ModuleLoader.h"
#include "RegistryStore.h"
#include "ScratchDir.h"
#include "StringTable.h"

namespace fs = std::filesystem;

namespace jv {
namespace {

class ModuleLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(install_ / "sub");
    fs::create_directories(cwd_);
    put(install_ / "JVTestMod.so");
    put(install_ / "libJVOther.so");
    // Where a careless resolver would look for names that leave the install path.
    put(dir_.path() / "Outside.so");
    put(install_ / "sub" / "Nested.so");
    put(cwd_ / "CwdOnly.so");
    // Lets the relative install path "JVC" lead to a real library once cwd_ is the current folder,
    // so that refusing it means something.
    put(cwd_ / "JVC" / "CwdOnly.so");
  }

  // Every copy is the same loadable module, so a refusal comes from the name or the folder and not
  // from a damaged file.
  static void put(const fs::path& file) {
    fs::create_directories(file.parent_path());
    fs::copy_file(JV_TEST_MODULE, file, fs::copy_options::overwrite_existing);
  }

  // Loads `name` and expects a refusal that loads nothing.
  void expectRefused(const std::string& name, const fs::path& folder) {
    // Resolving and loading are checked apart: the first must give an empty path, the second an
    // unloaded module that still carries an error text.
    EXPECT_TRUE(resolveLibrary(name, folder).empty()) << name;
    Module module = Module::load(name, folder);
    EXPECT_FALSE(module.isLoaded()) << name;
    EXPECT_FALSE(module.error().empty()) << name;
  }

  test::ScratchDir dir_;
  fs::path install_ = dir_.path() / "JVC";
  fs::path cwd_ = dir_.path() / "cwd";
};

TEST_F(ModuleLoaderTest, LoadsALibraryByItsLogicalName) {
  Module module = Module::load("JVTestMod.dll", install_);
  ASSERT_TRUE(module.isLoaded()) << module.error();
  EXPECT_EQ(module.path(), install_ / "JVTestMod.so");
  auto answer = module.function<int (*)()>("jvTestModuleAnswer");
  ASSERT_NE(answer, nullptr) << module.error();
  EXPECT_EQ(answer(), 42);

  // A missing symbol gives null and an error naming it, while the module stays usable.
  EXPECT_EQ(module.symbol("noSuchSymbol"), nullptr);
  EXPECT_NE(module.error().find("noSuchSymbol"), std::string::npos) << module.error();
}

TEST_F(ModuleLoaderTest, MapsNamesToFilesOfTheInstallPath) {
  EXPECT_EQ(resolveLibrary("JVTestMod.dll", install_), install_ / "JVTestMod.so");
  EXPECT_EQ(resolveLibrary("JVTestMod", install_), install_ / "JVTestMod.so");
  // Without a plain JVOther.so in the folder, the name is matched to the file with the "lib"
  // prefix.
  EXPECT_EQ(resolveLibrary("JVOther.dll", install_), install_ / "libJVOther.so");
  // Names compare ignoring case, as the system's file names do.
  EXPECT_EQ(resolveLibrary("JVTESTMOD.DLL", install_), install_ / "JVTestMod.so");
  EXPECT_EQ(resolveLibrary("jvother.Dll", install_), install_ / "libJVOther.so");
  EXPECT_TRUE(resolveLibrary("Missing.dll", install_).empty());
  EXPECT_FALSE(Module::load("Missing.dll", install_).isLoaded());

  Module other = Module::load("jvother.dll", install_);
  EXPECT_TRUE(other.isLoaded()) << other.error();
}

TEST_F(ModuleLoaderTest, RefusesNamesThatLeaveTheInstallPath) {
  // The last two names hold a NUL, so their lengths (14 and 19) are given: built from the bare
  // literals, the strings would end at the NUL and become "JVTestMod" and "JVTestMod.dll", which
  // are valid names. The two absolute paths are refused even though one points into the install
  // folder.
  for (const std::string& name :
       {std::string("../Outside.dll"), std::string("..\\Outside.dll"),
        std::string("sub/Nested.dll"), std::string("sub\\Nested.dll"),
        (dir_.path() / "Outside.dll").string(), (install_ / "JVTestMod.dll").string(),
        std::string(".."), std::string("."), std::string(""), std::string("JVTestMod\0.dll", 14),
        std::string("JVTestMod.dll\0/../x", 19)}) {
    expectRefused(name, install_);
  }
}

TEST_F(ModuleLoaderTest, NeverLoadsFromTheCurrentFolder) {
  // The current folder belongs to the whole process, so it is put back at the end; the checks
  // between are EXPECTs, which do not return early and skip that.
  fs::path before = fs::current_path();
  fs::current_path(cwd_);
  expectRefused("CwdOnly.dll", install_);
  expectRefused("CwdOnly.dll", "");
  expectRefused("CwdOnly.dll", ".");
  expectRefused("CwdOnly.dll", "JVC");  // a relative install path would be the current one's
  {
    test::ScopedEnv root("JOYVALE_ROOT", dir_.path().string());
    EXPECT_FALSE(Module::load("CwdOnly.dll").isLoaded());
  }
  fs::current_path(before);
}

TEST_F(ModuleLoaderTest, LoadsFromTheInstallPathByDefault) {
  test::ScopedEnv root("JOYVALE_ROOT", dir_.path().string());
  // No install path set: the test program's own folder, which holds no such library.
  EXPECT_FALSE(Module::load("JVTestMod.dll").isLoaded());
  // The same call that failed above succeeds once the store names the folder, so the path is
  // looked up at load time and not kept from the first call.
  ASSERT_EQ(RegistryStore::forDataRoot().setString(Hive::LocalMachine, "Software\\Quorly\\Joyvale",
                                                   "Install Path", install_.string()),
            REG_OK);
  Module module = Module::load("JVTestMod.dll");
  ASSERT_TRUE(module.isLoaded()) << module.error();
  // Canonical paths compare the file itself, whichever way the folder is spelled.
  EXPECT_EQ(fs::canonical(module.path()), fs::canonical(install_ / "JVTestMod.so"));
}

TEST_F(ModuleLoaderTest, GivesTheLoadersErrorText) {
  // The name resolves to an existing file, so the failure comes from loading it, and the text must
  // name the .so and not the .dll asked for.
  test::writeText((install_ / "Broken.so").string(), "not an ELF file at all");
  Module module = Module::load("Broken.dll", install_);
  EXPECT_FALSE(module.isLoaded());
  EXPECT_NE(module.error().find("Broken.so"), std::string::npos) << module.error();
}

TEST_F(ModuleLoaderTest, UnloadingEndsTheModulesStringTable) {
  Module module = Module::load("JVTestMod.dll", install_);
  ASSERT_TRUE(module.isLoaded()) << module.error();
  EXPECT_EQ(StringTable::lookupIn("JVTestMod", 7), "chargé");

  // The moved-from module is read on purpose: it must report nothing loaded, which leaves moved as
  // the one owner whose unload ends the string table.
  Module moved = std::move(module);
  EXPECT_FALSE(module.isLoaded());
  EXPECT_TRUE(moved.isLoaded());
  moved.unload();
  EXPECT_FALSE(moved.isLoaded());
  EXPECT_EQ(StringTable::lookupIn("JVTestMod", 7), std::nullopt);
  EXPECT_EQ(moved.symbol("jvTestModuleAnswer"), nullptr);
}

TEST_F(ModuleLoaderTest, ResolvesProgramsInTheInstallPath) {
  std::string program = (install_ / "jbrowser").string();
  test::writeText(program, "#!/bin/sh\n");
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
  test::writeText((install_ / "notes").string(), "not a program");
  // Without an execute bit the file exists but is no program, which the check at the end relies
  // on.
  ASSERT_EQ(::chmod((install_ / "notes").c_str(), 0644), 0);

  EXPECT_EQ(resolveProgram("jbrowser.exe", install_), install_ / "jbrowser");
  EXPECT_EQ(resolveProgram("JBROWSER.EXE", install_), install_ / "jbrowser");
  EXPECT_EQ(resolveProgram("jbrowser", install_), install_ / "jbrowser");
  EXPECT_TRUE(resolveProgram("sub.exe", install_).empty());  // a folder is no program
  EXPECT_TRUE(resolveProgram("../JVC/jbrowser.exe", install_).empty());
  EXPECT_TRUE(resolveProgram("jbrowser.exe", "JVC").empty());
  if (::geteuid() != 0) {  // root may run any file
    EXPECT_TRUE(resolveProgram("notes.exe", install_).empty());
  }
}

}  // namespace
}  // namespace jv
