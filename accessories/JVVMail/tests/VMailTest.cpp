// The voice-mail accessory offscreen over a fake sound device, the shipped theme decor11 and the
// test stand-in of the recording dialog library: its records; what Play plays; the lamp under a
// fake clock; calling and delivering; the counter's digits; the player, deleting what was
// heard, and files it must never touch; the greeting recorder.
#include <QCoreApplication>
#include <QTest>
#include <fstream>
#include <sstream>

#include "AccessoryTestSupport.h"
#include "BoxesShownBy.h"
#include "CImageButton.h"
#include "CMailGridWnd.h"
#include "CPhone.h"
#include "CSound.h"
#include "CVMailGreetingPane.h"
#include "CVMailIconForGrid.h"
#include "CVMailPlayerPane.h"
#include "CVMailSendPane.h"
#include "CVMailWnd.h"
#include "FakeSoundOutput.h"
#include "GridMessages.h"
#include "IniSettings.h"
#include "LOGFONTA.h"
#include "MailRecipients.h"
#include "MessageFiles.h"
#include "RecordingDeskWindow.h"
#include "ResourceLibrary.h"
#include "Resources.h"
#include "SettingsFolders.h"
#include "VMailStore.h"
#include "VMailStrings.h"
#include "WaveFile.h"

namespace fs = std::filesystem;

namespace jv::test {
namespace {

// The three children cover a plain name in two parts, one with a letter outside ASCII, and one
// without a last name.
const QString kAnna = QStringLiteral("Anna_Martin");
const QString kZoe = QString::fromUtf8("Zoé_Martin");
const QString kBruno = QStringLiteral("Bruno");
// What the recording stand-in saves.
const std::string kRecorded(1102, '\x90');

// Returns the samples without the wave header, because the fake device logs samples and Played
// compares them with these.
std::string Samples(unsigned id) {
  const std::optional<QByteArray> bytes = Resources::dataIn("JVVMail", "WAVE", id);
  if (!bytes) return {};
  return WaveFile::parse(std::string_view(bytes->constData(), bytes->size()))->samples;
}

class VMailTest : public AccessoryRootTest {
 protected:
  VMailTest() {
    // The theme library is linked into the test's own install folder, which has to happen before
    // ResourceLibrary::load looks for it below.
    for (const auto& entry : fs::directory_iterator(JV_INSTALL_DIR)) {
      if (entry.path().filename() == "libdecor11.so") {
        fs::create_symlink(entry.path(), install() / entry.path().filename());
      }
    }
    fs::copy_file(JV_TEST_RECORDER, install() / "JVRcdDlg.so");
    root_.set("JV_TEST_RECORDER_LOG", log_.string());
    theme_ = ResourceLibrary::load("decor11.dll");
    EXPECT_TRUE(theme_.isLoaded()) << theme_.error();
    for (const QString& child : {kAnna, kZoe, kBruno}) {
      fs::create_directories(folder(child));
    }
    CPhone::SetClock([this] { return now_; });
    CVMailWnd::SetAnswerForTests(-1);
    // A sound ends by itself after 5 ms, so tests can wait for the end of playback without slowing
    // down.
    device_.log.lengthMs = 5;
    desk_.show();
    // The lamp test checks painted areas, and a window paints only once it is exposed.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&desk_));
  }
  // The clock is static and its lambda holds this fixture, so it must be cleared before now_ goes
  // away. The telephone goes first, while the clock still works, and the preset answer is reset so
  // that it can't reach the next test.
  ~VMailTest() override {
    phone_.reset();
    CPhone::SetClock({});
    CVMailWnd::SetAnswerForTests(-1);
  }

  static fs::path folder(const QString& child) {
    return fs::path(GetChildrenFolder()) / child.toStdString();
  }
  static void SetKid(const QString& child, const char* section, const char* key, int value) {
    WriteIniInt(section, key, value, GetKidIniPath(child.toStdString(), true));
  }
  // Gives -1 for a missing value, so a test can tell "never written" from a stored 0.
  static int KidInt(const QString& child, const std::string& section, const char* key) {
    int value = -1;
    ReadIniInt(section, key, &value, -1, GetKidIniPath(child.toStdString(), true));
    return value;
  }
  // Messages from Bruno in `child`'s folder and store, newest first: MSG00001.WAV ...
  static void GiveMessages(const QString& child, int count) {
    QList<vmail::VMailRecord> records;
    for (int n = 1; n <= count; ++n) {
      vmail::VMailRecord record;
      record.sender = kBruno;
      record.firstName = kBruno;
      record.time = uint32_t(n);
      // Pads the number to five digits with zeros, so 1 gives MSG00001.WAV, a name that
      // IsMessageFileName accepts.
      record.file = QStringLiteral("MSG%1.WAV").arg(n, 5, 10, QChar(u'0'));
      WaveSound sound;
      // Each message has 200 samples, so Played reports it as "200"; the sample value n tells the
      // files apart.
      sound.samples = std::string(200, char(n));
      ASSERT_TRUE(WaveFile::write(folder(child) / record.file.toStdString(), sound));
      records.append(record);
    }
    ASSERT_TRUE(vmail::WriteVMailStore(child, records));
    // WriteVMailStore doesn't touch the count, and the lamp depends on it.
    vmail::SetVMailCount(child, count);
  }

  // Replaces the fixture's telephone and with it destroys the previous one, so a reference from an
  // earlier call is invalid afterwards.
  CPhone& LoadPhone(const QString& child, const char* theme = "decor11") {
    DA_DESKINFO info;
    info.deskNumber = 1;
    info.pictureBase = 11000;
    info.scale = 1;
    info.font = MakeLogFont("Arial", -13, FF_SWISS);
    phone_ = std::make_unique<CPhone>(&desk_);
    EXPECT_TRUE(phone_->Load(&desk_, &info, child, 70, 6, QPoint(437, 60), 1, "", theme,
                             QStringLiteral("JVVMail")));
    return *phone_;
  }
  // Goes through DoAction, the way a click on the accessory would, so the effects on the lamp are
  // included. The window belongs to the telephone's state and may be null if it didn't open.
  CVMailWnd* Open() {
    phone_->DoAction();
    return phone_->Window();
  }
  static void Pump(int ms = 60) { QTest::qWait(ms); }

  // The sounds played, by name: a resource's number, "greeting", "recording", or the size.
  std::vector<std::string> Played(const std::string& greeting = {}) {
    std::vector<std::string> names;
    for (const auto& play : device_.log.plays) {
      // The size is the fallback name; the comparisons below overwrite it when the samples are
      // known.
      std::string name = std::to_string(play.samples.size());
      for (unsigned id : {3000u, 3001u, 3002u}) {
        if (play.samples == Samples(id)) name = std::to_string(id);
      }
      if (!greeting.empty() && play.samples == greeting) name = "greeting";
      if (play.samples == kRecorded) name = "recording";
      names.push_back(name);
    }
    // Clears the log, so each call reports just the sounds since the one before.
    device_.log.plays.clear();
    return names;
  }
  // Removes the log after reading it, so the next call sees only later recordings. Without a log
  // the result is empty, which means the dialog was never run.
  std::string RecorderLog() {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(log_);
    return text.str();
  }
  static std::vector<std::string> MessageFiles(const QString& child) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder(child))) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("MSG")) names.push_back(name);
    }
    // Directory iteration has no fixed order, so the names are sorted to make them comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Ignores the read state: a missing store and an unreadable one both come back as an empty list.
  static QList<vmail::VMailRecord> Store(const QString& child) {
    QList<vmail::VMailRecord> records;
    vmail::ReadVMailStore(child, &records);
    return records;
  }

  // Declared first and so destroyed last: the windows and the telephone go while the device still
  // exists.
  FakeSoundDevice device_;
  RecordingDeskWindow desk_;
  ResourceLibrary theme_;
  std::unique_ptr<CPhone> phone_;
  // Milliseconds of the fake clock, read by the telephone through the lambda set in the
  // constructor.
  qint64 now_ = 0;
  fs::path log_ = root_.base() / "recorder.log";
};

TEST_F(VMailTest, LibraryRecordsAndTexts) {
  // The size is given because the value contains zero bytes, at which a plain literal would end.
  EXPECT_EQ(Resources::dataIn("JVVMail", "ACCINF", "IDR_ACCIDRES"), QByteArray("\x05\0\0\0", 4));
  const std::optional<QByteArray> page = Resources::dataIn("JVVMail", "ACCRES", "IDR_ACC_SETTINGS");
  ASSERT_TRUE(page);
  // The page's texts are separated by zero bytes: a title, then the label of a setting, then its
  // key. MultipleSend is the key that the sending tests set.
  const QList<QByteArray> texts = page->split('\0');
  EXPECT_EQ(QString::fromUtf8(texts[0]), QString::fromUtf8("Téléphone"));
  EXPECT_EQ(
      QString::fromUtf8(texts[1]),
      QString::fromUtf8("Autoriser l'enfant à envoyer des messages à plusieurs bureaux à la fois"));
  EXPECT_EQ(texts[2], "MultipleSend");
  EXPECT_TRUE(
      page->contains(QString::fromUtf8("Utiliser le message d'accueil par défaut").toUtf8()));
  EXPECT_TRUE(
      page->contains(QString::fromUtf8("Utiliser le message d'accueil personnalisé").toUtf8()));
  EXPECT_TRUE(page->contains("CustomGreeting"));
  EXPECT_EQ(page->right(4), QByteArray("\x84\0\x82\0", 4));
  EXPECT_EQ(vmail::VMailString(vmail::IDS_DELETE_HEARD),
            QString::fromUtf8("Veux-tu supprimer les messages écoutés ?"));
  for (unsigned id : {3000u, 3001u, 3002u}) EXPECT_FALSE(Samples(id).empty()) << id;
}

// Each row gives the flags, the called child's greeting setting and file, and what must follow.
// With both handset bits set (0x03) the handset ends up, and 0x24 plays the same as 0x04 alone. A
// child who chose an own greeting but has no file gets silence, not the standard greeting.
TEST_F(VMailTest, WhatPlayPlays) {
  WaveSound greeting;
  greeting.samples = std::string(300, '\x20');
  struct Case {
    const char* what;
    unsigned flags;
    int customGreeting;  // -1: no value
    bool greetingFile;
    std::vector<std::string> played;
    bool handsetUp;
  } const cases[] = {
      {"handset up wins", 0x03, -1, false, {}, true},
      {"handset down", 0x02, -1, false, {}, false},
      {"ring", 0x40, -1, false, {"3002"}, false},
      {"ring, handset up", 0x41, -1, false, {"3002"}, true},
      {"no greeting setting", 0x04, -1, true, {"3000"}, false},
      {"standard greeting", 0x04, 0, true, {"3000"}, false},
      {"own greeting", 0x04, 1, true, {"greeting"}, false},
      {"own greeting missing: nothing", 0x04, 1, false, {}, false},
      {"a meaningless bit", 0x24, 0, false, {"3000"}, false},
  };
  CPhone& phone = LoadPhone(kAnna);
  for (const Case& c : cases) {
    // The settings file is deleted for each row, so that -1 really means no value and not one left
    // by the row before.
    fs::remove(folder(kZoe) / "kid.ini");
    fs::remove(folder(kZoe) / "GREETING.WAV");
    if (c.customGreeting >= 0) SetKid(kZoe, "JVVmail.dll", "CustomGreeting", c.customGreeting);
    if (c.greetingFile) {
      ASSERT_TRUE(WaveFile::write(folder(kZoe) / "GREETING.WAV", greeting));
    }
    device_.log.plays.clear();
    // Lowers the handset first, since an earlier row may have left it up and the result would then
    // prove nothing.
    phone.Play(CPhone::kHandsetDown, nullptr);
    // The telephone is Anna's but the greeting has to come from Zoé, whose name is passed along.
    phone.Play(c.flags, &kZoe);
    EXPECT_EQ(Played(greeting.samples), c.played) << c.what;
    EXPECT_EQ(phone.IsHandsetUp(), c.handsetUp) << c.what;
  }
}

TEST_F(VMailTest, TheLampBlinksWhileMessagesWait) {
  vmail::SetVMailCount(kAnna, 1);
  CPhone& phone = LoadPhone(kAnna);
  const QRect lamp = phone.LampRect();
  // The lamp point of decor11 inside the telephone at (437, 60).
  EXPECT_EQ(lamp.topLeft(), QPoint(437 + 61, 60 + 74));
  ASSERT_FALSE(lamp.isEmpty());
  EXPECT_TRUE(phone.IsBlinking());
  // The lamp changes every 500 ms, starting dark: still dark at 499, lit at 500, dark at 1000.
  struct Tick {
    qint64 at;
    bool lit;
  } const ticks[] = {{499, false}, {500, true}, {1000, false}, {1500, true}, {2000, false}};
  for (const Tick& tick : ticks) {
    now_ = tick.at;
    // Throws away earlier painting, so what is taken after the timer call comes from that tick
    // alone.
    desk_.TakePainted();
    CPhone::TimerProc();
    EXPECT_EQ(phone.IsLampLit(), tick.lit) << tick.at;
    if (tick.at >= 500) {
      EXPECT_TRUE(desk_.TakePainted().contains(lamp)) << tick.at;
    }
  }
  // Leaves the lamp lit, because opening the window while it is dark couldn't show that it gets
  // put out.
  now_ = 2500;
  CPhone::TimerProc();
  ASSERT_TRUE(phone.IsLampLit());
  // Opening the window puts the lamp out and stops it.
  CVMailWnd* window = Open();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(phone.IsBlinking());
  EXPECT_FALSE(phone.IsLampLit());
  // At 3000 the lamp would be due for its next change; it has to stay dark, as the blinking has
  // stopped.
  now_ = 3000;
  CPhone::TimerProc();
  EXPECT_FALSE(phone.IsLampLit());
  // Closed with a message still waiting, the lamp blinks again; with none it stays off.
  window->close();
  Pump();
  EXPECT_TRUE(phone.IsBlinking());
  EXPECT_EQ(desk_.Messages(), (std::vector<RecordedMessage>{{WM_ACCESSORYCLOSED, 0, 0}}));
  // The closing telephone has to look at the stored count again, since it was loaded when one
  // message was waiting.
  vmail::SetVMailCount(kAnna, 0);
  Open()->close();
  Pump();
  EXPECT_FALSE(phone.IsBlinking());
  EXPECT_FALSE(phone.IsLampLit());
}

TEST_F(VMailTest, OneLampAtATimeAndNoneWithoutItsPlaceOrMessages) {
  vmail::SetVMailCount(kAnna, 2);
  // A second telephone beside the fixture's own. Loading another one moves the blinking there,
  // although the first still has two messages waiting.
  CPhone first(&desk_);
  DA_DESKINFO info;
  info.deskNumber = 1;
  info.pictureBase = 11000;
  first.Load(&desk_, &info, kAnna, 70, 6, QPoint(0, 0), 1, "", "decor11", "JVVMail");
  ASSERT_TRUE(first.IsBlinking());
  CPhone& second = LoadPhone(kAnna);
  EXPECT_TRUE(second.IsBlinking());
  EXPECT_FALSE(first.IsBlinking());
  // A theme without a desk record: a telephone without lamp.
  CPhone& bare = LoadPhone(kAnna, "");
  EXPECT_FALSE(bare.IsBlinking());
  EXPECT_TRUE(bare.LampRect().isEmpty());
  vmail::SetVMailCount(kAnna, 0);
  EXPECT_FALSE(LoadPhone(kAnna).IsBlinking());
}

// Follows a call from the ring to the stored message: the dialog records into a temporary file in
// the children folder, and the file is then copied into the recipient's folder and entered in the
// store.
TEST_F(VMailTest, CallingOneChildRingsGreetsRecordsAndDelivers) {
  root_.set("JV_TEST_RECORDER_SAVE", "1");
  LoadPhone(kAnna);
  CVMailWnd* window = Open();
  ASSERT_NE(window, nullptr);
  CVMailSendPane* pane = window->SendPane();
  // The caller is in the list too, so a child can send a message to itself.
  ASSERT_EQ(pane->RecipientNames(), (QStringList{kAnna, kBruno, kZoe}));
  pane->Send({kZoe});
  // First the ring, then the standard greeting, since Zoé has no CustomGreeting value.
  EXPECT_EQ(Played(), (std::vector<std::string>{"3002", "3000"}));
  EXPECT_FALSE(phone_->IsHandsetUp());
  const std::string log = RecorderLog();
  // The title shows the name with a space where the folder name has an underscore, and the
  // accented letter must arrive intact.
  EXPECT_NE(log.find("title=Enregistrer un message vocal pour\nZoé Martin\n"), std::string::npos)
      << log;
  // An empty start means that the dialog begins with no earlier recording, and the file to save
  // lies in the children folder, not yet in Zoé's.
  EXPECT_NE(log.find("parent=Send VMail Window start= save=" + GetChildrenFolder() + "MSG"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("ok=2044"), std::string::npos);
  // One message file and its record; the recording's own file is gone.
  const std::vector<std::string> files = MessageFiles(kZoe);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(vmail::IsMessageFileName(QString::fromStdString(files[0])));
  EXPECT_EQ(WaveFile::read(folder(kZoe) / files[0])->samples, kRecorded);
  const QList<vmail::VMailRecord> store = Store(kZoe);
  ASSERT_EQ(store.size(), 1);
  EXPECT_EQ(store[0].sender, kAnna);
  EXPECT_EQ(store[0].firstName, "Anna");
  EXPECT_EQ(store[0].lastName, "Martin");
  EXPECT_EQ(store[0].file.toStdString(), files[0]);
  // The time is taken from the real clock and not from now_, so a few seconds of tolerance are
  // needed.
  EXPECT_NEAR(double(store[0].time), double(std::time(nullptr)), 5);
  EXPECT_EQ(vmail::GetVMailCount(kZoe), 1);
  for (const auto& entry : fs::directory_iterator(GetChildrenFolder())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("MSG")) << entry.path();
  }
  // A second call lands beside the first.
  pane->Send({kZoe});
  EXPECT_EQ(MessageFiles(kZoe).size(), 2u);
  EXPECT_EQ(vmail::GetVMailCount(kZoe), 2);
}

TEST_F(VMailTest, ARecordingNotSavedSendsNothing) {
  LoadPhone(kAnna);
  CVMailWnd* window = Open();
  window->SendPane()->Send({kZoe});
  EXPECT_FALSE(phone_->IsHandsetUp());
  // Shows that the dialog did run; otherwise the checks below would also pass if Send had simply
  // done nothing.
  EXPECT_NE(RecorderLog().find("do"), std::string::npos);
  EXPECT_TRUE(MessageFiles(kZoe).empty());
  EXPECT_TRUE(Store(kZoe).isEmpty());
  // Not even an empty store may appear, which shows that no delivery was attempted.
  EXPECT_FALSE(fs::exists(folder(kZoe) / "vmail.inf"));
  for (const auto& entry : fs::directory_iterator(GetChildrenFolder())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("MSG")) << entry.path();
  }
}

TEST_F(VMailTest, SeveralAtOnceSkipsASwitchedOffChildAndNeverReplacesAFile) {
  root_.set("JV_TEST_RECORDER_SAVE", "1");
  // Choosing several children takes this setting, so it is written before the telephone is loaded.
  SetKid(kAnna, "JVVmail.dll", "MultipleSend", 1);
  // Zoé's folder already holds the names of the next half minute.
  const std::time_t now = std::time(nullptr);
  std::vector<std::string> old;
  // Thirty taken names are more than the ten tries of MakeMessageFileName, so the copy must search
  // further than that to find a free one. The remainder keeps the names valid when the digits wrap
  // past 99999.
  for (int n = 0; n < 30; ++n) {
    const QString name = QStringLiteral("MSG%1.WAV").arg((now + n) % 100000, 5, 10, QChar(u'0'));
    WriteFile(folder(kZoe) / name.toStdString(), "old " + std::to_string(n));
    old.push_back(name.toStdString());
  }
  LoadPhone(kAnna);
  CVMailWnd* window = Open();
  CVMailSendPane* pane = window->SendPane();
  ASSERT_TRUE(pane->MultipleSend());
  // Nothing chosen: a double click records nothing.
  GridMessageEvent doubleClick(WM_GRIDDBLCLK, pane->Grid(), 1);
  QCoreApplication::sendEvent(pane, &doubleClick);
  EXPECT_FALSE(fs::exists(log_));
  // Bruno switched the telephone off after the list was made.
  SetKid(kBruno, "JVVmail.dll", "State", 0);
  pane->Send({kZoe, kBruno});
  EXPECT_EQ(Played(), std::vector<std::string>{});  // no ring for several children
  EXPECT_NE(RecorderLog().find("title=Enregistrer un message vocal\n"), std::string::npos);
  EXPECT_TRUE(MessageFiles(kBruno).empty());
  EXPECT_EQ(vmail::GetVMailCount(kBruno), 0);
  const std::vector<std::string> files = MessageFiles(kZoe);
  // Exactly one file is new, and the loop below shows that the thirty old ones kept their
  // contents.
  ASSERT_EQ(files.size(), old.size() + 1);
  for (size_t n = 0; n < old.size(); ++n) {
    EXPECT_EQ(ReadFile(folder(kZoe) / old[n]), "old " + std::to_string(n));
  }
  const QList<vmail::VMailRecord> store = Store(kZoe);
  ASSERT_EQ(store.size(), 1);
  // The record must name the new file; pointing at an old one would play the wrong message.
  EXPECT_EQ(std::count(old.begin(), old.end(), store[0].file.toStdString()), 0);
  EXPECT_EQ(WaveFile::read(folder(kZoe) / store[0].file.toStdString())->samples, kRecorded);
}

// There is no Pump between sending and checking, so the player has to have reloaded its list by
// the time Send returns.
TEST_F(VMailTest, AMessageToOneselfShowsInThePlayerAtOnce) {
  root_.set("JV_TEST_RECORDER_SAVE", "1");
  LoadPhone(kAnna);
  CVMailWnd* window = Open();
  EXPECT_EQ(window->PlayerPane()->Total(), 0);
  EXPECT_FALSE(window->PlayerPane()->Button(CVMailPlayerPane::kPlayId)->isEnabled());
  window->SendPane()->Send({kAnna});
  EXPECT_EQ(window->PlayerPane()->Total(), 1);
  EXPECT_EQ(window->PlayerPane()->Current(), 1);
  EXPECT_TRUE(window->PlayerPane()->Button(CVMailPlayerPane::kPlayId)->isEnabled());
  EXPECT_EQ(vmail::GetVMailCount(kAnna), 1);
}

TEST_F(VMailTest, CounterDigits) {
  // The digits lie side by side in cells of 26 by 44 pixels, so digit 2 starts at 52. This narrow
  // piece, 8 pixels wide, is cut from the cell of digit 1 and serves as the tens digit of 10 to
  // 19.
  const QRect one(35, 0, 8, 44);
  const auto digit = [](int d) { return QRect(26 * d, 0, 26, 44); };
  // In 12 the narrow one stands at 60 and the 2 follows at 68, 8 pixels on; in 23 the digits stand
  // at 55 and 81, a full cell apart. A lone 1 uses its whole cell, and 120 is shown as 99. The
  // total uses the same layout 133 pixels further right: 64 becomes 197.
  struct Case {
    int number;
    bool total;
    QList<CounterBlit> blits;
  } const cases[] = {
      {0, false, {{digit(0), {64, 247}}}},
      {1, false, {{digit(1), {64, 247}}}},
      {9, false, {{digit(9), {64, 247}}}},
      {10, false, {{one, {60, 246}}, {digit(0), {68, 246}}}},
      {12, false, {{one, {60, 246}}, {digit(2), {68, 246}}}},
      {19, false, {{one, {60, 246}}, {digit(9), {68, 246}}}},
      {23, false, {{digit(2), {55, 247}}, {digit(3), {81, 247}}}},
      {99, false, {{digit(9), {55, 247}}, {digit(9), {81, 247}}}},
      {120, false, {{digit(9), {55, 247}}, {digit(9), {81, 247}}}},
      {3, true, {{digit(3), {197, 247}}}},
      {12, true, {{one, {193, 247}}, {digit(2), {201, 247}}}},
      {23, true, {{digit(2), {188, 247}}, {digit(3), {214, 247}}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CVMailPlayerPane::CounterBlits(c.number, c.total), c.blits)
        << c.number << (c.total ? " total" : "");
  }
}

TEST_F(VMailTest, ThePlayerGoesRoundAndDeletesWhatWasHeardOnYes) {
  GiveMessages(kAnna, 3);
  LoadPhone(kAnna);
  // The round that answers no comes first, because it leaves all three messages in place for the
  // second round.
  for (int answer : {0, 1}) {
    CVMailWnd::SetAnswerForTests(answer);
    CVMailWnd* window = Open();
    window->OnCommand(CVMailWnd::kListenId);
    EXPECT_EQ(window->Mode(), CVMailWnd::kPlayerMode);
    CVMailPlayerPane* player = window->PlayerPane();
    ASSERT_EQ(player->Total(), 3);
    std::vector<int> shown;
    for (int n = 0; n < 3; ++n) {
      player->OnCommand(CVMailPlayerPane::kPlayId);
      EXPECT_TRUE(player->IsPlaying());
      // Playback ends on the device's time, so the test waits for it; the short Pump then lets the
      // player play its closing sound and move the counter.
      ASSERT_TRUE(QTest::qWaitFor([&] { return !player->IsPlaying(); }, 2000));
      Pump(20);
      shown.push_back(player->Current());
    }
    // The counter moves on after each message and returns to 1 after the third.
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 1}));
    // Each message of 200 samples is followed by the sound 3001.
    EXPECT_EQ(Played(), (std::vector<std::string>{"200", "3001", "200", "3001", "200", "3001"}));
    window->OnCommand(CVMailWnd::kStopId);
    Pump();
    if (answer == 0) {
      EXPECT_EQ(MessageFiles(kAnna).size(), 3u);
      EXPECT_EQ(Store(kAnna).size(), 3);
      EXPECT_EQ(vmail::GetVMailCount(kAnna), 3);
      EXPECT_TRUE(phone_->IsBlinking());
    } else {
      // Answering yes has to clear three places together: the files, the store and the count. The
      // lamp then has nothing left to blink for.
      EXPECT_TRUE(MessageFiles(kAnna).empty());
      EXPECT_TRUE(Store(kAnna).isEmpty());
      EXPECT_EQ(vmail::GetVMailCount(kAnna), 0);
      EXPECT_FALSE(phone_->IsBlinking());
      EXPECT_FALSE(phone_->IsLampLit());
    }
  }
}

TEST_F(VMailTest, SkipDuringPlaybackCountsItAsHeardAndOnlyHeardOnesGo) {
  GiveMessages(kAnna, 3);
  LoadPhone(kAnna);
  CVMailWnd::SetAnswerForTests(1);
  CVMailWnd* window = Open();
  CVMailPlayerPane* player = window->PlayerPane();
  EXPECT_FALSE(player->HasHeard());
  // Skip without playing moves on but hears nothing.
  device_.log.lengthMs = 5;
  // Nothing is playing yet, so this moves from message 1 to message 2 without marking anything for
  // deletion.
  player->OnCommand(CVMailPlayerPane::kSkipId);
  EXPECT_EQ(player->Current(), 2);
  EXPECT_FALSE(player->HasHeard());
  // With -1 the sound goes on until it is stopped, so the skip below is sure to interrupt message
  // 2.
  device_.log.lengthMs = -1;
  player->OnCommand(CVMailPlayerPane::kPlayId);
  ASSERT_TRUE(player->IsPlaying());
  // Set back before the skip, so that whatever the skip itself plays ends on its own.
  device_.log.lengthMs = 5;
  player->OnCommand(CVMailPlayerPane::kSkipId);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->Current(), 3);
  // The device counts a stop during playback, which shows that the skip cut the message off and
  // didn't wait for its end.
  EXPECT_EQ(device_.log.stopsWhilePlaying, 1);
  EXPECT_TRUE(player->HasHeard());
  window->OnCommand(CVMailWnd::kStopId);
  Pump();
  // Only the second message (MSG00002) was heard.
  EXPECT_EQ(MessageFiles(kAnna), (std::vector<std::string>{"MSG00001.WAV", "MSG00003.WAV"}));
  // The count comes from the list as written, so it drops by the one message removed.
  EXPECT_EQ(vmail::GetVMailCount(kAnna), 2);
}

TEST_F(VMailTest, AFileNamedByTheStoreOutsideTheMessagesIsNeverTouched) {
  // A store naming the child's settings, and a bait where "../kid.ini" would lead.
  WriteFile(fs::path(GetChildrenFolder()) / "kid.ini", "bait");
  vmail::VMailRecord record;
  record.sender = kBruno;
  record.firstName = kBruno;
  record.file = "../kid.ini";
  ASSERT_TRUE(vmail::WriteVMailStore(kAnna, {record}));
  vmail::SetVMailCount(kAnna, 1);
  // A marker in Anna's own settings: if the player deleted that file instead of the bait, the
  // value would be missing at the end.
  SetKid(kAnna, GetKidIniSection().c_str(), "Desk", 1);
  LoadPhone(kAnna);
  CVMailWnd::SetAnswerForTests(1);
  CVMailWnd* window = Open();
  CVMailPlayerPane* player = window->PlayerPane();
  // The item has no file path because the name was rejected, so playing can't start and one error
  // box appears.
  const std::vector<QString> boxes =
      BoxesShownBy([&] { player->OnCommand(CVMailPlayerPane::kPlayId); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].startsWith("MCI Error(275)")) << boxes[0].toStdString();
  EXPECT_FALSE(player->IsPlaying());
  // A failed playback doesn't advance the counter.
  EXPECT_EQ(player->Current(), 1);
  window->OnCommand(CVMailWnd::kStopId);
  Pump();
  EXPECT_EQ(ReadFile(fs::path(GetChildrenFolder()) / "kid.ini"), "bait");
  EXPECT_EQ(KidInt(kAnna, GetKidIniSection(), "Desk"), 1);
  // The record does leave the store, though no file was deleted: RemoveVMail compares the rejected
  // name as an empty one, just as the display item holds it.
  EXPECT_TRUE(Store(kAnna).isEmpty());
}

TEST_F(VMailTest, ATruncatedOrForeignMessageShowsTheErrorAndTheCounterStays) {
  GiveMessages(kAnna, 2);
  // Overwrites the first file with five bytes of a wave header and the second with text, while
  // their names and records stay valid. The error therefore has to come from the contents.
  WriteFile(folder(kAnna) / "MSG00001.WAV", "RIFF\x10");
  WriteFile(folder(kAnna) / "MSG00002.WAV", "<html>not a sound</html>");
  LoadPhone(kAnna);
  CVMailWnd* window = Open();
  CVMailPlayerPane* player = window->PlayerPane();
  for (int current : {1, 2}) {
    ASSERT_EQ(player->Current(), current);
    const std::vector<QString> boxes =
        BoxesShownBy([&] { player->OnCommand(CVMailPlayerPane::kPlayId); });
    ASSERT_EQ(boxes.size(), 1u) << current;
    EXPECT_EQ(boxes[0], QStringLiteral("MCI Error(296):  %1").arg(MciErrorText(296)));
    EXPECT_FALSE(player->IsPlaying());
    Pump(20);
    EXPECT_EQ(player->Current(), current);
    // Moves on by hand, since the failed message leaves the counter where it is.
    player->OnCommand(CVMailPlayerPane::kSkipId);
  }
  // The device got just two sounds, both the resource 3001; nothing from the damaged files reached
  // it.
  EXPECT_TRUE(Played() == (std::vector<std::string>{"3001", "3001"}));
}

// Goes from no greeting to a recorded one and a second recording, and ends with another child's
// telephone playing it.
TEST_F(VMailTest, TheGreetingRecorder) {
  root_.set("JV_TEST_RECORDER_SAVE", "1");
  LoadPhone(kZoe);
  CVMailWnd* window = Open();
  window->OnCommand(CVMailWnd::kGreetingId);
  EXPECT_EQ(window->Mode(), CVMailWnd::kGreetingMode);
  // The button of the mode that is showing is disabled, while the others can still be chosen.
  EXPECT_FALSE(window->Button(CVMailWnd::kGreetingId)->isEnabled());
  EXPECT_TRUE(window->Button(CVMailWnd::kSendId)->isEnabled());
  CVMailGreetingPane* pane = window->GreetingPane();
  // None recorded: the standard greeting.
  pane->OnCommand(CVMailGreetingPane::kReplayId);
  EXPECT_EQ(Played(), std::vector<std::string>{"3000"});
  const std::string greeting = (folder(kZoe) / "GREETING.WAV").string();
  pane->OnCommand(CVMailGreetingPane::kRecordId);
  std::string log = RecorderLog();
  // The greeting is saved straight under its final name in Zoé's folder, unlike a message, which
  // starts in the children folder.
  EXPECT_NE(log.find("start= save=" + greeting), std::string::npos) << log;
  EXPECT_NE(log.find("ok=2047 title=Enregistrer un message vocal\n"), std::string::npos) << log;
  // The choice is written to two sections of kid.ini, the accessory's own and the product's, and
  // both must agree.
  EXPECT_EQ(KidInt(kZoe, "JVVmail.dll", "CustomGreeting"), 1);
  EXPECT_EQ(KidInt(kZoe, GetKidIniSection(), "CustomGreeting"), 1);
  pane->OnCommand(CVMailGreetingPane::kReplayId);
  EXPECT_EQ(Played(), std::vector<std::string>{"recording"});
  // Recorded again, the dialog starts from the greeting there is.
  pane->OnCommand(CVMailGreetingPane::kRecordId);
  log = RecorderLog();
  EXPECT_NE(log.find("start=" + greeting + " save=" + greeting), std::string::npos) << log;
  // A caller now hears it.
  window->close();
  // The greeting is looked up for the child being called, so Anna's telephone has to play Zoé's
  // recording.
  LoadPhone(kAnna).Play(CPhone::kGreeting, &kZoe);
  EXPECT_EQ(Played(), std::vector<std::string>{"recording"});
}

TEST_F(VMailTest, AGreetingNotSavedLeavesTheSettingAlone) {
  LoadPhone(kZoe);
  Open()->GreetingPane()->OnCommand(CVMailGreetingPane::kRecordId);
  // The value is missing altogether, not 0: a recording that wasn't saved must not write a choice,
  // or callers would be sent to a greeting that doesn't exist.
  EXPECT_EQ(KidInt(kZoe, "JVVmail.dll", "CustomGreeting"), -1);
  EXPECT_FALSE(fs::exists(folder(kZoe) / "GREETING.WAV"));
}

}  // namespace
}  // namespace jv::test
