// Loading plug-ins from their registry records: a real library copied into the install
// folder, its initialisation, enabling and disabling (which move its rules and persist), the
// records that are refused, and unloading.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "ActiveMIQRules.h"
#include "DefaultPlugin.h"
#include "GeneratorRule.h"
#include "MEGRegistrationFunctions.h"
#include "InstallFolder.h"
#include "MIQPlugins.h"
#include "MIQRuleSet.h"
#include "PluginInterface.h"
#include "PluginStore.h"
#include "RegisteredPlugin.h"
#include "TempWorkFolder.h"
#include "_DocumentInfo.h"

namespace fs = std::filesystem;

namespace {

// Each test works on its own folder, rule set and plug-in registry and ends with them emptied,
// because the loader keeps plug-ins, rule sets and the Java switches in globals that the next test
// in the process would see.
class PluginLoadingTest : public testing::Test {
 protected:
  PluginLoadingTest() {
    // Records in these tests name regplug.dll, while the file copied here is libregplug.so: the
    // loader has to map the one name to the other. The members are initialised before this body
    // runs, so install_ already exists, and a failed copy throws before any test code starts.
    fs::copy_file(UPQMEGL_REGISTRY_PLUGIN, install_ / "libregplug.so");
    createRuleSet();
  }
  ~PluginLoadingTest() override {
    // Plug-ins go before the rule set, the reverse of the set-up, since their rules sit in it.
    unloadPlugins();
    destroyRuleSet();
    miqJavaPluginsAllowed = 0;
    handleCreateJavaPluginInterface = nullptr;
    handleCreatePluginUserInterface = nullptr;
  }

  // Writes one record the way the loader reads it. The name also serves as DescriptiveName, and
  // type 2 stores the library text as JavaClass while other types store it as DLLName. Type 0
  // stands for a record without a type value, so nothing is written for it.
  void writeRecord(const char* name, long type, const char* library, const char* initData = "",
                   long enabled = 1) {
    store_.createKey(name);
    store_.setString(name, "DescriptiveName", name);
    if (type != 0) store_.setLong(name, "type", type);
    store_.setString(name, type == 2 ? "JavaClass" : "DLLName", library);
    store_.setString(name, "InitData", initData);
    store_.setLong(name, "Enabled", enabled);
  }

  // What the plug-in library noted so far; "(unloaded)" when it is not loaded.
  std::string events() const {
    std::string path = (install_ / "libregplug.so").string();
    // RTLD_NOLOAD gives a handle only if the library is already in memory, so asking never loads
    // it. A successful call still adds a reference, which the dlclose below must give back or the
    // library would never count as unloaded.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return "(unloaded)";
    auto read = reinterpret_cast<const char* (*)()>(dlsym(handle, "RegPlug_Events"));
    // The text is copied before dlclose, because the pointer comes from the library, which may go
    // away with that handle.
    std::string text = read();
    dlclose(handle);
    return text;
  }

  // The generators of the rule set that would answer a request to host x.
  static GeneratorRequestList generators(MIQRuleSet* set) {
    _DocumentInfo facts;
    facts.setRequest("GET http://x/page HTTP/1.0\r\n\r\n");
    GeneratorRequestList chosen;
    set->getGenerators(facts, chosen);
    return chosen;
  }

  // The pointers are borrowed from MIQPlugins, in the order of that container, and dangle once
  // unloadPlugins has run.
  static std::vector<RegisteredPlugin*> loaded() {
    std::vector<RegisteredPlugin*> plugins;
    for (const auto& [id, plugin] : MIQPlugins) plugins.push_back(plugin.get());
    return plugins;
  }

  // Declaration order matters: install_ is made from folder_.path(), so folder_ has to come first,
  // and it is then also destroyed last.
  TempWorkFolder folder_;
  fs::path install_ = MakeInstallFolder(folder_.path());
  SysDB store_ = PluginStore();
};

TEST_F(PluginLoadingTest, LoadsEnablesDisablesAndUnloads) {
  writeRecord("RegPlug", 1, "regplug.dll", "hello");
  ASSERT_EQ(loadPlugins(), 0u);
  ASSERT_EQ(loaded().size(), 1u);
  RegisteredPlugin* plugin = loaded().front();
  std::string id = std::to_string(plugin->getId());
  EXPECT_NE(plugin->getId(), 0u);
  EXPECT_STREQ(plugin->name(), "RegPlug");
  EXPECT_TRUE(plugin->isEnabled());
  // The init entry receives the plug-in's id and the InitData text; the enable entry follows at
  // once because the record has Enabled 1.
  EXPECT_EQ(events(), "RegPlug.init(" + id + ",hello);RegPlug.enable;");

  // The rule id and the option value 5 are taken before disabling, so that the checks after
  // enable() can show the same rule coming back with its options, not a fresh one.
  GeneratorRequestList answering = generators(FullMIQRules);
  ASSERT_EQ(answering.size(), 1u);
  unsigned long ruleId = answering.front()->ruleId();
  ASSERT_EQ(plugin->setRuleOptions(ruleId, 5), 0u);

  EXPECT_EQ(plugin->disable(), 0u);
  EXPECT_FALSE(plugin->isEnabled());
  EXPECT_TRUE(generators(FullMIQRules).empty());
  // Disabling is written back to the record, so it would hold for a later load too.
  EXPECT_EQ(store_.getLong("RegPlug", "Enabled"), 0);

  EXPECT_EQ(plugin->enable(), 0u);
  EXPECT_EQ(store_.getLong("RegPlug", "Enabled"), 1);
  answering = generators(FullMIQRules);
  ASSERT_EQ(answering.size(), 1u);
  EXPECT_EQ(answering.front()->ruleId(), ruleId);
  EXPECT_EQ(plugin->queryRuleOptions(ruleId), 5u);
  EXPECT_EQ(events(),
            "RegPlug.init(" + id + ",hello);RegPlug.enable;RegPlug.disable;RegPlug.enable;");

  // Terminating takes the rules out but leaves the library loaded: the next events() call can
  // still read its log. It is unloadPlugins() that lets the library go, and it must still return 0
  // for a plug-in that was terminated before.
  EXPECT_EQ(plugin->terminate(), 0u);
  EXPECT_TRUE(generators(FullMIQRules).empty());
  EXPECT_NE(events().find("RegPlug.terminate(hello);"), std::string::npos);

  EXPECT_EQ(unloadPlugins(), 0u);
  EXPECT_TRUE(loaded().empty());
  EXPECT_EQ(events(), "(unloaded)");
}

// A dispatch that found a plug-in keeps it (and its library) alive while the plug-in is
// unloaded on another thread; the last share lets go of both.
TEST_F(PluginLoadingTest, PluginUnloadedWhileADispatchHoldsItLivesUntilLetGo) {
  writeRecord("RegPlug", 1, "regplug.dll");
  loadPlugins();
  ASSERT_EQ(loaded().size(), 1u);
  unsigned long id = loaded().front()->getId();
  GeneratorRequestList answering = generators(FullMIQRules);
  ASSERT_EQ(answering.size(), 1u);
  unsigned long ruleId = answering.front()->ruleId();
  ASSERT_EQ(setMEGOptions(id, ruleId, 5), 0u);

  // The two promises fix the order: the other thread finds the plug-in, this one unloads it, then
  // the other uses it. Without them find() could run after the unload and the thread would have
  // nothing to hold.
  std::promise<void> found;
  std::promise<void> unloaded;
  std::thread dispatch([&] {
    std::shared_ptr<MEGPlugin> held = MEGPlugin::find(id);
    found.set_value();
    unloaded.get_future().wait();
    // The held object still answers 5, although a lookup by id gives 0 by now, as the main thread
    // checks before it sets the second promise.
    EXPECT_EQ(held->queryRuleOptions(ruleId), 5u);
    EXPECT_NE(events(), "(unloaded)");
  });
  found.get_future().wait();
  EXPECT_EQ(unloadPlugins(), 0u);
  EXPECT_TRUE(loaded().empty());
  EXPECT_EQ(queryMEGOptions(id, ruleId), 0u);
  unloaded.set_value();
  dispatch.join();
  // The share ends with the thread's function, so the library can be expected gone only after
  // join().
  EXPECT_EQ(events(), "(unloaded)");
}

// With Enabled 0 the library is loaded and initialised, but the enable entry isn't called and the
// rule stays out of the rule set. A later enable() brings the rule in and changes the stored 0 to
// 1.
TEST_F(PluginLoadingTest, DisabledRecordLoadsWithItsRulesOutUntilEnabled) {
  writeRecord("RegPlug", 1, "regplug.dll", "", 0);
  loadPlugins();
  ASSERT_EQ(loaded().size(), 1u);
  RegisteredPlugin* plugin = loaded().front();
  EXPECT_FALSE(plugin->isEnabled());
  EXPECT_EQ(events().find("enable"), std::string::npos);
  EXPECT_TRUE(generators(FullMIQRules).empty());

  EXPECT_EQ(plugin->enable(), 0u);
  EXPECT_EQ(generators(FullMIQRules).size(), 1u);
  EXPECT_EQ(store_.getLong("RegPlug", "Enabled"), 1);
}

TEST_F(PluginLoadingTest, RefusesRecordsThatCannotBeLoaded) {
  // A real copy is put in the subfolder, and the absolute path below names an existing file as
  // well, so those two refusals come from the form of the path and not from a missing library.
  fs::create_directory(install_ / "sub");
  fs::copy_file(install_ / "libregplug.so", install_ / "sub" / "libregplug.so");
  std::string absolute = (install_ / "libregplug.so").string();
  struct Case {
    const char* what;
    long type;
    std::string library;
    const char* initData;
    unsigned long result;
  };
  // The expected results tell the stages apart: 4 for the type, 5 for the library, 8 for Java, and
  // 40 or 99 when the initialisation itself goes wrong.
  const Case cases[] = {
      {"library missing", 1, "missing.dll", "", 5},
      {"path leaving the install folder", 1, "../JVC/regplug.dll", "", 5},
      {"path into a subfolder", 1, "sub/regplug.dll", "", 5},
      {"absolute path", 1, absolute, "", 5},
      {"no type", 0, "regplug.dll", "", 4},
      {"type 3", 3, "regplug.dll", "", 4},
      {"initialisation fails", 1, "regplug.dll", "fail", 99},
      {"initialisation throws", 1, "regplug.dll", "throw", 40},
      {"Java while not allowed", 2, "org.example.Filter", "", 8},
  };
  for (const Case& c : cases) {
    writeRecord("RegPlug", c.type, c.library.c_str(), c.initData);
    RegisteredPlugin plugin(FullMIQRules);
    EXPECT_EQ(plugin.initialize(store_, "RegPlug"), c.result) << c.what;
    EXPECT_FALSE(plugin.isEnabled()) << c.what;
    plugin.terminate();
    // Deleting the key keeps the cases apart. Otherwise the "no type" case, which writes no type,
    // would still find the type 1 left by the case before it.
    store_.deleteKey("RegPlug");
  }

  // Same library and type as a record that loads, under another name: the entries are looked up by
  // the plug-in's name, so here initialising gives 40 and terminating 41.
  writeRecord("Other", 1, "regplug.dll");
  RegisteredPlugin noEntry(FullMIQRules);
  EXPECT_EQ(noEntry.initialize(store_, "Other"), 40u);
  EXPECT_EQ(noEntry.terminate(), 41u);
}

// The permission alone isn't enough: with no hook to make the binding, the result is the same 8 as
// when Java is not allowed.
TEST_F(PluginLoadingTest, JavaRecordWithoutAHostHookIsRefusedEvenWhenAllowed) {
  miqJavaPluginsAllowed = 1;
  writeRecord("Applet", 2, "org.example.Filter");
  RegisteredPlugin plugin(FullMIQRules);
  EXPECT_EQ(plugin.initialize(store_, "Applet"), 8u);
}

// A Java binding as a host would make one.
class HostJavaInterface : public PluginInterface {
 public:
  using PluginInterface::PluginInterface;
  unsigned long initialize(unsigned long, const char* data) override {
    keepInitData(data);
    return 0;
  }
  unsigned long terminate() override { return 0; }
  std::unique_ptr<RequestModule> makeModule(MEGPlugin::Kind, const char*) override {
    return nullptr;
  }
  int isLoaded() const override { return 1; }
  // An arbitrary mark, which must reach the user interface hook unchanged.
  unsigned long userInterfaceValue() const override { return 77; }
};

// Kept at namespace scope so that the hooks, lambdas without captures, can write to it.
std::string hookCalls;

TEST_F(PluginLoadingTest, JavaRecordGoesThroughTheHostsHooks) {
  hookCalls.clear();
  miqJavaPluginsAllowed = 1;
  handleCreateJavaPluginInterface = [](const char* name, const char* shown, const char* javaClass) {
    hookCalls += std::string("bind ") + name + " " + shown + " " + javaClass + ";";
    // The cast gives the lambda the return type PluginInterface* instead of the derived class. The
    // object is handed over: nothing in the test deletes it.
    return static_cast<PluginInterface*>(new HostJavaInterface(name, shown));
  };
  handleCreatePluginUserInterface = [](unsigned long, unsigned long value, const char* ui) {
    hookCalls += "ui " + std::to_string(value) + " " + ui + ";";
  };
  writeRecord("Applet", 2, "org.example.Filter");
  store_.setString("Applet", "JavaUIClass", "org.example.FilterUI");
  RegisteredPlugin plugin(FullMIQRules);
  EXPECT_EQ(plugin.initialize(store_, "Applet"), 0u);
  // The binding is made before the user interface. "Applet" appears twice because writeRecord uses
  // the name as the descriptive name too, and 77 is what the new binding returned from
  // userInterfaceValue().
  EXPECT_EQ(hookCalls, "bind Applet Applet org.example.Filter;ui 77 org.example.FilterUI;");
  EXPECT_STREQ(plugin.UIClass(), "org.example.FilterUI");
  EXPECT_TRUE(plugin.isEnabled());
}

// Ignoring case, the order is Missing, partial, RegPlug. The first fails on its library and is
// dropped, and the remaining two both load from the one library file, each adding a generator.
TEST_F(PluginLoadingTest, FailingPluginIsDroppedAndTheOthersLoadInCaseInsensitiveOrder) {
  writeRecord("RegPlug", 1, "regplug.dll");
  writeRecord("Missing", 1, "missing.dll");
  writeRecord("partial", 1, "regplug.dll");
  loadPlugins();
  std::vector<RegisteredPlugin*> plugins = loaded();
  ASSERT_EQ(plugins.size(), 2u);
  // Ids follow the loading order: "partial" before "RegPlug", though 'R' < 'p' in bytes.
  EXPECT_STREQ(plugins[0]->name(), "partial");
  EXPECT_STREQ(plugins[1]->name(), "RegPlug");
  // "partial" has no enable entry: it is enabled all the same, and says so with 42.
  EXPECT_TRUE(plugins[0]->isEnabled());
  EXPECT_EQ(generators(FullMIQRules).size(), 2u);
  EXPECT_EQ(plugins[0]->disable(), 0u);
  EXPECT_EQ(plugins[0]->enable(), 42u);
  EXPECT_TRUE(plugins[0]->isEnabled());
}

TEST_F(PluginLoadingTest, ExceptionInTheEnableEntryGives42AndStillEnables) {
  // The record starts disabled so that loading doesn't call the enable entry; the call below is
  // then the first to run it, and its result can be checked.
  writeRecord("RegPlug", 1, "regplug.dll", "badEnable", 0);
  loadPlugin(store_, "RegPlug");
  ASSERT_EQ(loaded().size(), 1u);
  RegisteredPlugin* plugin = loaded().front();
  EXPECT_EQ(plugin->enable(), 42u);
  EXPECT_TRUE(plugin->isEnabled());
  EXPECT_EQ(generators(FullMIQRules).size(), 1u);
}

// Without a record, the name and library come as arguments, the init entry gets the text
// "Default", and no key is created in the registry. A missing library gives the same 5 as with a
// record.
TEST_F(PluginLoadingTest, DefaultPluginBindsTheNamedLibraryWithoutARecord) {
  DefaultPlugin builtIn(BaseMIQRules);
  EXPECT_EQ(builtIn.initialize("RegPlug", "regplug.dll"), 0u);
  EXPECT_TRUE(builtIn.isEnabled());
  EXPECT_STREQ(builtIn.descriptiveName(), "MIQ Base PLugin");
  std::string id = std::to_string(builtIn.getId());
  EXPECT_EQ(events(), "RegPlug.init(" + id + ",Default);RegPlug.enable;");
  EXPECT_FALSE(store_.keyExists("RegPlug"));

  DefaultPlugin missing(BaseMIQRules);
  EXPECT_EQ(missing.initialize("RegPlug", "missing.dll"), 5u);
}

}  // namespace
