// The desk's services of the running program: the real message boxes, sounds, the watch of
// minimised windows through the hook library, and the computer switched off through logind.
#pragma once

#include <QPointer>
#include <QWidget>

#include "DeskServices.h"
#include "LOGFONTA.h"

class CSplash;
namespace jv {
class CJoyvaleApp;
}

class SystemDeskServices final : public DeskServices {
 public:
  SystemDeskServices(jv::CJoyvaleApp& app, const LOGFONTA& deskFont, const int& scale);

  int RunKidPassword(QWidget* parent, CKid& kid, int scale) override;
  std::optional<std::string> RunKidNewPassword(QWidget* parent, CKid& kid, int scale) override;
  int RunAdultPassword(QWidget* parent, const std::string& stored) override;
  std::unique_ptr<AdultSection> OpenAdultSection(QWidget* parent) override;
  int ArtMessageBox(QWidget* parent, unsigned messageId, const ArtButtonSpec& yes,
                    const ArtButtonSpec& no) override;
  void Warning(QWidget* parent, const QString& text) override;
  void Beep() override;
  void PlayGreeting(CKid& kid) override;
  void PlayWaveUntilClick(unsigned id, const jv::ResourceModule& module, QWidget* window) override;
  void ShowSplash(QWidget* mainWindow) override;
  void CloseSplash() override;
  void ShowAbout(QWidget* parent) override;
  void ShowHelp(const QString& anchor, bool search) override;
  void RunPrinterSetup(QWidget* parent) override;
  void SetAppletHook(int mode, QWidget* desk) override;
  void UnhookAppletHook() override;
  bool PowerOff() override;

 private:
  static void PostAppletReport(void* context, const char* message, int pid, uint32_t window);

  jv::CJoyvaleApp& app_;
  const LOGFONTA& deskFont_;
  const int& scale_;
  QPointer<QWidget> hookTarget_;
  CSplash* splash_ = nullptr;  // the start-up picture while it shows
};
