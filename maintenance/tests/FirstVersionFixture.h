// What the first-version converter's tests share: a data root with its Windows folder, a folder
// whose path holds only letters (the first version's path runs end at anything else), and
// dialogs that answer as a script says.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ConverterDialogs.h"
#include "FirstVersionConversion.h"
#include "FirstVersionWriter.h"
#include "StartupOptions.h"
#include "TestRoot.h"

namespace jv::maint::test {

using jv::test::ReadFile;
using jv::test::TestRoot;
using jv::test::WriteFile;

// A new folder /tmp/jvconvert<letters>, removed with the object.
class LetterFolder {
 public:
  LetterFolder() {
    std::random_device random;
    std::string name = "jvconvert";
    for (int i = 0; i < 10; ++i) name += static_cast<char>('a' + random() % 26);
    path_ = std::filesystem::path("/tmp") / name;
    std::filesystem::create_directories(path_);
  }
  ~LetterFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class ScriptedDialogs : public ConverterDialogs {
 public:
  void ShowStartupOptions(StartupOptions& options) override {
    ++optionsShown;
    if (const auto message = options.Apply(option)) told.push_back(*message);
  }
  int ShowFoundCopy() override {
    ++foundCopyShown;
    return choice;
  }
  void RunConversion(FirstVersionConversion& conversion) override {
    ++conversions;
    struct : ConversionStatus {
      void SetStatusText(const std::string&) override {}
      void SetNameText(const std::string&) override {}
    } status;
    converted = conversion.ConvertProgramList(status);
  }
  void Tell(const std::string& text) override { told.push_back(text); }
  bool Ask(const std::string& text) override {
    asked.push_back(text);
    return answer;
  }

  int option = StartupOptions::kByHand;
  int choice = 0;
  bool answer = true;
  int optionsShown = 0, foundCopyShown = 0, conversions = 0;
  bool converted = false;
  std::vector<std::string> told, asked;
};

// A first-version installation in `folder` with the data folder Ad1 as that version left it:
//   Program.inf   Paint (picture 1815 in Ad1), an empty place, Chess (1812), Atlas (a picture
//                 outside Ad1); their program files lie in `programs`;
//   VMail/        the common list: 100 from child 2 in MSG00100.WAV, 101 from child 1 in
//                 hello.wav, 102 from child 9, who is nobody;
//   Kid.INF       Ana (picture 1705 in `programs`, password, desk 1, exclusion bytes 0x05 and
//                 32 more, accessories), an empty place, Ben (picture 1699, desk 6);
//   Jv1/          address book, notes, e-mail from Ben and from child 9, calendar, voice mail
//                 100, 101 and 555 (not in the common list), documents of Paint and of Word;
//   Jv2/          nothing;
//   Kidnames.INF.
class FirstVersionInstall {
 public:
  FirstVersionInstall(std::filesystem::path folder, std::filesystem::path programs)
      : folder_(std::move(folder)), programs_(std::move(programs)) {}

  std::filesystem::path Data() const { return folder_ / "Ad1"; }
  std::string Programs() const { return programs_.string() + "/"; }
  void Write(const std::string& relative, const std::string& bytes) const {
    firstversion::writer::WriteFirstVersionFile((Data() / relative).string(), bytes);
  }

  static firstversion::CApp Program(const std::string& title, const std::string& file,
                                    const std::string& folder, uint16_t pictureId,
                                    const std::string& picture) {
    firstversion::CApp app;
    app.title = title;
    app.programFile = file;
    app.folder = folder;
    app.collectDocs = 1;
    app.pictureId = pictureId;
    app.pictureFile = picture;
    return app;
  }

  void WriteStandard(int kids = 2, size_t soundBytes = 3000) const {
    using namespace firstversion;
    using namespace firstversion::writer;
    for (const char* program : {"paint.exe", "chess.exe", "atlas.exe"}) {
      WriteFile(programs_ / program, "MZ");
    }
    WriteFile(folder_ / "Images" / "ana.bmp", "BM ana");
    WriteFile(programs_ / "atlas.ico", "icon");
    WriteFile(Data() / "paint.bmp", "BM paint");
    const CApp paint =
        Program("Paint", "paint.exe", Programs(), 1815, (Data() / "paint.bmp").string());
    const CApp chess = Program("Chess", "chess.exe", Programs(), 1812, "");
    const CApp atlas =
        Program("Atlas du monde", "atlas.exe", Programs(), 1800, Programs() + "atlas.ico");
    Write("Program.inf", WriteProgramList({&paint, nullptr, &chess, &atlas}));

    std::vector<CVMailObject> common(3);
    const std::tuple<uint32_t, uint16_t, const char*> voices[] = {
        {100, 2, "MSG00100.WAV"}, {101, 1, "hello.wav"}, {102, 9, "MSG00102.WAV"}};
    for (size_t i = 0; i < common.size(); ++i) {
      std::tie(common[i].messageId, common[i].senderNumber, common[i].soundFile) = voices[i];
      Write("VMail/" + common[i].soundFile, "RIFF" + std::string(soundBytes, char('a' + i)));
    }
    Write("VMail/vmail.inf", WriteCommonVMailList({&common[0], &common[1], &common[2]}));

    std::vector<CKid> children(kids);
    std::vector<const CKid*> list;
    for (int k = 0; k < kids; ++k) {
      CKid& kid = children[k];
      kid.firstName = k == 0 ? "Ana" : k == 1 ? "Ben" : "Kid" + std::string(1, char('A' + k));
      kid.lastName = "Lefèvre";
      kid.desk = k == 1 ? 6 : 1;
      kid.pictureId = k == 1 ? 1699 : 1705;
      kid.scanSpeed = 3;
      kid.printingAllowed = 1;
      kid.defaultGreeting = 1;
      list.push_back(&kid);
      if (k == 0) list.push_back(nullptr);  // an empty place: Ben is still child 2
    }
    CKid& ana = children[0];
    ana.password = "secret";
    ana.passwordEnabled = 1;
    ana.pictureFile = (folder_ / "IMAGES" / "ANA.BMP").string();  // found ignoring case
    ana.exclusions = std::vector<uint8_t>(33, 0xFF);
    ana.exclusions[0] = 0x05;
    ana.accessoryIds = {1066, 1071, 1067, 1069, 1070, 1071, 1067, 1068, 2000};
    ana.accessoryPaths = {"", "JVEmail.dll", "c:/x"};
    Write("Kid.INF", WriteKidList(list));

    for (int k = 1; k <= kids; ++k) {
      if (k == 2) continue;
      const std::string jv = "Jv" + std::to_string(k) + "/";
      CCard card;
      for (int f = 0; f < 5; ++f) card.fields[f] = "field " + std::to_string(f);
      Write(jv + "rolodex.inf", WriteRolodex(3, {card, card}));
      Write(jv + "notepad.inf", WriteNotepad({8105, 2, "Ma note à moi"}));
      CEMailObject fromBen, fromNobody;
      fromBen.text = "Salut Ana";
      fromBen.senderNumber = 2;
      fromBen.day = "lundi";
      fromBen.time = "10:15";
      fromNobody.text = "Qui suis-je ?";
      fromNobody.senderNumber = 9;
      Write(jv + "email.inf", WriteEMailList({&fromBen, &fromNobody}));
      Write(jv + "calendar.inf", std::string("\x01\x02"
                                             "calendar\0",
                                             11));
      Write(jv + "vmail.inf", WriteKidVMailList({100, 101, 555}));
      CDoc letter, orphan;
      letter.documentFile = "lettre.txt";
      letter.programFile = "PAINT.EXE";
      letter.folder = Programs();
      orphan.documentFile = "orphan.doc";
      orphan.programFile = "word.exe";
      orphan.folder = Programs();
      Write(jv + "document.inf", WriteDocList({&letter, &orphan}));
    }
    Write("Kidnames.INF", "[Kids]\r\n");
  }

 private:
  std::filesystem::path folder_, programs_;
};

}  // namespace jv::maint::test
