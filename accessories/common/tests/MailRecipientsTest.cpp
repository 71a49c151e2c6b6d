// Who the mail lists and who may receive, from a temporary children folder: the folder list's
// order and skips, the full mark, the accessory's switch, the guest setting and oneself.
#include <gtest/gtest.h>

#include <filesystem>

#include "CRegistrySettings.h"
#include "DeskStrings.h"
#include "IniSettings.h"
#include "MailRecipients.h"
#include "SettingsFolders.h"
#include "TestRoot.h"

namespace fs = std::filesystem;

namespace jv::test {
namespace {

// Builds children as folders below a temporary root and writes their settings there, so each test
// starts without children or settings of its own.
class MailRecipientsTest : public ::testing::Test {
 protected:
  fs::path children() const { return root_.root() / "Enfants"; }
  void makeChild(const std::string& folder) { fs::create_directories(children() / folder); }
  // Makes the child's folder before writing, so a test can set a value for a child it has not
  // created yet.
  void setKid(const std::string& child, const std::string& section, const std::string& key,
              int value) {
    makeChild(child);
    WriteIniInt(section, key, value, GetKidIniPath(child, true));
  }
  void setGuestEnabled(int value) {
    CRegistrySettings settings;
    settings.WriteInt(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_IS_GUEST_ENABLED), value);
  }

  TestRoot root_;
};

// Apart from the guest, names sort without regard to case: "anna_Martin" comes before "bruno" and
// "Zoe", while plain byte order would put "Zoe" ahead of both. The two database folders, the name
// with a leading underscore and the plain file are left out.
TEST_F(MailRecipientsTest, FolderListPutsTheGuestFirstAndSkipsWhatIsNoChild) {
  // "_Tom_Lee" is what a killed conversion leaves while it builds a child: no recipient, or
  // the mail sent to it would be lost.
  for (const char* name :
       {"Zoe", "anna_Martin", "Invité", "bruno", "Anna", "Liste de base", "Database", "_Tom_Lee"}) {
    makeChild(name);
  }
  WriteFile(children() / "notes.txt", "x");
  const QStringList expected = {QString::fromUtf8("Invité"), "Anna", "anna_Martin", "bruno", "Zoe"};
  EXPECT_EQ(mail::BuildKidFolderList(), expected);
}

TEST_F(MailRecipientsTest, FolderListOfAMissingChildrenFolderIsEmpty) {
  EXPECT_TRUE(mail::BuildKidFolderList().isEmpty());
}

// One mailbox condition and whether the child is then offered. With -1 the key stays out of the
// file, which tests the default rather than a stored value.
struct RecipientCase {
  const char* what;
  int count;  // the full mark's key; -1: not written
  int state;  // the accessory's State; -1: not written
  bool offered;
};

// Pairs each condition with an accessory id, so that mail and voice mail are held to the same
// rule.
class RecipientRuleTest : public MailRecipientsTest,
                          public ::testing::WithParamInterface<std::tuple<RecipientCase, int>> {};

TEST_P(RecipientRuleTest, FullMarkAndSwitchDecide) {
  const auto& [c, id] = GetParam();
  // The two accessories keep their full mark under different keys, but the same limit applies to
  // both values.
  const std::string fullKey = id == mail::kEMailId ? "EMailMessageCount" : "VMailFull";
  const std::string section = id == mail::kEMailId ? mail::kEMailSection : mail::kVoiceMailSection;
  const std::string otherSection =
      id == mail::kEMailId ? mail::kVoiceMailSection : mail::kEMailSection;
  makeChild("Anna");
  if (c.count >= 0) setKid("Anna", GetKidIniSection(), fullKey, c.count);
  if (c.state >= 0) setKid("Anna", section, "State", c.state);
  // The other accessory's switch never counts.
  setKid("Anna", otherSection, "State", 0);
  const QStringList recipients = mail::GetMailRecipients({"Anna"}, id);
  EXPECT_EQ(recipients.contains("Anna"), c.offered) << c.what << " id " << id;
}

// The cases sit on the limit: 18 still receives and 19 does not. A missing State counts as on,
// while a stored one must be exactly 1, so 2 is refused like 0.
const RecipientCase kRecipientCases[] = {
    {"nothing written", -1, -1, true},   {"18 messages", 18, 1, true},
    {"19 messages: full", 19, 1, false}, {"25 messages: still full", 25, 1, false},
    {"switched off", 0, 0, false},       {"State 2 is not on", 0, 2, false},
};

// Six conditions times two ids make twelve tests.
INSTANTIATE_TEST_SUITE_P(Cases, RecipientRuleTest,
                         ::testing::Combine(::testing::ValuesIn(kRecipientCases),
                                            ::testing::Values(mail::kEMailId, mail::kVoiceMailId)));

TEST_F(MailRecipientsTest, GuestOnlyWhileEnabledAndTheSenderIsOffered) {
  const QString guest = QString::fromUtf8("Invité");
  for (const char* name : {"Invité", "Anna", "Zoe"}) makeChild(name);
  // The folder list is read once, before the setting changes; the guest is filtered out later, in
  // GetMailRecipients. That call is not told who is sending, so the sender stays in the list.
  const QStringList children = mail::BuildKidFolderList();
  struct Case {
    int enabled;  // -1: not written
    QStringList expected;
  };
  // The unwritten case must come first, because a value written by one case stays in the settings
  // for the next.
  const Case cases[] = {
      {-1, {guest, "Anna", "Zoe"}}, {1, {guest, "Anna", "Zoe"}}, {0, {"Anna", "Zoe"}}};
  for (const Case& c : cases) {
    if (c.enabled >= 0) setGuestEnabled(c.enabled);
    EXPECT_EQ(mail::GetMailRecipients(children, mail::kEMailId), c.expected) << c.enabled;
  }
  // A guest whose own switch is off is not offered even when enabled.
  setGuestEnabled(1);
  setKid("Invité", mail::kEMailSection, "State", 0);
  EXPECT_EQ(mail::GetMailRecipients(children, mail::kEMailId), QStringList({"Anna", "Zoe"}));
}

// A child without a stored count reads as 0. The counts step across the limit, and 20 shows that a
// mailbox past it remains full.
TEST_F(MailRecipientsTest, CountAndFullMarkFollowTheStore) {
  makeChild("Zoe");
  EXPECT_EQ(mail::GetMessageCount("Zoe"), 0);
  for (int count : {0, 18, 19, 20}) {
    mail::SetMessageCount("Zoe", count);
    EXPECT_EQ(mail::GetMessageCount("Zoe"), count);
    EXPECT_EQ(mail::IsMailboxFull("Zoe"), count >= 19) << count;
  }
}

// Names with a slash, the empty name and the two special entries "." and ".." are refused, since
// they could lead to another folder. Three dots have no special meaning in a path and pass as an
// ordinary name.
TEST(MailFolderNameTest, OnlyPlainNamesStandForFolders) {
  struct Case {
    const char* name;
    bool plain;
  } const cases[] = {{"Anna_Martin", true}, {"Invité", true},  {"", false},    {".", false},
                     {"..", false},         {"../Zoe", false}, {"a/b", false}, {"...", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(mail::IsPlainFolderName(QString::fromUtf8(c.name)), c.plain) << c.name;
  }
}

}  // namespace
}  // namespace jv::test
