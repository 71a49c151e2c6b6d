// What the site settings dialog edits, without its widgets: the site's name, start page,
// the scope a child may reach around the start page (walked up and down by directory levels),
// the access level and the three checks for active content, with the rules that tie them
// together (the name made from the address until the adult types one, the scope and its
// arrows) and the checks made before anything is written.
#pragma once

#include <cstdint>
#include <string>

class CImage;
class CSite;

namespace jv {

class CJoyvaleApp;

struct SiteSettingsFields {
  std::string name;
  std::string url;
  std::string scope;
  int level = 0;   // directories above the start page's own that the scope reaches
  int access = 1;  // 0 start page only, 1 its directory, 2 the scope and everything below
  bool forms = false;
  bool scripts = true;
  bool java = false;

  bool operator==(const SiteSettingsFields&) const = default;
};

class SiteSettingsModel {
 public:
  // The longest site name, in characters.
  static constexpr int kMaxName = 32;

  // Edits `site`; none: a new site with the "Site Defaults" settings.
  explicit SiteSettingsModel(CSite* site);

  CSite* Site() const { return site_; }
  bool IsEditMode() const { return site_ != nullptr; }
  const SiteSettingsFields& Fields() const { return fields_; }
  bool IsModified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  bool NameFollowsUrl() const { return nameFollowsUrl_; }
  // "Paramètres - " or "Ajout - ", then the name.
  std::string Caption() const;

  // The scope, its label and arrows are shown only beyond access level 0; "<--" goes one
  // directory up, "-->" one down, each only where there is one to go to.
  bool IsScopeShown() const { return fields_.access != 0; }
  bool CanGoUp() const { return canGoUp_; }
  bool CanGoDown() const { return canGoDown_; }

  // The adult's changes.
  void SetUrl(const std::string& url);
  void SetName(const std::string& name);
  // The name edit lost the focus: an empty name is made from the address again.
  void NameLeftEmpty();
  void SetAccess(int access);
  void SetChecks(bool forms, bool scripts, bool java);
  void GoUp();
  void GoDown();
  // Back to a new site's fields, keeping the level (after "Ajouter").
  void ResetForNextSite();

  // The first fault that keeps OK from writing the fields: 0 when none, else the message and
  // (in `urlField`) whether the address or the name is at fault. Edit mode also refuses an
  // address another site has and one the site database does not take, before anything
  // changes.
  uint32_t CheckForOk(CJoyvaleApp& app, bool* urlField) const;
  // For a new site: the checks of "Ajouter" (a bare "http://", an empty name, an address on
  // the desk already).
  uint32_t CheckForAdd(CJoyvaleApp& app, bool* urlField) const;
  // Trailing blanks off the name.
  void TrimName();

  // Writes the fields and `picture` (when not null) into `site` and, when it has its file,
  // that file; a site whose address changes gets its database record moved to the new
  // address.
  void ApplyToSite(CSite& site, const CImage* picture) const;
  // OK in edit mode, once CheckForOk passed: the trimmed fields into the site and its
  // database record.
  void SaveEdit(const CImage* picture);
  // A new site of the fields on the desk: null with the message to show (0 when the site
  // database told the adult already) and the field at fault.
  CSite* AddSite(CJoyvaleApp& app, const CImage* picture, uint32_t* message, bool* urlField);

 private:
  void LoadAddDefaults();
  void UpdateScope();

  CSite* site_;
  SiteSettingsFields fields_;
  bool modified_ = false;
  bool nameFollowsUrl_ = true;
  bool canGoUp_ = false;
  bool canGoDown_ = false;
};

}  // namespace jv
