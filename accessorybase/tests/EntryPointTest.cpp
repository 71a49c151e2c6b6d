// The entry points of an accessory library, over test plug-ins loaded as the desk loads them.
#include "AccessoryEntryPoints.h"
#include "AccessoryTestSupport.h"
#include "ModuleLoader.h"

namespace jv::test {
namespace {

const std::filesystem::path kPlugins = JV_TEST_BIN_DIR;

// Gives -1 when the library lacks the counter, a value no count can have, so the comparison fails
// instead of calling a null pointer.
int Counter(const Module& library, const char* name) {
  const auto counter = library.function<int (*)()>(name);
  return counter ? counter() : -1;
}

class EntryPointTest : public AccessoryRootTest {
 protected:
  // Calls the library's LoadDA without a desk window. No pictures are written for these tests, so
  // a true result does not depend on finding one.
  bool CallLoadDA(const Module& library) {
    DA_DESKINFO info;
    info.deskNumber = 1;
    info.pictureBase = 11000;
    info.soundBase = 11000;
    info.scale = 1;
    const auto loadDA = library.function<LoadDAFunction>(kLoadDAName);
    EXPECT_NE(loadDA, nullptr);
    return loadDA &&
           loadDA(nullptr, &info, "Alpha_Beta", 30, 1, QPoint(5, 6), 1, "", "decor11", "jvtestacc");
  }
};

TEST_F(EntryPointTest, LoadDAMakesTheObjectThatCreatedDAHandsOver) {
  const Module library = Module::load("jvtestacc3.dll", kPlugins);
  ASSERT_TRUE(library.isLoaded()) << library.error();
  const auto createdDA = library.function<CreatedDAFunction>(kCreatedDAName);
  const auto doAction = library.function<DoActionFunction>(kDoActionName);
  ASSERT_NE(createdDA, nullptr);
  ASSERT_NE(doAction, nullptr);
  EXPECT_EQ(createdDA(), nullptr) << "nothing before the first LoadDA";
  doAction();  // harmless without an object

  ASSERT_TRUE(CallLoadDA(library));
  // The caller owns what createdDA returns, hence the unique_ptr; the library keeps using the
  // object for doAction but does not delete it.
  std::unique_ptr<CAccessory> first(createdDA());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetAccessoryId(), 3);
  QString name;
  first->GetKidName(name);
  EXPECT_EQ(name, QStringLiteral("Alpha_Beta"));
  EXPECT_EQ(first->GetDLLHandle(), QStringLiteral("jvtestacc"));
  doAction();
  // One, not two: the doAction call made before any object existed ran no action.
  EXPECT_EQ(Counter(library, "TestAccessoryActions"), 1);

  ASSERT_TRUE(CallLoadDA(library));
  std::unique_ptr<CAccessory> second(createdDA());
  EXPECT_NE(second.get(), first.get()) << "each LoadDA makes an object of its own";
  // The objects must go before the counter is read, and while the library is loaded, because their
  // destructor's code lives in it.
  first.reset();
  second.reset();
  EXPECT_EQ(Counter(library, "TestAccessoriesDeleted"), 2) << "deleted through the base";
}

TEST_F(EntryPointTest, ALoadThatThrowsGivesFalseAndStillHandsOverTheObject) {
  const Module library = Module::load("jvtestaccthrows.dll", kPlugins);
  ASSERT_TRUE(library.isLoaded()) << library.error();
  EXPECT_FALSE(CallLoadDA(library));
  // The count shows that the override was entered and threw, so false is not the result of a call
  // that never reached it.
  EXPECT_EQ(Counter(library, "TestAccessoryLoads"), 1);
  std::unique_ptr<CAccessory> made(library.function<CreatedDAFunction>(kCreatedDAName)());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetAccessoryId(), 3);
  made.reset();
  EXPECT_EQ(Counter(library, "TestAccessoriesDeleted"), 1);
}

TEST_F(EntryPointTest, FaultyLibrariesShowWhatTheyLack) {
  const Module noCreated = Module::load("jvtestaccnocreated.dll", kPlugins);
  ASSERT_TRUE(noCreated.isLoaded()) << noCreated.error();
  EXPECT_NE(noCreated.symbol(kLoadDAName), nullptr);
  EXPECT_EQ(noCreated.symbol(kCreatedDAName), nullptr);

  const Module createsNull = Module::load("jvtestaccnull.dll", kPlugins);
  ASSERT_TRUE(createsNull.isLoaded()) << createsNull.error();
  // True from LoadDA is no promise of an object: this variant loads normally and still returns
  // null below, so a caller must check both.
  EXPECT_TRUE(CallLoadDA(createsNull));
  EXPECT_EQ(createsNull.function<CreatedDAFunction>(kCreatedDAName)(), nullptr);
}

}  // namespace
}  // namespace jv::test
