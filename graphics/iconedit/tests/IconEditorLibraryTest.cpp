// The icon editor's resource library as built: its records byte for byte, its cursors, the
// tool faces and the children's pictures.
#include <gtest/gtest.h>

#include <QtEndian>

#include "CImage.h"
#include "EditorArt.h"
#include "EditorTestSupport.h"
#include "ResourceLibrary.h"
#include "TestRoot.h"

namespace {

QByteArray LittleEndian(std::initializer_list<int32_t> fields) {
  QByteArray bytes;
  for (int32_t field : fields) {
    char le[4];
    qToLittleEndian(field, le);
    bytes.append(le, 4);
  }
  return bytes;
}

class IconEditorLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    jv::test::InstallIconEditorLibrary(root_.root());
    library_ = jv::ResourceLibrary::load(jv::iconedit::kEditorLibrary);
    ASSERT_TRUE(library_.isLoaded()) << library_.error();
  }

  jv::test::TestRoot root_;
  jv::ResourceLibrary library_;
};

TEST_F(IconEditorLibraryTest, RecordsReadBackByteForByte) {
  EXPECT_EQ(library_.data(QStringLiteral("EDITORTOOLSINF"), "IDR_EDITORTOOLSRES"),
            LittleEndian({142, 3507, 3508, 146, 3509, 3510, 144, 3511, 3512, 147, 3513, 3514, 145,
                          3515, 3516}));
  EXPECT_EQ(library_.data(QStringLiteral("KIDICONINF"), "IDR_KIDICONRES"),
            LittleEndian({84, 1700, 48}));
}

TEST_F(IconEditorLibraryTest, ToolFacesCursorsAndBackground) {
  const std::optional<jv::iconedit::ToolsRecord> tools =
      jv::iconedit::ReadToolsRecord(library_.module());
  ASSERT_TRUE(tools);
  for (const jv::iconedit::ToolFaces& entry : *tools) {
    for (int32_t face : {entry.face, entry.pressedFace}) {
      EXPECT_EQ(CImage(unsigned(face), library_.module()).GetSize(), QSize(54, 36)) << face;
    }
    const std::optional<QByteArray> bytes =
        library_.data(QStringLiteral("CURSOR"), int(entry.tool));
    ASSERT_TRUE(bytes) << entry.tool;
    const std::optional<jv::iconedit::CursorPicture> cursor = jv::iconedit::ParseCursor(*bytes);
    ASSERT_TRUE(cursor) << entry.tool;
    EXPECT_EQ(cursor->image.size(), QSize(32, 32));
    // The hot spot lies on the tool's drawing, not on a transparent pixel far from it.
    EXPECT_TRUE(QRect(0, 0, 32, 32).contains(cursor->hotSpot));
    EXPECT_GT(qAlpha(cursor->image.pixel(cursor->hotSpot)), 0) << entry.tool;
  }
  EXPECT_EQ(jv::iconedit::LoadToolCursors(*tools, library_.module()).size(), 5u);
  EXPECT_EQ(CImage(jv::iconedit::kBackgroundPicture, library_.module()).GetSize(), QSize(458, 340));
}

// The selection screen copies a child's picture onto its tile as it is: the ground must be a
// colour of its own, not the transparent index.
TEST_F(IconEditorLibraryTest, ChildrensPicturesStandOnAColouredGround) {
  for (unsigned id = 1700; id < 1784; ++id) {
    const CImage picture(id, library_.module());
    ASSERT_EQ(picture.GetSize(), QSize(48, 48)) << id;
    const int ground = picture.Bitmap().pixelIndex(0, 0);
    EXPECT_NE(ground, 10) << id;
    EXPECT_EQ(picture.Bitmap().pixelIndex(47, 47), ground) << id;
    EXPECT_NE(picture.Bitmap().pixelIndex(24, 26), ground) << id;  // something is drawn
  }
  EXPECT_FALSE(CImage(1784, library_.module()).IsLoaded());
}

TEST(EditorArtTest, DamagedRecordsAndCursorsAreRefused) {
  EXPECT_FALSE(jv::iconedit::ParseToolsRecord(QByteArray(59, '\0')));
  const QByteArray cases[] = {
      QByteArray(),
      QByteArray(21, '\0'),
      // A cursor whose image lies past the end.
      QByteArray::fromHex("000002000100"
                          "2020000010001000"
                          "30000000"
                          "ffff0000"),
      // An icon file (type 1), not a cursor.
      QByteArray::fromHex("000001000100"
                          "2020000010001000"
                          "30000000"
                          "16000000"),
  };
  for (const QByteArray& bytes : cases) EXPECT_FALSE(jv::iconedit::ParseCursor(bytes));
}

}  // namespace
