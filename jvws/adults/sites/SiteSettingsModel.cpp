/*
 * Holds the fields of the site settings and carries them between a CSite, the stored defaults and
 * the database. The constructor fills them from an existing site or from the defaults; the setters
 * mark the model modified, and those that touch the address, access or level recompute the scope
 * and its arrows through UpdateScope. Saving trims the name first and writes through ApplyToSite.
 * SaveEdit relies on the caller having run CheckForOk, while AddSite runs CheckForAdd itself,
 * creates the item and hands ownership to AddNewSite.
 */
#include "SiteSettingsModel.h"

#include <QString>
#include <memory>

#include "CImage.h"
#include "CSite.h"
#include "CSiteDatabase.h"
#include "DeskStrings.h"
#include "MakeTitleFromUrl.h"
#include "Settings.h"
#include "SiteOperations.h"
#include "SitedbUrl.h"

namespace jv {
namespace {

// The name made from an address fills a buffer of this many bytes.
constexpr unsigned kTitleBuffer = 100;

int ReadSiteDefault(uint32_t nameId, int def) {
  int value = def;
  ReadSettingInt(DeskString(IDS_SITE_DEFAULTS_SECTION), DeskString(nameId), &value, def);
  return value;
}

// Counts code points, not UTF-8 bytes: "é" takes two bytes but is one character against kMaxName.
int CharacterCount(const std::string& text) {
  return int(QString::fromStdString(text).toUcs4().size());
}

// Neither scheme nor host: no directory URL can be made of it.
bool LacksSchemeOrHost(const std::string& url) {
  std::string cut;
  return CSite::GetDirectoryUrl(url, 0, &cut) < 0;
}

}  // namespace

SiteSettingsModel::SiteSettingsModel(CSite* site) : site_(site) {
  if (site_) {
    // An existing site keeps its name when its address is edited, until the adult empties the
    // name.
    nameFollowsUrl_ = false;
    fields_.name = site_->GetTitle();
    fields_.url = site_->GetUrl();
    fields_.scope = site_->GetScope();
    fields_.level = site_->GetUrlDirectoryLevel();
    fields_.access = site_->m_accessLevel;
    fields_.forms = site_->m_formsAllowed != 0;
    fields_.scripts = site_->m_scriptsAllowed != 0;
    fields_.java = site_->m_javaAllowed != 0;
  } else {
    LoadAddDefaults();
  }
  UpdateScope();
}

void SiteSettingsModel::LoadAddDefaults() {
  fields_.name.clear();
  fields_.url = DeskString(IDS_NEW_SITE_URL);
  fields_.scope = fields_.url;
  fields_.forms = ReadSiteDefault(IDS_SITE_ENABLE_FORMS, 0) != 0;
  fields_.scripts = ReadSiteDefault(IDS_SITE_ENABLE_SCRIPTS, 0) != 0;
  fields_.java = ReadSiteDefault(IDS_SITE_ENABLE_JAVA, 1) != 0;
  fields_.access = ReadSiteDefault(IDS_SITE_ACCESS_LEVEL, 0);
  nameFollowsUrl_ = true;
}

std::string SiteSettingsModel::Caption() const {
  return DeskString(IsEditMode() ? IDS_SETTINGS_PREFIX : IDS_ADD_PREFIX) + fields_.name;
}

void SiteSettingsModel::UpdateScope() {
  canGoUp_ = false;
  canGoDown_ = false;
  if (fields_.access == 0) return;
  CSite::GetDirectoryUrl(fields_.url, fields_.level, &fields_.scope);
  if (fields_.access != 2) return;
  std::string above;
  // Going up is offered when asking for the next level gives that very level back: from level 1
  // the call must return 2. The directory itself, in `above`, is not used.
  canGoUp_ = CSite::GetDirectoryUrl(fields_.url, fields_.level + 1, &above) == fields_.level + 1;
  canGoDown_ = fields_.level > 0;
}

void SiteSettingsModel::SetUrl(const std::string& url) {
  modified_ = true;
  fields_.url = url;
  if (nameFollowsUrl_) {
    char title[kTitleBuffer];
    MakeTitleFromUrl(url.c_str(), title, sizeof title);
    fields_.name = title;
  }
  // The level counts directories of the old address, so a new address starts again from its own
  // directory.
  fields_.level = 0;
  UpdateScope();
}

void SiteSettingsModel::SetName(const std::string& name) {
  modified_ = true;
  fields_.name = name;
  // An emptied name is not refilled at once, so the adult can clear the field and type another;
  // the next SetUrl or NameLeftEmpty fills it.
  nameFollowsUrl_ = name.empty();
}

void SiteSettingsModel::NameLeftEmpty() {
  if (!fields_.name.empty()) return;
  nameFollowsUrl_ = true;
  // Setting the same address again makes the name. It also takes the level back to 0 and marks the
  // model modified.
  SetUrl(fields_.url);
}

void SiteSettingsModel::SetAccess(int access) {
  modified_ = true;
  fields_.access = access;
  UpdateScope();
}

void SiteSettingsModel::SetChecks(bool forms, bool scripts, bool java) {
  modified_ = true;
  fields_.forms = forms;
  fields_.scripts = scripts;
  fields_.java = java;
}

void SiteSettingsModel::GoUp() {
  modified_ = true;
  ++fields_.level;
  UpdateScope();
}

void SiteSettingsModel::GoDown() {
  modified_ = true;
  if (fields_.level > 0) --fields_.level;
  UpdateScope();
}

void SiteSettingsModel::ResetForNextSite() {
  const int level = fields_.level;
  LoadAddDefaults();
  fields_.level = level;
  UpdateScope();
  modified_ = false;
}

void SiteSettingsModel::TrimName() {
  const size_t end = fields_.name.find_last_not_of(' ');
  // "Jeux  " is cut to 4 bytes. A name of blanks alone becomes empty, which CheckForAdd then
  // refuses, so trimming has to come before that check.
  fields_.name.resize(end == std::string::npos ? 0 : end + 1);
}

uint32_t SiteSettingsModel::CheckForOk(CJoyvaleApp& app, bool* urlField) const {
  *urlField = true;
  if (LacksSchemeOrHost(fields_.url)) return IDS_TYPE_START_PAGE;
  if (CharacterCount(fields_.name) > kMaxName) {
    *urlField = false;
    return IDS_SITE_NAME_TOO_LONG;
  }
  // An address left as it was skips these checks, so the other fields of a stored site can still
  // be saved.
  if (IsEditMode() && fields_.url != site_->GetUrl()) {
    if (IsSiteUrlOnDesk(app, fields_.url, site_)) return IDS_SITE_ALREADY_ADDED;
    if (fields_.url.size() > kMaxSiteUrl || !SitedbIsValidUrl(fields_.url.c_str())) {
      return IDS_INVALID_URL;
    }
  }
  return 0;
}

uint32_t SiteSettingsModel::CheckForAdd(CJoyvaleApp& app, bool* urlField) const {
  *urlField = true;
  if (fields_.url == DeskString(IDS_NEW_SITE_URL)) return IDS_TYPE_START_PAGE;
  if (fields_.name.empty()) {
    *urlField = false;
    return IDS_TYPE_SITE_NAME;
  }
  if (IsSiteUrlOnDesk(app, fields_.url)) return IDS_SITE_ALREADY_ADDED;
  if (fields_.url.size() > kMaxSiteUrl) return IDS_INVALID_URL;
  return 0;
}

void SiteSettingsModel::ApplyToSite(CSite& site, const CImage* picture) const {
  // An empty address means a site still being made by AddSite, which has no record to move.
  // Otherwise the old record must be deleted while the site still has its old address, and the new
  // one added after SetUrl.
  if (site.GetUrl().empty() || SitedbCompareUrl(site.GetUrl().c_str(), fields_.url.c_str()) == 0) {
    // The same site for the database (only the host's letter case, say): its record stays,
    // and with it every child's choice.
    site.SetUrl(fields_.url);
  } else {
    DeleteSiteFromDatabase(&site);
    site.SetUrl(fields_.url);
    AddSiteToDatabase(&site);
  }
  site.SetUrlDirectoryLevel(fields_.level, true);
  site.SetTitle(fields_.name, true);
  site.m_accessLevel = fields_.access;
  site.m_formsAllowed = fields_.forms;
  site.m_scriptsAllowed = fields_.scripts;
  site.m_javaAllowed = fields_.java;
  site.SetPicture(picture);
  site.WriteSettingsFile();
}

void SiteSettingsModel::SaveEdit(const CImage* picture) {
  TrimName();
  // Edit mode only: `site_` is null for a new site.
  ApplyToSite(*site_, picture);
  UpdateSiteInDatabase(site_);
}

CSite* SiteSettingsModel::AddSite(CJoyvaleApp& app, const CImage* picture, uint32_t* message,
                                  bool* urlField) {
  TrimName();
  *message = CheckForAdd(app, urlField);
  if (*message != 0) return nullptr;
  *urlField = true;
  auto site = std::make_unique<CSite>();
  // The empty address sends ApplyToSite down its first branch, so no database record is deleted or
  // added before the address has been checked.
  site->SetUrl({});
  ApplyToSite(*site, nullptr);
  if (!IsValidSiteUrl(site.get())) {
    *message = IDS_INVALID_URL;
    return nullptr;
  }
  // The database reports its own refusals.
  if (!site->CreateItem({})) return nullptr;
  // A picture of its own is named after the item, known only now.
  site->SetPicture(picture);
  site->WriteSettingsFile();
  return AddNewSite(app, std::move(site));
}

}  // namespace jv
