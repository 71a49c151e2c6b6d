/*
 * Leads the user through the upgrade, with each question going through ConversionView and each
 * program start through SystemActions. Start must have returned true before Run, because it fills
 * the folders that Run's steps use. Run then converts and perhaps removes the earlier edition,
 * offers the browser set-up, and ends with the restart question or the registration program. A
 * ConversionError from the first of these steps stops the rest.
 */
#include "UpgradeFlow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "AppsAndKidsConverter.h"
#include "FileFunctions.h"
#include "LegacyIni.h"
#include "OldEditionRemoval.h"
#include "ProcessLauncher.h"
#include "ScopedFd.h"
#include "UpgradeChecks.h"

namespace jv::maint {
namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

int SystemActions::StartProgram(const std::vector<std::string>& argv, bool wait) {
  ProcessLauncher launcher({argv, {}});
  if (launcher.failure()) return -1;
  LaunchFailure failure;
  if (!wait) return launcher.startDetached(failure) > 0 ? 0 : -1;
  int pipe[2];
  // With O_CLOEXEC a successful exec closes the child's write end by itself, so the parent can
  // tell a started program from a failed exec.
  if (::pipe2(pipe, O_CLOEXEC) != 0) return -1;
  ScopedFd readEnd(pipe[0]), writeEnd(pipe[1]);
  const pid_t pid = ProcessLauncher::forkChild();
  if (pid == 0) launcher.execInChild(writeEnd.get());
  if (pid < 0) return -1;
  // The parent must drop its own copy first, or the read end would never see the end of the pipe.
  writeEnd.reset();
  const bool started = !ProcessLauncher::awaitExec(readEnd.get());
  int status = 0;
  // Waits also after a failed exec, so that no zombie stays behind; a signal that interrupts the
  // wait only repeats it.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!started) return -1;
  // A program killed by a signal gives -1, the same as one that did not start.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool SystemActions::Restart() {
  return StartProgram({"systemctl", "reboot"}, true) == 0;
}

// `view` and `system` are kept as references and must outlive the flow.
UpgradeFlow::UpgradeFlow(ConversionView& view, SystemActions& system, std::string ownFolder,
                         std::string firstArgument)
    : view_(view),
      system_(system),
      ownFolder_(StripTrailingSeparators(std::move(ownFolder))),
      firstArgument_(std::move(firstArgument)) {}

bool UpgradeFlow::Start() {
  view_.SetWaitText("");
  view_.SetInfoText("");
  if (RestoreWindowsShell(kOldProgramFile)) {
    view_.Tell("",
               "Joyvale Hearthline was previously set as the Windows Shell.\r"
               "In order for Joyvale Surfkeep to function correctly, Setup \r"
               "has changed the Windows Shell back to the Windows explorer.  Please reboot \r"
               "and then re-run setup\r\rSetup will now close");
    return false;
  }
  oldFolder_ = FindOldProgramFolder();
  const auto current = FindCurrentProgramFolder();
  if (!current) {
    view_.Tell("",
               "Joyvale Surfkeep must be properly installed in order to run this product. "
               "Please run Setup.exe located at the root of your CD ROM");
    return false;
  }
  programFolder_ = *current;
  // "/opt/joyvale/program" gives "/opt/joyvale"; programFolder_ has no final '/', so the cut takes
  // off its last folder.
  productRoot_ = programFolder_.substr(0, programFolder_.rfind('/'));
  RemoveRunEntry(kOldProgramFile);
  return true;
}

bool UpgradeFlow::Run() {
  try {
    RunUpgrade();
  } catch (const ConversionError& error) {
    view_.Tell("", error.what());
    return false;
  }
  // False ends the run without FinishSetup, yet Run still returns true so that the window closes.
  if (!OfferBrowserSetup()) return true;
  FinishSetup();
  return true;
}

void UpgradeFlow::RunUpgrade() {
  // Comes before the early return, so the uninstall entry is updated even when there is no earlier
  // edition.
  RegisterUninstaller(programFolder_);
  if (oldFolder_.empty() ||
      !Exists(oldFolder_ + "/" + FindEntryIgnoringCase(oldFolder_, "Joyvale.ini"))) {
    return;
  }
  std::string question = "Would you like to uninstall your previous version of Joyvale now ?";
  if (view_.Ask("Upgrade?",
                "A previous verision of Joyvale has been detected on this system.\r"
                "If you had Joyvale Hearthline set to run automatically, it has been disabled.\r"
                "Would you like to copy all of your previous Kid settings to this version?")) {
    view_.SetWaitText("Please wait...");
    view_.SetInfoText("Converting Applications...");
    const Reporter tell = [this](const std::string& text) { view_.Tell("", text); };
    for (const unsigned bits : {kSystem, kReadOnly, kHidden}) {
      ClearFileAttributes(oldFolder_ + "/*.*", bits, tell);
    }
    // A ConversionError thrown here skips the removal question below, so the earlier edition's
    // files are not removed after a failed import.
    AppsAndKidsConverter(view_).ConvertAppsAndKids(oldFolder_);
    question = "Your applications and kids have been imported.\r" + question;
  }
  // The import above is still offered; only the removal is left out. The word must match exactly,
  // in capitals.
  if (firstArgument_ == "NODELETE") return;
  if (view_.Ask("Question", question)) {
    const Reporter tell = [this](const std::string& text) { view_.Tell("", text); };
    RemoveOldRegistryKeys(tell);
    if (!RemoveOldFiles(oldFolder_, tell)) {
      // Run catches this, shows the text and returns false.
      throw ConversionError("Cannot remove the folder " + oldFolder_);
    }
  } else {
    view_.Tell("",
               "You can remove your previous Joyvale at a later time by using the "
               "Add/Remove Applications icon in your control panel.");
  }
}

bool UpgradeFlow::OfferBrowserSetup() {
  const auto product = LegacyIni::Load(ownFolder_ + "/product.ini");
  // Without a product.ini the defaults given at each call apply.
  const auto get = [&](const char* key, const char* def) {
    return product ? product->Get("Shell Launch", key, def) : std::string(def);
  };
  if (IsBrowserVersionAtLeast("4.0.0.0")) return true;
  const bool install =
      view_.Ask("Question",
                "Pour que Joyvale fonctionne pleinement, Microsoft Internet Explorer 4.0 doit être "
                "installé.\rSouhaitez-vous l'installer sur votre système maintenant ?" +
                    std::string(11, ' '));
  // The answer picks which of two programs is started; "no" still starts the LaunchCommUpd one.
  std::string program = install ? get("LaunchIE4", "ie401\\ie4setup.exe")
                                : get("LaunchCommUpd", "ie401\\40Comupd.exe");
  std::replace(program.begin(), program.end(), '\\', '/');
  // The program path is one element of its own, so blanks in ownFolder_ do not split it. The
  // default "/r:n /q:1" adds two more, "/r:n" and "/q:1".
  std::vector<std::string> argv{ownFolder_ + "/" + program};
  for (std::string& argument : SplitWindowsCommandLine(
           install ? get("LaunchIE4Cmd", "/r:n /q") : get("LaunchCommUpdCmd", "/r:n /q:1"))) {
    argv.push_back(std::move(argument));
  }
  // Any text other than exactly "TRUE" means not waiting, and then the converter ends at once.
  const bool wait = (install ? get("IE4Wait", "TRUE") : get("CommUpdWait", "TRUE")) == "TRUE";
  if (!wait) {
    system_.StartProgram(argv, false);
    return false;
  }
  system_.MinimiseWindow(true);
  // The exit code is not used; FinishSetup looks at the system's state afterwards instead.
  system_.StartProgram(argv, true);
  system_.MinimiseWindow(false);
  return true;
}

void UpgradeFlow::FinishSetup() {
  // Asked only now, so that changes left pending by a browser set-up that was waited for count
  // too. While a restart is pending, the registration program is not started, whatever the answer.
  if (IsRebootPending()) {
    if (view_.Ask("Installation terminée",
                  "Des changements ont été effectués sur la configuration de Windows.\r"
                  "Il est conseillé de redémarrer l'ordinateur maintenant.\r\r"
                  "Souhaitez-vous redémarrer maintenant ?" +
                      std::string(12, ' '))) {
      system_.Restart();
    } else {
      view_.Tell(" ", "Joyvale ne fonctionnera correctement qu'après avoir relancé Windows." +
                          std::string(11, ' '));
    }
    return;
  }
  const std::string registration = productRoot_ + "/register/register";
  if (Exists(registration)) system_.StartProgram({registration}, false);
}

}  // namespace jv::maint
