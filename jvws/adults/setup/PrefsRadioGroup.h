// A group box of radio buttons whose choice is the index of the checked button, each button
// with an optional line of explanation under it.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QString>
#include <utility>
#include <vector>

class QLabel;
class QRadioButton;

class PrefsRadioGroup : public QGroupBox {
 public:
  // `choices`: each button's text and explanation (empty: none), in the order of their values.
  PrefsRadioGroup(const QString& title, const std::vector<std::pair<QString, QString>>& choices,
                  QWidget* parent);

  int Choice() const { return m_buttons.checkedId(); }
  void SetChoice(int choice);
  QRadioButton* Button(int choice) const;
  QButtonGroup* Buttons() { return &m_buttons; }

 protected:
  // The explanations wrap. The wizard lays its pages out without asking a wrapped text how
  // high its width makes it, so each explanation asks for that height itself.
  void resizeEvent(QResizeEvent* event) override;

 private:
  QButtonGroup m_buttons;
  std::vector<QLabel*> m_explanations;
};
