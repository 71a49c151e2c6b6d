/*
 * Holds the desk's French texts and technical names in one table and gives them out by id. The
 * table is registered under a name, and DeskString searches it under that name before it falls
 * back to StringTable's general lookup. The overload with an argument builds on the plain one and
 * fills the text's first %1. Callers receive their own std::string, so changing a result does not
 * touch the table. Other code, such as the sound player, takes its setting names from here as well
 * as its captions.
 */
#include "DeskStrings.h"

#include <optional>

#include "StringTable.h"

namespace jv {
namespace {

// Messages for people stand beside strings the program matches on: setting keys, section names,
// file and folder names, command switches. The first kind can be reworded; changing the second
// breaks the link to what is already stored. IsSoundEnabled, for example, reads IDS_PLAY_SOUND in
// the section IDS_GENERAL_SECTION, so a new spelling of either would miss the saved value and
// return the default, 1. Accents belong to such names too. Each id stands next to its text, so an
// entry's position does not decide which id it answers to.
const StringEntry kDeskStrings[] = {
    {IDS_PRODUCT_NAME, "Joyvale"},
    {IDS_WELCOME_FILE, "welcome.wav"},
    {IDS_AUTO_SECURE_SECOND_PROCESS_DEFAULT, "xdg-open,gio,flatpak"},
    {IDS_ICON_VIEW_STYLE, "IconViewStyle"},
    {IDS_GUEST_NAME, "Invité"},
    {IDS_NAME_SEPARATOR, "_"},
    {IDS_SOFTWARE, "Software"},
    {IDS_MAKER, "Quorly"},
    {IDS_CHILDREN_FOLDER, "Enfants"},
    {IDS_KID_INI, "kid.ini"},
    {IDS_BASE_LIST_FOLDER, "Liste de base"},
    {IDS_BASE_LIST_ITEMS_FOLDER, "Applications et sites Web"},
    {IDS_ITEM_EXTENSION, "Encre"},
    {IDS_SHORTCUT_PREFIX, "Raccourci vers "},
    {IDS_WORK_FOLDER, "ad1"},
    {IDS_WORK_SLOT_PREFIX, "jv"},
    {IDS_PREFS_FOLDER, "préfs"},
    {IDS_EXCLUDED_FOLDER, "Applications et sites Web exclus"},
    {IDS_EXCLUDED_SEPARATOR, "-"},
    {IDS_PASSWORD, "Password"},
    {IDS_PASSWORD_ENABLED, "PasswordEnabled"},
    {IDS_MULTI_APP, "MultiApp"},
    {IDS_IS_PRINTING_ALLOWED, "IsPrintingAllowed"},
    {IDS_DEFAULT_CHILD_SECTION, "Paramètres de l'enfant par défaut"},
    {IDS_CHECKING_CHILDREN,
     "Validation de la liste d'utilisateurs de Joyvale, Vidolo - Patientez s'il vous plaît"},
    {IDS_CHECKING_BASE_LIST,
     "Validation de la liste de base de Joyvale, Vidolo - Patientez s'il vous plaît"},
    {IDS_INTERNET_CONNECTION_TYPE, "InternetConnectionType"},
    {IDS_GENERAL_SECTION, "Paramètres généraux"},
    {IDS_INTERNET_AUTO_DISCONNECT, "InternetAutoDisconnect"},
    {IDS_SHOW_ADD_APP_INSTRUCT, "ShowAddAppInstruct"},
    {IDS_EXIT_OPTIONS, "ExitOptions"},
    {IDS_ADULT_PASSWORD, "AdultPassword"},
    {IDS_STARTUP_OPTIONS, "StartupOptions"},
    {IDS_AUTO_SECURE_SECOND_PROCESS, "AutoSecureSecondProcess"},
    {IDS_VERSION, "Version"},
    {IDS_RELAX_LAUNCHING, "Relax Launching"},
    {IDS_IS_GUEST_ENABLED, "IsGuestEnabled"},
    {IDS_AUTO_ADD_APP, "AutoAddApp"},
    {IDS_LIMIT_APPS_ORDER, "LimitAppsOrder"},
    {IDS_LIMIT_SITES_ORDER, "LimitSitesOrder"},
    {IDS_SECURITY, "Sécurité"},
    {IDS_SITE_ACCESS_LEVEL, "SiteAccessLevel"},
    {IDS_SITE_ICON_ID, "SiteIconID"},
    {IDS_SITE_ICON_PATH, "SiteIconPath"},
    {IDS_DESKS_SECTION, "Desks"},
    {IDS_ACCESSORIES_SECTION, "Accessories"},
    {IDS_NUM_DESKS, "NumDesks"},
    {IDS_NUM_ACCESSORIES, "NumAccessories"},
    {IDS_ACCESSORY, "Accessory"},
    {IDS_DESK, "Desk"},
    {IDS_INSTALL_PATH, "Install Path"},
    {IDS_DOMAIN_TYPES, "DomainTypes"},
    {IDS_DATABASE_NAME, "Database"},
    {IDS_ONE_COPY_ONLY,
     "Vous ne pouvez utiliser qu'une seule copie de %1 en même temps sur votre ordinateur."},
    {IDS_PROGRAM_FOLDER, "JVC"},
    {IDS_KID_PICTURE_FILE, "KidIcon.bmp"},
    {IDS_DDE_SERVICE_JVIS, "jvis"},
    {IDS_PROXY_DATABASE_PATH, "Proxy Database Path"},
    {IDS_SITE_ENABLE_FORMS, "SiteEnableForms"},
    {IDS_SITE_ENABLE_JAVA, "SiteEnableJAVA"},
    {IDS_SITE_DEFAULTS_SECTION, "Site Defaults"},
    {IDS_DDE_SERVICE_JOYVALE, "Joyvale"},
    {IDS_DDE_ITEM_TIMER, "TIMER"},
    {IDS_SITE_ENABLE_SCRIPTS, "SiteEnableScripts"},
    {IDS_USE_SETUP_WIZARD, "UseSetupWizard"},
    {IDS_PLAY_SOUND, "PlaySound"},
    {IDS_SCALE_DISPLAY, "ScaleDisplay"},
    {IDS_SHOW_VISIT_SITE_DLG, "ShowVisitSiteDlg"},
    {IDS_MRUS_SECTION, "MRUs"},
    {IDS_LAST_WAVE_PATH, "LastWavePath"},
    {IDS_VISIT_SITE_KIDS_EYE_VIEW, "VisitSiteKidsEyeView"},
    {IDS_RUN_SERVICES_KEY, "Software\\Microsoft\\Windows\\CurrentVersion\\RunServices"},
    {IDS_NAME_CUT, "Erreur Joyvale : changement de \"%1\" en \"%2\"."},
    {IDS_SITE_ALREADY_ADDED,
     "La page de démarrage de ce site Web a déjà été ajoutée à Joyvale. Vous ne pouvez pas "
     "l'ajouter à nouveau."},
    {IDS_SITE_EXTENSION, "url"},
    {IDS_INTERNET_SHORTCUT_SECTION, "InternetShortcut"},
    {IDS_SITE_SETTINGS_SECTION, "SiteSettings"},
    {IDS_SITE_ADD_FAILED,
     "Une erreur s'est produite lors de l'ajout de ce site à Joyvale.\nIl se peut que le site "
     "ne se lance pas correctement à partir des bureaux."},
    {IDS_INVALID_URL, "URL invalide."},
    {IDS_BROWSER_NOT_INSTALLED,
     "La version du navigateur nécessaire à Joyvale pour accéder à\r\nInternet n'est pas "
     "installée. Réinstallez Joyvale."},
    {IDS_REPAIRING_SITE_LIST,
     "Réparation de la liste de base de Joyvale, Vidolo - Patientez s'il vous plaît"},
    {IDS_SCHEME_NOT_SUPPORTED,
     "Joyvale, Vidolo ne gère pas le protocole spécifié par cet URL\r\ncar il peut conduire à "
     "une perte de sécurité. Cet URL ne sera pas ajouté."},
    {IDS_TCPIP_NOT_CONFIGURED,
     "La connexion Internet de cet ordinateur n'est pas correctement configurée.\n\nSi cet "
     "ordinateur est connecté à Internet, vérifiez les paramètres réseau du système.\n\nS'il "
     "n'est pas connecté, cette fonction n'est pas disponible."},
    {IDS_BROWSER_TITLE, "Navigateur Joyvale"},
    {IDS_MODEM_CONFLICT,
     "Joyvale a été paramétré pour être connecté à Internet via un modem.\n\nCe paramètrage "
     "entre en conflit avec les paramètres réseau du système. Vérifiez\nles propriétés de "
     "connexion du système. "},
    {IDS_LAN_CONFLICT,
     "Joyvale a été paramétré pour être connecté à Internet via une connexion permanente "
     "(LAN).\n\nCe paramètrage entre en conflit avec les paramètres réseau du système.  "
     "Vérifiez les\npropriétés de connexion du système. "},
    {IDS_CHILD_NO_CONNECTION,
     "Impossible de se connecter à Internet.\n\nDemande à un adulte de vérifier\nles "
     "paramètres Internet dans la section Adultes."},
    {IDS_SITE_NAME_TOO_LONG, "Tapez un nom de site de moins de %1 caractères."},
    {IDS_REMOVE_SITE_QUESTION,
     "Êtes-vous sûr de vouloir supprimer '%1' définitivement ? Cette suppression affectera tous "
     "les utilisateurs."},
    {IDS_REMOVE_SITES_QUESTION,
     "Êtes-vous sûr de vouloir supprimer ces %1 sites définitivement ? Cette suppression "
     "affectera tous les utilisateurs."},
    {IDS_TYPE_SITE_NAME, "Tapez un nom de site."},
    {IDS_NEW_SITE_URL, "http://"},
    {IDS_ADDING_SITES, "Ajout de sites Web en cours..."},
    {IDS_ADULT_SWITCH, "/a"},
    {IDS_START_BROWSER, "Lancement du navigateur"},
    {IDS_VISIT_SITE, "Visite du site..."},
    {IDS_SELECT_SITE_FIRST, "Sélectionnez d'abord un site."},
    {IDS_TYPE_START_PAGE, "Entrez une page de démarrage."},
    {IDS_NO_ADD_SITES_SWITCH, "/s"},
    {IDS_IMPORT_SITES_TITLE, "Importation de site(s)"},
    {IDS_READING_SITES, "Extraction d'informations sur le site Web"},
    {IDS_SOME_URLS_ADDED,
     "Certains de ces URL ont déjà été ajoutés à Joyvale. Vous ne pouvez pas les ajouter à "
     "nouveau."},
    {IDS_ALL_URLS_ADDED,
     "Tous les URL de site ont déjà été ajoutés à Joyvale. Vous ne pouvez pas les ajouter à "
     "nouveau."},
    {IDS_ONE_URL_ADDED,
     "L'un de ces URL a déjà été ajouté à Joyvale. Vous ne pouvez pas l'ajouter à nouveau."},
    {IDS_PRINTER_FILE, "Printer.inf"},
    {IDS_NAME_FORBIDDEN_CHARACTERS, "\\/;*?\"<>|_:"},
    {IDS_AOL_PASSWORD, "AOLPassword"},
    {IDS_AOL_SCREEN_NAME, "AOLScreenName"},
    {IDS_AOL_BEING_USED, "AOLBeingUsed"},
    {IDS_INTERNET_AUTO_DISCONNECT_AFTER_BROWSER_CLOSED, "InternetAutoDisconnectAfterBrowserClosed"},
    {IDS_INTERNET_TIME_DISCONNECT_AFTER_BROWSER_CLOSED, "InternetTimeDisconnectAfterBrowserClosed"},
    {IDS_REGISTRY_FIXER_VALUE, "JV Registry Fixer"},
    {IDS_REGISTRY_FIXER_PROGRAM, "JVFixReg.exe"},
    {IDS_RUN_ONCE_KEY, "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce"},
    {IDS_ENABLE_TCPIP_CHECK, "EnableTCPIPCheck"},
    {IDS_WAIT_FOR_LOGON_PASSWORD, "WaitForLogonPassword"},
    {IDS_KID_NAMES_FILE, "kidnames.inf"},
    {IDS_NO_WEB_TIME_LEFT, "Désolé, tu n'as plus de temps Internet disponible pour aujourd'hui."},
    {IDS_CLOSE_ALL_PROGRAMS, "Ferme toutes les applications avant de quitter."},
    {IDS_LEAVE_ANYWAY,
     "Une ou plusieurs applications sont encore ouvertes. Souhaitez-vous quittez le bureau "
     "malgré tout ?"},
    {IDS_DISCONNECT_QUESTION, "Êtes-vous sûr de vouloir vous déconnecter d'Internet ?"},
    {IDS_PRINT_SWITCH, "/p"},
    {IDS_AOL_SWITCH, "/l"},
    {IDS_IPC_CHANNEL, "Joyvale"},
    {IDS_POWER_OFF_FAILED, "L'ordinateur n'a pas pu être éteint."},
    {IDS_LAUNCH_FAILED, "Impossible de lancer l'application '%1'."},
    {IDS_DDE_SERVICE_JBROWSER, "JBROWSER"},
    {IDS_BROWSER_PROGRAM, "jbrowser.exe"},
    {IDS_PIF, "pif"},
    {IDS_BROWSER_OPEN_SWITCH, "/o"},
    {IDS_CANNOT_ADD_DESK, "L'application Joyvale ne peut être ajoutée à un bureau.\n\n"},
    {IDS_ADD_WEB_PAGE,
     "Ajouter le type de fichier (%1)\nsur un bureau peut poser un problème de sécurité. Si "
     "l'enfant lance ce\ntype de fichier, cela pourrait lui donner un accès sans restriction à "
     "Internet.\n\n"},
    {IDS_ADD_WEB_PAGE_HINT,
     "Si ce fichier contient des adresses de sites Web, essayez de l'ajouter à l'aide de "
     "l'onglet\n 'Sites Web'.\n\n"},
    {IDS_ADD_FOLDER,
     "Ajouter un dossier(%1) sur un bureau peut poser un\n problème de sécurité. Si l'enfant lance "
     "ce type de fichier\ncela pourrait lui donner un accès sans restriction à votre "
     "ordinateur.\n\n"},
    {IDS_FILE_NOT_FOUND, "Le fichier '%1' n'a pu être trouvé.\n\n"},
    {IDS_ADD_QUESTION, "Souhaitez-vous toujours ajouter ce fichier à Joyvale ?\n"},
    {IDS_ADD_AS_PROGRAM_QUESTION,
     "Souhaitez-vous toujours ajouter ce fichier à Joyvale en tant qu'application ?\n"},
    {IDS_ADD_SITE_SHORTCUT,
     "'%1' est un raccourci vers un site Web. Ajoutez-le à l'onglet 'Sites Web'."},
    {IDS_LAUNCH_BAD_FOLDER, "Répertoire invalide."},
    {IDS_LAUNCH_NO_FILE, "Ce fichier n'existe pas."},
    {IDS_LAUNCH_ACCESS_DENIED, "Accès refusé."},
    {IDS_LAUNCH_BAD_FORMAT, "Format de fichier incorrect."},
    {IDS_AUTORUN_FILE, "Autorun.inf"},
    {IDS_AUTORUN_SECTION, "autorun"},
    {IDS_AUTORUN_OPEN, "open"},
    {IDS_AUTORUN_ICON, "icon"},
    {IDS_INSERT_DISC, "Insérez le cédérom approprié dans le lecteur."},
    {IDS_IMPORTING_PICTURE, "Importation d'image en cours..."},
    {IDS_LARGE_PICTURE,
     "Ceci est un gros fichier d'image.\nImporter cette image pourrait rendre votre système "
     "inopérationnel\npour quelques temps.\n\nSouhaitez-vous continuer ?"},
    {IDS_PRINT_SETUP_TITLE, "Format d'impression"},
    {IDS_PRINTER_FILE_NOT_SAVED,
     "Le choix de l'imprimante n'a pas pu être enregistré.\nLe choix précédent est conservé."},
    {IDS_SELECT_CHILD_FIRST, "Sélectionnez d'abord un enfant."},
    {IDS_REMOVE_CHILD_QUESTION, "Êtes-vous sûr de vouloir supprimer %1 ?"},
    {IDS_KID_SETTINGS_CAPTION, "Paramètres de l'enfant - "},
    {IDS_TYPE_FIRST_NAME, "Tapez un prénom."},
    {IDS_NAME_IN_USE,
     "Ce nom est déjà utilisé par un autre utilisateur de Joyvale. Choisissez-en un autre."},
    {IDS_ADD_BUTTON, "Ajouter"},
    {IDS_FINISH_BUTTON, "Terminer"},
    {IDS_REMOVE_CHILDREN_QUESTION, "Êtes-vous sûr de vouloir supprimer ces %1 enfants ?"},
    {IDS_SETTINGS_PREFIX, "Paramètres - "},
    {IDS_ADD_PREFIX, "Ajout - "},
    {IDS_SHOW_ALL, "Tout afficher"},
    {IDS_HIDE_ALL, "Tout masquer"},
    {IDS_SHOW, "Afficher"},
    {IDS_HIDE, "Masquer"},
    {IDS_LAUNCH_PATH_INVALID,
     "L'option Lancer l'application nécessite un chemin valide pour l'application."},
    {IDS_IMPORT_SOUND_TITLE, "Importer un fichier son"},
    {IDS_DELETE_GREETING_QUESTION, "Êtes-vous sûr de vouloir supprimer ce message de bienvenue ?"},
    {IDS_RECORD_GREETING_TITLE, "Enregistrez le message de bienvenue"},
    {IDS_RESET_GREETING, "Redéfinir"},
    {IDS_ERASE_GREETING, "Effacer"},
    {IDS_READING_CHILDREN, "Extraction d'informations sur l'enfant"},
    {IDS_WEB_MINUTES_RANGE,
     "Le temps d'accès à Internet doit être compris entre 5 et 180 minutes."},
    {IDS_TOO_MANY_SITES_CHOSEN,
     "En ajoutant ces sites, vous aurez %1 sites en trop par rapport au maximum autorisé par "
     "Joyvale."},
    {IDS_NO_VALID_SITE_FOUND,
     "Joyvale ne parvient pas à trouver de site Web valide dans ce fichier."},
    {IDS_TARGET_NOT_OPENED, "Le fichier cible, %1, ne peut être ouvert. "},
    {IDS_OPTIONS_CAPTION, "Options"},
    {IDS_PASSWORD_CHANGED, "Le mot de passe a été modifié avec succès."},
    {IDS_CONFIRM_PASSWORD, "Veuillez confirmer votre mot de passe."},
    {IDS_PASSWORDS_DIFFER, "Les mots de passe ne correspondent pas. Essayez à nouveau."},
    {IDS_MANUAL_START_WARNING,
     "Attention : si Joyvale est lancé manuellement et que l'enfant peut retourner au bureau "
     "de l'ordinateur, l'enfant pourra accéder au disque dur et à tous les fichiers de "
     "l'ordinateur.\n\nPour plus de sécurité, lancez Joyvale à l'ouverture de la session ou "
     "ne laissez pas l'enfant retourner au bureau de l'ordinateur."},
    {IDS_AOL_PASSWORD_SAVED, "Le changement de mot de passe AOL a été enregistré."},
    {IDS_DISCONNECT_MINUTES_RANGE,
     "Le temps de déconnexion doit être compris entre 1 et 60 minutes."},
    {IDS_AOL_NOT_INSTALLED,
     "Joyvale a déterminé qu'America Online n'est pas correctement installé. Si vous souhaitez "
     "utiliser AOL comme fournisseur d'accès Internet, quittez Joyvale et installez America "
     "Online avant de continuer."},
    {IDS_TYPE_PASSWORD, "Tapez un mot de passe."},
    {IDS_AOL_FILE_MISSING,
     "Joyvale n'est pas en mesure d'utiliser America Online correctement car le fichier %1 ne "
     "peut être trouvé.\n\n Réinstallez Joyvale, Vidolo et essayez à nouveau."},
    {IDS_SELECT_PROGRAM_FIRST, "Sélectionnez d'abord une application."},
    {IDS_REMOVE_PROGRAM_QUESTION,
     "Êtes-vous sûr de vouloir supprimer '%1' définitivement ? Cette suppression affectera tous "
     "les utilisateurs."},
    {IDS_REMOVE_PROGRAMS_QUESTION,
     "Êtes-vous sûr de vouloir supprimer ces %1 applications ? Cette suppression affectera tous "
     "les utilisateurs."},
    {IDS_SEARCHING_START_MENU, "Recherche dans le menu des applications en cours..."},
    {IDS_ADDING_PROGRAMS, "Ajout d'applications en cours..."},
    {IDS_TOO_MANY_PROGRAMS,
     "En ajoutant ces applications, vous aurez %1 applications en trop par rapport au maximum "
     "autorisé dans Joyvale."},
    {IDS_REMOVE_ITEM_BEFORE_ADDING,
     "Pour pouvoir en ajouter un ou une autre, il vous faudra d'abord supprimer une application ou "
     "un site Web."},
    {IDS_TYPE_PROGRAM_NAME, "Tapez un nom pour cette application."},
    {IDS_TYPE_PROGRAM_PATH, "Tapez un chemin de fichier pour cette application."},
    {IDS_READING_PROGRAMS, "Extraction d'informations sur l'application"},
};
// The name given here has to be the literal that DeskString passes to lookupIn. If the two differ,
// the first lookup no longer finds these entries and each call depends on the general lookup
// instead. It is a key between the two places, not a text for the screen, so it need not follow a
// change of IDS_PRODUCT_NAME. The registration stands after the array because it refers to it, and
// inside the unnamed namespace because the array is visible in this source file alone.
JV_STRING_TABLE("Joyvale", kDeskStrings);

}  // namespace

// Resolves an id in two steps, the desk's table and then the general lookup, and returns the text
// as stored, with its markers still in it. IDS_FILE_NOT_FOUND, for instance, comes back with '%1'
// in place of the file name. Use this form for texts without a marker, or when the caller fills
// the markers itself, as it must for IDS_NAME_CUT with its %1 and %2. The texts hold accented
// letters, so size() counts bytes, not characters; cutting one at a byte position can split a
// letter.
std::string DeskString(uint32_t id) {
  // Asking by table name first makes the desk's wording win when another table uses the same id.
  // The test is whether an entry was found, not whether it has any text: an entry with an empty
  // string would be returned as it is and would not lead to the general lookup. The optional lives
  // just for this statement, and the return copies the string out of it.
  if (std::optional<std::string> own = StringTable::lookupIn("Joyvale", id)) return *own;
  // Reached when the desk's table has no entry for the id. Callers can therefore use DeskString
  // for ids kept in other tables too, and what an id unknown everywhere yields is decided by
  // StringTable::text.
  return StringTable::text(id);
}

// Fills the first %1 of a text with `argument`, which goes in unchanged: no quotes are added, no
// number is formatted. Quotes around a name come from the table's text, so callers pass the bare
// name, and counts have to be turned into strings beforehand. With "40", IDS_SITE_NAME_TOO_LONG
// becomes "Tapez un nom de site de moins de 40 caractères." The id is looked up as in the plain
// form, so a text from the general lookup is filled in the same way.
std::string DeskString(uint32_t id, const std::string& argument) {
  // A local copy, so the replacement below changes this result alone and the next call with the
  // same id finds its %1 again.
  std::string text = DeskString(id);
  // The position is a byte index. In IDS_FILE_NOT_FOUND the text "Le fichier '" takes bytes 0 to
  // 11, so `at` is 12; replacing 2 bytes there with "a.txt" gives "Le fichier 'a.txt' n'a pu être
  // trouvé." followed by its two line breaks. Accented letters ahead of the marker shift the index
  // but do no harm, because both characters of "%1" are single bytes in UTF-8 and cannot be part
  // of another letter.
  const size_t at = text.find("%1");
  // Without a marker the text is returned unchanged and the argument is dropped; replacing at npos
  // would throw std::out_of_range. One replacement is made and its result is not searched again,
  // so an argument that itself contains "%1" stays as given. Other markers remain: IDS_NAME_CUT
  // still holds "%2" afterwards, and the caller has to fill it. If the argument may contain "%2",
  // a plain search for that marker would hit the argument first, as it stands earlier in the text.
  if (at != std::string::npos) text.replace(at, 2, argument);
  return text;
}

}  // namespace jv
