/*
 * Reads two answers, compares them, checks the length and only then calls StoreAdultPassword, so a
 * refusal at an earlier step leaves the settings as they were. ReadLine serves terminals and piped
 * input alike; AskHidden wraps it with a prompt and switches the echo off meanwhile. Failures
 * print a message and return 1.
 */
#include "SetAdultPassword.h"

#include <termios.h>
#include <unistd.h>

#include <QString>
#include <optional>
#include <string>

#include "AdultPassCheck.h"
#include "DeskStrings.h"
#include "Settings.h"
#include "StoredPassword.h"

namespace jv {
namespace {

// One line of `input` without its end; nothing at the end of the input.
std::optional<std::string> ReadLine(int input) {
  // Reading one byte at a time takes nothing past the line end, so the next call starts on the
  // next line. "ab" cut short by the end of the input still counts as a line, and a bare line end
  // gives an empty one.
  std::string line;
  char c = 0;
  ssize_t got = 0;
  while ((got = ::read(input, &c, 1)) == 1 && c != '\n') line += c;
  if (got != 1 && line.empty()) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Asks on the terminal with its echo off.
std::optional<std::string> AskHidden(int input, std::FILE* messages, const char* prompt) {
  std::fputs(prompt, messages);
  std::fflush(messages);
  termios saved{};
  // If the terminal's settings cannot be read, the echo stays as it is and nothing is restored
  // afterwards.
  const bool quiet = ::tcgetattr(input, &saved) == 0;
  if (quiet) {
    termios hidden = saved;
    hidden.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(input, TCSAFLUSH, &hidden);
  }
  std::optional<std::string> line = ReadLine(input);
  if (quiet) ::tcsetattr(input, TCSAFLUSH, &saved);
  std::fputs("\n", messages);
  return line;
}

}  // namespace

AdultPasswordStore StoreAdultPassword(const std::string& typed) {
  const std::optional<std::string> stored = StoredFormOfNewPassword(typed);
  if (!stored) return AdultPasswordStore::kNotHashed;
  if (WriteSettingString(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_ADULT_PASSWORD),
                         *stored) != 0) {
    return AdultPasswordStore::kNotWritten;
  }
  return AdultPasswordStore::kStored;
}

int RunSetAdultPassword(int input, std::FILE* messages) {
  std::optional<std::string> first;
  std::optional<std::string> second;
  if (::isatty(input)) {
    first =
        AskHidden(input, messages, "Nouveau mot de passe adultes (vide : pas de mot de passe) : ");
    if (first) second = AskHidden(input, messages, "Tapez-le à nouveau : ");
    // An unanswered repeat counts as empty, so it cannot match a non-empty first answer. For piped
    // input a single line stands for both.
    if (!second) second = std::string();
  } else {
    first = ReadLine(input);
    second = ReadLine(input);
    if (!second) second = first;
  }
  if (!first) {
    std::fputs("Aucun mot de passe lu : rien n'est changé.\n", messages);
    return 1;
  }
  if (*first != *second) {
    std::fputs("Les deux mots de passe diffèrent : rien n'est changé.\n", messages);
    return 1;
  }
  // Counted in QString units, as the dialog's field limit is, not in UTF-8 bytes: "é" takes two
  // bytes but counts as one.
  if (QString::fromStdString(*first).size() > AdultPassCheck::kMaxTyped) {
    std::fprintf(messages, "Le mot de passe adultes a au plus %d caractères : rien n'est changé.\n",
                 AdultPassCheck::kMaxTyped);
    return 1;
  }
  switch (StoreAdultPassword(*first)) {
    case AdultPasswordStore::kNotHashed:
      std::fprintf(messages, "%s\n", kPasswordNotHashed);
      return 1;
    case AdultPasswordStore::kNotWritten:
      std::fputs("Les paramètres de Joyvale n'ont pas pu être écrits.\n", messages);
      return 1;
    case AdultPasswordStore::kStored:
      break;
  }
  std::fputs(first->empty() ? "La section Adultes s'ouvre désormais sans mot de passe.\n"
                            : "Le mot de passe adultes est enregistré.\n",
             messages);
  return 0;
}

}  // namespace jv
