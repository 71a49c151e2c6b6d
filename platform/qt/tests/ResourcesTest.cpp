// Resources by module, type and id: a resource-only library loaded by its logical name, the
// program's own resources, and the lookup chain across them.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QResource>

#include "ResourceLibrary.h"
#include "Resources.h"

namespace jv {
namespace {

const std::filesystem::path kTestLibraries = JV_TEST_BIN_DIR;

// Reads the file a resource is expected to match, so the tests don't repeat its bytes. A file that
// can't be opened gives an empty array, which still differs from the std::nullopt of a missing
// resource.
QByteArray sourceFile(const char* name) {
  QFile file(QStringLiteral(JV_SOURCE_DIR "/platform/qt/tests/resources/") + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ResourceLibraryTest, ALibraryLoadedByLogicalNameServesItsResources) {
  ResourceLibrary library = ResourceLibrary::load("jvtestres.dll", kTestLibraries);
  ASSERT_TRUE(library.isLoaded()) << library.error();
  EXPECT_EQ(library.module(), "jvtestres");
  // The module name, which is the logical name without its extension, is the first part of the
  // resource path; type and id follow.
  EXPECT_EQ(library.find("PCX", 11000), ":/jvtestres/PCX/11000");
  EXPECT_EQ(library.data("PCX", 11000), sourceFile("library-desk.txt"));
  EXPECT_EQ(library.data("WAVE", 11001), sourceFile("library-click.txt"));
  // The record is large enough for the resource compiler to compress it.
  ASSERT_NE(QResource(library.find("DESKINF", "IDR_DESKRES")).compressionAlgorithm(),
            QResource::NoCompression);
  // With compression asserted just above, equal bytes here show that data() hands back the
  // unpacked contents.
  EXPECT_EQ(library.data("DESKINF", "IDR_DESKRES"), sourceFile("deskinf.txt"));
  EXPECT_EQ(library.find("PCX", 11001), QString());
  EXPECT_EQ(library.data("PCX", 11001), std::nullopt);
  EXPECT_EQ(library.data("WAVE", 11000), std::nullopt) << "the type is part of the name";
}

TEST(ResourceLibraryTest, TheLogicalNameMatchesTheFileIgnoringCase) {
  ResourceLibrary library = ResourceLibrary::load("JvTestRes.DLL", kTestLibraries);
  ASSERT_TRUE(library.isLoaded()) << library.error();
  // The module comes out in lower case whatever the caller wrote, which matters because Qt's
  // resource paths are case-sensitive.
  EXPECT_EQ(library.module(), "jvtestres");
  EXPECT_EQ(library.data("PCX", 11000), sourceFile("library-desk.txt"));
}

TEST(ResourceLibraryTest, ItsResourcesGoWhenItIsUnloaded) {
  {
    ResourceLibrary library = ResourceLibrary::load("jvtestres.dll", kTestLibraries);
    ASSERT_TRUE(library.isLoaded()) << library.error();
    // Shows that the resource was there, so that its absence after the closing brace, where the
    // library object is destroyed, means something.
    ASSERT_FALSE(Resources::findIn("jvtestres", "PCX", 11000).isEmpty());
  }
  EXPECT_TRUE(Resources::findIn("jvtestres", "PCX", 11000).isEmpty());
}

TEST(ResourceLibraryTest, FailsForAMissingLibraryOrOneWithoutItsModule) {
  // A failed load throws nothing: it returns an object that carries the error and answers lookups
  // with nothing.
  ResourceLibrary missing = ResourceLibrary::load("decor99.dll", kTestLibraries);
  EXPECT_FALSE(missing.isLoaded());
  EXPECT_NE(missing.error().find("decor99.dll"), std::string::npos) << missing.error();
  EXPECT_EQ(missing.data("PCX", 11000), std::nullopt);

  // This library is refused because its resources lie under another root than its module name. It
  // must also be unloaded again, or that root would stay in the process-wide resource tree.
  ResourceLibrary misnamed = ResourceLibrary::load("jvtestnores.dll", kTestLibraries);
  EXPECT_FALSE(misnamed.isLoaded());
  EXPECT_NE(misnamed.error().find("no resources under /jvtestnores/"), std::string::npos)
      << misnamed.error();
  EXPECT_FALSE(QFileInfo(":/elsewhere").exists()) << "the refused library stayed loaded";
}

class ResourceChainTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(library_.isLoaded()) << library_.error(); }
  // The chain is static state that outlives the fixture, so it is emptied here to keep one test's
  // order out of the next.
  void TearDown() override { Resources::setChain({}); }
  ResourceLibrary library_ = ResourceLibrary::load("jvtestres.dll", kTestLibraries);
};

TEST_F(ResourceChainTest, TheFirstModuleOfTheChainThatHoldsTheResourceAnswers) {
  struct Case {
    QStringList chain;
    QString type;
    ResourceId id;
    const char* expectedFile;  // null: no module of the chain has it
  };
  const QStringList programFirst = {"jvtestprog", "jvtestres"};
  const QStringList libraryFirst = {"jvtestres", "jvtestprog"};
  // PCX/11000 is in both modules, so the order decides. WAVE/11001 and PCX/5 are each in one
  // module and are reached past a first module that lacks them. An unknown module such as decor99
  // is passed over, and an empty chain finds nothing.
  const Case cases[] = {
      {programFirst, "PCX", 11000, "program-desk.txt"},
      {libraryFirst, "PCX", 11000, "library-desk.txt"},
      {programFirst, "WAVE", 11001, "library-click.txt"},
      {libraryFirst, "PCX", 5, "program-picture.txt"},
      {{"jvtestres"}, "PCX", 5, nullptr},
      {{"decor99", "jvtestres"}, "PCX", 11000, "library-desk.txt"},
      {{}, "PCX", 11000, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.chain.join(",") + " " + c.type + "/" + c.id.text()).toStdString());
    // Replaces the previous chain rather than adding to it: PCX/5 is found in one case and missing
    // in the next, once jvtestprog is no longer named.
    Resources::setChain(c.chain);
    if (c.expectedFile) {
      EXPECT_EQ(Resources::data(c.type, c.id), sourceFile(c.expectedFile));
    } else {
      EXPECT_EQ(Resources::data(c.type, c.id), std::nullopt);
      EXPECT_EQ(Resources::find(c.type, c.id), QString());
    }
  }
}

TEST_F(ResourceChainTest, AModuleIsAskedAloneWhateverTheChain) {
  Resources::setChain({"jvtestprog", "jvtestres"});
  // The program comes first in the chain, yet the library's own file answers; PCX/5, which the
  // program holds, is not fetched from there either.
  EXPECT_EQ(Resources::dataIn("jvtestres", "PCX", 11000), sourceFile("library-desk.txt"));
  EXPECT_EQ(Resources::dataIn("jvtestres", "PCX", 5), std::nullopt);
  // path() just composes the name: no test here loads decor11.
  EXPECT_EQ(Resources::path("decor11", "DESKINF", "IDR_DESKRES"), ":/decor11/DESKINF/IDR_DESKRES");
}

}  // namespace
}  // namespace jv
