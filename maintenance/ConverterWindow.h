// The upgrade converter's window: a picture, two lines of progress text and a progress bar;
// every question is a message box. It runs the flow on its first activation.
#pragma once

#include <QWidget>

#include "UpgradeFlow.h"

class QLabel;
class QProgressBar;

namespace jv::maint {

class ConverterWindow : public QWidget, public ConversionView, public SystemActions {
  Q_OBJECT

 public:
  ConverterWindow(std::string ownFolder, std::string firstArgument);

  // The checks at start; false when the program must end.
  bool Start() { return flow_.Start(); }

  void SetWaitText(const std::string& text) override;
  void SetInfoText(const std::string& text) override;
  void SetProgressRange(int maximum) override;
  void StepProgress() override;
  void Tell(const std::string& title, const std::string& text) override;
  bool Ask(const std::string& title, const std::string& text) override;
  void MinimiseWindow(bool minimised) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void RunOnce();

  UpgradeFlow flow_;
  QLabel* iconImage_;
  QLabel* waitLabel_;
  QLabel* infoLabel_;
  QProgressBar* progressBar_;
  bool ranOnce_ = false;
};

}  // namespace jv::maint
