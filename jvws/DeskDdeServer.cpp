/*
 * Answers DDE requests and commands on behalf of the desk. The server's descriptor is watched by a
 * socket notifier, so conversations are dispatched from the event loop, and the handlers pass on
 * to two static functions that work only through the DeskDdeHost callbacks. Requests read the
 * remaining time; commands are first parsed, then checked against the adults' section, and only
 * then carried out.
 */
#include "DeskDdeServer.h"

#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "CKid.h"
#include "DeskStrings.h"

namespace jv {
namespace {

// Prefixes are in lower case because they are searched for in the lowered copy of the command.
constexpr const char* kOpenPrefix = "[open(\"";
constexpr const char* kTimerPrefix = "[timer(\"";
constexpr const char* kTerminator = "\")]";

// Changes only A to Z and keeps the length, so a position found in the lowered text is valid in
// the original.
std::string AsciiLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
  return text;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return AsciiLower(a) == AsciiLower(b);
}

// The argument of the first command of `prefix`, in its own case; none when there is no such
// command or its argument is not closed.
std::optional<std::string> FindArgument(const std::string& command, const std::string& lower,
                                        const std::string& prefix) {
  const size_t start = lower.find(prefix);
  if (start == std::string::npos) return std::nullopt;
  const size_t from = start + prefix.size();
  // The first terminator after the prefix ends the argument: [timer("90")] yields 90.
  const size_t end = command.find(kTerminator, from);
  if (end == std::string::npos) return std::nullopt;
  return command.substr(from, end - from);
}

// The number at the start of `text`, 0 when there is none, within int's range.
int ReadNumber(const std::string& text) {
  // Trailing text is ignored, so "90abc" gives 90. A long can be wider than an int, hence the
  // clamp before the cast.
  const long value = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// Yields null both when no child is selected and when the child's time is unlimited, so callers
// need a single test.
CKid* LimitedKid(const DeskDdeHost& host) {
  CKid* kid = host.selectedKid ? host.selectedKid() : nullptr;
  return kid && kid->m_limitWebTime ? kid : nullptr;
}

}  // namespace

// The handlers capture this, so the object must stay where it was built. host_ is declared before
// server_ and therefore exists before any handler can use it.
DeskDdeServer::DeskDdeServer(const std::vector<std::string>& services, DeskDdeHost host)
    : host_(std::move(host)),
      server_({
          .connect = [](const std::string&, const std::string&) { return true; },
          .request = [this](const std::string&, const std::string&,
                            const std::string& item) { return AnswerRequest(host_, item); },
          .execute =
              [this](const std::string&, const std::string&, const std::string& command) {
                ExecuteDdeCommand(host_, command);
                return true;
              },
      }),
      notifier_(server_.fd(), QSocketNotifier::Read) {
  // A name another program serves already stays with it.
  for (const std::string& service : services) server_.registerService(service);
  QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { server_.dispatch(); });
}

std::optional<std::string> DeskDdeServer::AnswerRequest(const DeskDdeHost& host,
                                                        const std::string& item) {
  if (!EqualsIgnoringCase(item, DeskString(IDS_DDE_ITEM_TIMER))) return std::nullopt;
  CKid* kid = LimitedKid(host);
  if (kid == nullptr) return std::nullopt;
  return std::to_string(kid->GetRemainingWebTime());
}

void DeskDdeServer::ExecuteDdeCommand(const DeskDdeHost& host, const std::string& command) {
  // Cuts at the first NUL, which a command may carry as its end mark; without one the whole string
  // is kept.
  const std::string text = command.substr(0, command.find('\0'));
  const std::string lower = AsciiLower(text);
  const std::optional<std::string> address = FindArgument(text, lower, kOpenPrefix);
  const std::optional<std::string> number = FindArgument(text, lower, kTimerPrefix);
  if (!address && !number) return;
  // A host without this callback counts as closed, so nothing is changed.
  if (!host.adultSectionOpen || !host.adultSectionOpen()) {
    qInfo("Joyvale: DDE command ignored outside the adults' section");
    return;
  }
  if (address && host.addSites) host.addSites({*address});
  if (number) {
    if (CKid* kid = LimitedKid(host)) {
      kid->GetRemainingWebTime();  // a new day starts from zero used
      // The child stores time used, not time left. With 3600 seconds a day, setting 600 stores
      // 3000; setting 4000 would give -400 and is raised to 0, so the remaining time cannot exceed
      // the daily allowance.
      const long used = static_cast<long>(kid->m_dailyWebTime) - ReadNumber(*number);
      kid->m_webTimeUsed = static_cast<int>(std::clamp<long>(used, 0, INT_MAX));
    }
  }
}

}  // namespace jv
