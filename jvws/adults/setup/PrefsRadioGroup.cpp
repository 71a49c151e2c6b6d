/*
 * Makes one radio button per choice, with its position as its id in the button group, so the
 * checked id is the choice itself. The explanation labels are kept so that each resize can fit
 * their height to their new width.
 */
#include "PrefsRadioGroup.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

PrefsRadioGroup::PrefsRadioGroup(const QString& title,
                                 const std::vector<std::pair<QString, QString>>& choices,
                                 QWidget* parent)
    : QGroupBox(title, parent), m_buttons(this) {
  auto* layout = new QVBoxLayout(this);
  int value = 0;
  for (const auto& [text, explanation] : choices) {
    auto* button = new QRadioButton(text, this);
    // Counted before the test for an explanation, so a choice without one still takes its number.
    // With no button checked, Choice gives -1.
    m_buttons.addButton(button, value++);
    layout->addWidget(button);
    if (explanation.isEmpty()) continue;
    auto* label = new QLabel(explanation, this);
    label->setWordWrap(true);
    label->setContentsMargins(20, 0, 0, 6);
    layout->addWidget(label);
    m_explanations.push_back(label);
  }
}

void PrefsRadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  for (QLabel* label : m_explanations) {
    label->setMinimumHeight(label->heightForWidth(label->width()));
  }
}

void PrefsRadioGroup::SetChoice(int choice) {
  if (QAbstractButton* button = m_buttons.button(choice)) button->setChecked(true);
}

QRadioButton* PrefsRadioGroup::Button(int choice) const {
  return static_cast<QRadioButton*>(m_buttons.button(choice));
}
