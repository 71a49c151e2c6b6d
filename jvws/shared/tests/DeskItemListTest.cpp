// The desk-item list over real desk-item files in a temporary data root: the stored orders
// and what building writes back, the clean-up of the base list (side files without an item,
// a second site of an address, program files that give no program), the 600-file cap, the
// lookups, and the hidden items of a child through the hidden-items folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CApp.h"
#include "CDeskItemList.h"
#include "CJVShortcutList.h"
#include "CKid.h"
#include "CSite.h"
#include "CSiteDatabase.h"
#include "DeskItemLookup.h"
#include "IniSettings.h"
#include "MessageReport.h"
#include "SettingsFolders.h"
#include "TestRoot.h"

namespace fs = std::filesystem;

namespace jv::test {
namespace {

class DeskItemListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetMessageReporter([](const std::string&) {});
    fs::create_directories(base_);
  }
  void TearDown() override {
    SetMessageReporter(previous_);
    SetDeskItemLookup(nullptr);
    TheSiteDatabase().Close();
  }

  // A program as the adults' section leaves it: its shortcut and its side settings file,
  // named after the shortcut without its extension. An empty target leaves FullPath out.
  void Program(const std::string& file, int order, const std::string& target = "/usr/bin/jeu") {
    WriteFile(base_ + "/" + file,
              "[Desktop Entry]\nType=Application\nName=Raccourci vers \nExec=" + target + "\n");
    const std::string name = file.substr(0, file.rfind('.'));
    WriteFile(base_ + "/" + name + ".ini", "[Joyvale]\nTitleOnJoyvale=" + name +
                                               (target.empty() ? "" : "\nFullPath=" + target) +
                                               "\nOrder=" + std::to_string(order) + "\n");
  }
  // A site's Internet shortcut, written as a text file.
  void Site(const std::string& file, const std::string& url, int order) {
    WriteFile(base_ + "/" + file, "[InternetShortcut]\r\nURL=" + url +
                                      "\r\n[SiteSettings]\r\nOrder=" + std::to_string(order) +
                                      "\r\n");
  }
  static std::vector<std::string> FileNames(const CDeskItemList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i) names.push_back(list.GetAt(i)->GetFileName());
    return names;
  }
  static std::vector<int> Orders(const CDeskItemList& list) {
    std::vector<int> orders;
    for (int i = 0; i < list.GetCount(); ++i) orders.push_back(list.GetAt(i)->GetOrder());
    return orders;
  }
  static std::vector<std::string> Shown(const CDeskItemList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i) {
      if (list.GetAt(i)->IsShown()) names.push_back(list.GetAt(i)->GetFileName());
    }
    return names;
  }
  // The order a program's side file or a site's file holds.
  int StoredOrder(const std::string& file) const {
    const std::string path = base_ + "/" + file;
    const bool site = file.ends_with(".url") || file.ends_with(".URL");
    const std::string settings = site ? path : path.substr(0, path.rfind('.')) + ".ini";
    int order = -2;
    ReadIniInt(site ? "SiteSettings" : "Joyvale", "Order", &order, -2, settings);
    return order;
  }
  std::set<std::string> BaseListFiles() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(base_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  bool Exists(const std::string& file) const { return fs::exists(base_ + "/" + file); }

  TestRoot root_;
  std::string base_ = GetBaseListFolder();
  MessageReporter previous_;
};

TEST_F(DeskItemListTest, StoredOrdersPlaceItemsAndNewOrdersAreWrittenBack) {
  // Read in this order: the programs in name order, then the site.
  Program("Raccourci vers A.Encre", 5);
  Program("Raccourci vers B.Encre", 0);
  Program("Raccourci vers C.Encre", 0);  // the place is B's already
  Program("Raccourci vers D.Encre", -1);
  Program("Raccourci vers E.Encre", 600);
  Program("Raccourci vers F.Encre", 599);
  Site("Raccourci vers S.url", "http://www.exemple.fr/", 1);

  CJVShortcutList list(true);
  EXPECT_EQ(FileNames(list),
            (std::vector<std::string>{"Raccourci vers B.Encre", "Raccourci vers S.url",
                                      "Raccourci vers A.Encre", "Raccourci vers F.Encre",
                                      "Raccourci vers C.Encre", "Raccourci vers D.Encre",
                                      "Raccourci vers E.Encre"}));
  EXPECT_EQ(Orders(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  const struct {
    const char* file;
    int stored;
  } written[] = {
      {"Raccourci vers B.Encre", 0}, {"Raccourci vers S.url", 1},   {"Raccourci vers A.Encre", 2},
      {"Raccourci vers F.Encre", 3}, {"Raccourci vers C.Encre", 4}, {"Raccourci vers D.Encre", 5},
      {"Raccourci vers E.Encre", 6},
  };
  for (const auto& w : written) EXPECT_EQ(StoredOrder(w.file), w.stored) << w.file;
  EXPECT_EQ(list.CountApps(), 6);
  EXPECT_EQ(list.CountSites(), 1);
  EXPECT_EQ(list.CountShown(), 0);

  // Built again, the list is the same and every item keeps its place.
  const CJVShortcutList again(true);
  EXPECT_EQ(FileNames(again), FileNames(list));
  EXPECT_EQ(Orders(again), Orders(list));
}

TEST_F(DeskItemListTest, SecondSiteOfAnAddressIsRemovedFromDisk) {
  Site("Raccourci vers Premier.url", "http://www.exemple.fr/jeux", 0);
  Site("Raccourci vers Second.url", "HTTP://WWW.EXEMPLE.FR/JEUX/", 1);
  Site("Raccourci vers Autre.url", "http://www.exemple.fr/jeux/autre", 2);
  WriteFile(base_ + "/Raccourci vers Second.bmp", "BM");

  const CJVShortcutList list(true);
  EXPECT_EQ(FileNames(list),
            (std::vector<std::string>{"Raccourci vers Premier.url", "Raccourci vers Autre.url"}));
  EXPECT_EQ(Orders(list), (std::vector<int>{0, 1}));
  EXPECT_FALSE(Exists("Raccourci vers Second.url"));
  EXPECT_EQ(StoredOrder("Raccourci vers Autre.url"), 1);
  // Its picture goes with the next clean-up.
  CDeskItemList::DeleteOrphanSideFiles("bmp");
  EXPECT_FALSE(Exists("Raccourci vers Second.bmp"));
}

// Site files that give no address (damaged, or no Internet shortcut at all) are no site: they
// stay on disk with their pictures, out of the list, and never make each other duplicates.
TEST_F(DeskItemListTest, SiteFilesThatDoNotReadAreKeptAsideAndNeverDuplicates) {
  Site("Raccourci vers Bon.url", "http://www.exemple.fr/", 0);
  WriteFile(base_ + "/Raccourci vers Abîmé.url", std::string("\x00\xff\x13\x37 rien", 9));
  WriteFile(base_ + "/Raccourci vers Abîmé.bmp", "BM");
  WriteFile(base_ + "/Raccourci vers Vide.url",
            "[InternetShortcut]\r\n[SiteSettings]\r\nOrder=2\r\n");
  WriteFile(base_ + "/Raccourci vers Vide.bmp", "BM");

  for (int build = 0; build < 2; ++build) {
    SCOPED_TRACE(build);
    const CJVShortcutList list(true);
    EXPECT_EQ(FileNames(list), (std::vector<std::string>{"Raccourci vers Bon.url"}));
    EXPECT_FALSE(list.ContainsSiteUrl(""));
    for (const char* kept : {"Raccourci vers Abîmé.url", "Raccourci vers Abîmé.bmp",
                             "Raccourci vers Vide.url", "Raccourci vers Vide.bmp"}) {
      EXPECT_TRUE(Exists(kept)) << kept;
    }
  }
}

TEST_F(DeskItemListTest, SideFilesWithoutTheirItemAreDeleted) {
  Program("Raccourci vers Jeu.Encre", 0);
  WriteFile(base_ + "/Raccourci vers Jeu.bmp", "BM");
  Site("Raccourci vers Site.url", "http://www.exemple.fr/", 1);
  WriteFile(base_ + "/Raccourci vers Site.bmp", "BM");
  WriteFile(base_ + "/Vieux.PIF", "");
  WriteFile(base_ + "/Vieux.ini", "");
  WriteFile(base_ + "/Raccourci vers Parti.ini", "");
  WriteFile(base_ + "/Raccourci vers Parti.bmp", "BM");
  WriteFile(base_ + "/Autre.INI", "");
  WriteFile(base_ + "/Lisez-moi.txt", "");

  CDeskItemList::DeleteOrphanSideFiles("ini");
  CDeskItemList::DeleteOrphanSideFiles("bmp");
  EXPECT_EQ(BaseListFiles(),
            (std::set<std::string>{"Raccourci vers Jeu.Encre", "Raccourci vers Jeu.ini",
                                   "Raccourci vers Jeu.bmp", "Raccourci vers Site.url",
                                   "Raccourci vers Site.bmp", "Vieux.PIF", "Vieux.ini",
                                   "Lisez-moi.txt"}));
}

TEST_F(DeskItemListTest, ProgramFileWithoutAProgramIsDroppedWithItsFiles) {
  Program("Raccourci vers Jeu.Encre", 0);
  Program("Raccourci vers Vide.Encre", 1, "");

  const CJVShortcutList list(true);
  EXPECT_EQ(FileNames(list), (std::vector<std::string>{"Raccourci vers Jeu.Encre"}));
  EXPECT_FALSE(Exists("Raccourci vers Vide.Encre"));
  EXPECT_FALSE(Exists("Raccourci vers Vide.ini"));
}

TEST_F(DeskItemListTest, ExtensionsAreFoundIgnoringCase) {
  Site("Raccourci vers Grand.URL", "http://www.grand.fr/", 0);
  Program("Raccourci vers Dessin.ENCRE", 1);
  Program("Raccourci vers Vieux.Pif", 2);
  WriteFile(base_ + "/Raccourci vers Note.txt", "");
  const std::set<std::string> before = BaseListFiles();

  const CJVShortcutList list(true);
  ASSERT_EQ(list.GetCount(), 3);
  const auto* site = dynamic_cast<const CSite*>(list.GetAt(0));
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->GetUrl(), "http://www.grand.fr/");
  EXPECT_EQ(site->GetFileName(), "Raccourci vers Grand.URL");
  EXPECT_EQ(site->GetBaseListPath(), base_ + "/Raccourci vers Grand.URL");
  for (int i : {1, 2}) {
    const auto* program = dynamic_cast<const CApp*>(list.GetAt(i));
    ASSERT_NE(program, nullptr) << i;
    EXPECT_EQ(program->GetFullPath(), "/usr/bin/jeu");
  }
  EXPECT_EQ(list.GetAt(1)->GetFileName(), "Raccourci vers Dessin.ENCRE");
  EXPECT_EQ(list.GetAt(2)->GetFileName(), "Raccourci vers Vieux.Pif");
  // Each item found its own files: nothing new was written beside them.
  EXPECT_EQ(BaseListFiles(), before);
  EXPECT_TRUE(list.FindByFileName("raccourci vers grand.url") == list.GetAt(0));
}

TEST_F(DeskItemListTest, AtMostSixHundredFilesTakePart) {
  const int programs = CDeskItemList::kMaxItems + 2;
  for (int i = 0; i < programs; ++i) {
    char name[48];
    std::snprintf(name, sizeof name, "Raccourci vers Jeu %03d.Encre", i);
    Program(name, i);
  }
  Site("Raccourci vers Site.url", "http://www.exemple.fr/", 0);

  const CJVShortcutList list(true);
  ASSERT_EQ(list.GetCount(), CDeskItemList::kMaxItems);
  EXPECT_EQ(list.GetAt(0)->GetFileName(), "Raccourci vers Jeu 000.Encre");
  EXPECT_EQ(list.GetAt(599)->GetFileName(), "Raccourci vers Jeu 599.Encre");
  EXPECT_EQ(list.CountSites(), 0);
  EXPECT_EQ(list.GetAt(599)->GetOrder(), 599);
  // The files beyond the cap are left as they were.
  EXPECT_EQ(StoredOrder("Raccourci vers Jeu 600.Encre"), 600);
  EXPECT_EQ(StoredOrder("Raccourci vers Site.url"), 0);
  EXPECT_TRUE(Exists("Raccourci vers Jeu 601.Encre"));
}

// Items in memory for the list operations and lookups.
std::unique_ptr<CJVShortcut> Item(const std::string& title) {
  auto item = std::make_unique<CApp>();
  item->SetTitle(title, true);
  item->SetFileName(title + ".Encre");
  return item;
}

TEST_F(DeskItemListTest, InsertingAndRemovingKeepOrdersEqualToIndexes) {
  CJVShortcutList list(false);
  EXPECT_EQ(list.Append(Item("a")), 0);
  EXPECT_EQ(list.InsertAt(Item("c"), -1), 1);
  EXPECT_EQ(list.InsertAt(Item("b"), 1), 1);
  EXPECT_EQ(list.InsertAt(nullptr, 0), -1);
  EXPECT_EQ(FileNames(list), (std::vector<std::string>{"a.Encre", "b.Encre", "c.Encre"}));
  EXPECT_EQ(Orders(list), (std::vector<int>{0, 1, 2}));

  // The first of three taken out: the caller holds it, the two left are 0 and 1.
  CJVShortcut* first = list.GetAt(0);
  const std::unique_ptr<CJVShortcut> taken = list.RemoveAt(0);
  EXPECT_EQ(taken.get(), first);
  EXPECT_EQ(list.Find(first), -1);
  EXPECT_EQ(FileNames(list), (std::vector<std::string>{"b.Encre", "c.Encre"}));
  EXPECT_EQ(Orders(list), (std::vector<int>{0, 1}));

  EXPECT_EQ(list.InsertAt(Item("d"), 9), 2);
  list.DeleteAt(1);
  EXPECT_EQ(FileNames(list), (std::vector<std::string>{"b.Encre", "d.Encre"}));
  EXPECT_EQ(Orders(list), (std::vector<int>{0, 1}));
  EXPECT_EQ(list.Find(list.GetAt(1)), 1);
  for (int index : {-1, 2}) {
    EXPECT_EQ(list.RemoveAt(index), nullptr) << index;
    EXPECT_EQ(list.GetAt(index), nullptr) << index;
  }
}

TEST_F(DeskItemListTest, TitlesCompareWithoutCopyPrefixesAndIgnoringCase) {
  CJVShortcutList list(false);
  list.Append(Item("Copy (2) of Dessin"));
  list.Append(Item("Shortcut to Éveil"));
  const struct {
    const char* name;
    bool found;
  } cases[] = {
      {"Dessin", true},          {"DESSIN", true},
      {"Copy of Dessin", true},  {"Shortcut (3) to Copy of dessin", true},
      {"éVEIL", true},           {"Dessins", false},
      {"copy of Dessin", false},  // the prefixes are English and case-sensitive
      {"Shortcut to", false},
  };
  for (const auto& c : cases) EXPECT_EQ(list.ContainsTitle(c.name), c.found) << c.name;
}

TEST_F(DeskItemListTest, SiteAddressesCompareIgnoringCaseAndAFinalSlash) {
  Site("Raccourci vers Jeux.url", "http://www.exemple.fr/jeux", 0);
  const CJVShortcutList list(true);
  const struct {
    const char* url;
    bool found;
  } cases[] = {
      {"http://www.exemple.fr/jeux", true},
      {"http://www.exemple.fr/jeux/", true},
      {"HTTP://WWW.EXEMPLE.FR/Jeux", true},
      {"http://www.exemple.fr/jeu", false},
      {"http://www.exemple.fr/jeux//", false},
      {"http://www.exemple.fr/", false},
      // The same site for the site database: a default port, an escaped letter.
      {"http://www.exemple.fr:80/jeux", true},
      {"http://www.exemple.fr/%6Aeux", true},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(list.ContainsSiteUrl(c.url), c.found) << c.url;
  // The lookup of the site database is exact.
  EXPECT_NE(list.FindSiteByUrl("http://www.exemple.fr/jeux"), nullptr);
  EXPECT_EQ(list.FindSiteByUrl("http://www.exemple.fr/jeux/"), nullptr);
  EXPECT_EQ(list.FindSiteByUrl("HTTP://WWW.EXEMPLE.FR/JEUX"), nullptr);
}

TEST_F(DeskItemListTest, HiddenNamesMatchWholeNamesIgnoringCase) {
  Program("tux-paint.Encre", 0);
  Program("paint.Encre", 1);
  Program("Raccourci vers Échecs.Encre", 2);
  CJVShortcutList list(true);
  ASSERT_EQ(list.GetCount(), 3);
  const struct {
    std::vector<std::string> hidden;
    std::vector<std::string> shown;
  } cases[] = {
      {{"tux-paint.Encre"}, {"paint.Encre", "Raccourci vers Échecs.Encre"}},
      {{"TUX-PAINT.encre"}, {"paint.Encre", "Raccourci vers Échecs.Encre"}},
      {{"paint.Encre"}, {"tux-paint.Encre", "Raccourci vers Échecs.Encre"}},
      {{"tux", "paint"}, {"tux-paint.Encre", "paint.Encre", "Raccourci vers Échecs.Encre"}},
      {{"raccourci vers échecs.encre"}, {"tux-paint.Encre", "paint.Encre"}},
      {{}, {"tux-paint.Encre", "paint.Encre", "Raccourci vers Échecs.Encre"}},
  };
  for (const auto& c : cases) {
    list.ApplyExclusions(c.hidden);
    EXPECT_EQ(Shown(list), c.shown) << testing::PrintToString(c.hidden);
  }
  list.ApplyExclusions({"paint.Encre"});
  list.RemoveHidden();
  EXPECT_EQ(FileNames(list),
            (std::vector<std::string>{"tux-paint.Encre", "Raccourci vers Échecs.Encre"}));
}

TEST_F(DeskItemListTest, HiddenItemsRoundTripThroughTheHiddenItemsFolder) {
  Program("Raccourci vers tux-paint.Encre", 0);
  Program("Raccourci vers paint.Encre", 1);
  Program("Jeu.Encre", 2);  // put there by hand, without the prefix
  Site("Raccourci vers Exemple.url", "http://www.exemple.fr/", 3);
  fs::create_directories(GetChildrenFolder() + "Anne");
  CKid kid("Anne");
  const fs::path hidden = kid.GetExcludedFolder();
  // A marker of an item about to be shown, named in another case.
  WriteFile(hidden / "raccourci vers PAINT.encre", "");

  CJVShortcutList list(true);
  SetDeskItemLookup(&list);
  list.ApplyExclusions({"Raccourci vers paint.Encre"});
  ASSERT_EQ(list.CountShown(), 3);
  list.ApplyExclusions(
      {"Raccourci vers tux-paint.Encre", "Jeu.Encre", "Raccourci vers Exemple.url"});
  const std::string names = list.SaveExclusions(kid);
  EXPECT_EQ(names, "-Raccourci vers tux-paint.Encre-Jeu.Encre-Raccourci vers Exemple.url-");
  EXPECT_EQ(kid.GetExcludedItems(), names);
  EXPECT_EQ(list.CountShown(), 4);
  std::set<std::string> markers;
  for (const auto& entry : fs::directory_iterator(hidden)) {
    markers.insert(entry.path().filename().string());
  }
  EXPECT_EQ(markers, (std::set<std::string>{"Raccourci vers tux-paint.Encre", "Jeu.Encre",
                                            "Raccourci vers Exemple.url"}));
  // The items keep their names: the one without the prefix still finds its files.
  EXPECT_EQ(list.GetAt(2)->GetItemName(), "Jeu");
  EXPECT_TRUE(list.GetAt(2)->HasShortcutFile());

  // The child read again from its folder hides exactly those items.
  CKid again("Anne");
  again.RefreshExcludedItems();
  list.ApplyExclusions(again.GetExcludedItemNames());
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"Raccourci vers paint.Encre"}));

  // Showing everything again empties the folder; saving twice changes nothing more.
  list.ApplyExclusions({});
  EXPECT_EQ(list.SaveExclusions(kid), "-");
  EXPECT_EQ(list.SaveExclusions(kid), "-");
  EXPECT_TRUE(fs::is_empty(hidden));
  EXPECT_TRUE(kid.GetExcludedItemNames().empty());
}

}  // namespace
}  // namespace jv::test
