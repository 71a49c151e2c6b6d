/*
 * Rethrows the exception being handled to sort it by type, then builds a text whose lines start
 * with the thread's id. An AException gives its name, text and location, a UpqException its
 * message, and anything else a single line.
 */
#include "ThreadExceptionReport.h"

#include <exception>

#include "AException.h"
#include "UpqException.h"

std::string threadExceptionReport(const AThreadId& thread) {
  const std::string p = std::string(thread.format()) + ": ";
  std::string report = "\n";
  auto head = [&] {
    report += p + "Caught an exception in a child thread by TEMPORARY code in the AThread\n";
    report += p + "library.  Below is the exception information.  Create an exception handler\n";
    report += p + "for your thread to get such information in the future.\n" + p + "\n";
  };
  try {
    // Without an exception being handled, this calls std::terminate.
    throw;
  } catch (const AException& e) {
    head();
    report += p + "The exception is derived from AException.\n";
    report += p + "Exception type is:  " + e.name() + "\n";
    report += p + "Message is:\n";
    report += p + " " + static_cast<const char*>(e.getErrorText()) + "\n";
    report += p + "Location is:  ";
    const AExceptionLocation location = e.getLocation();
    if (location.getFileName().length()) {
      report += std::string("file ") + static_cast<const char*>(location.getFileName()) + "; ";
    }
    if (location.getFunctionName().length()) {
      report +=
          std::string("function ") + static_cast<const char*>(location.getFunctionName()) + "; ";
    }
    if (location.getLineNumber()) report += "line " + std::to_string(location.getLineNumber());
    report += "\n";
  } catch (const UpqException& e) {
    head();
    char message[256];
    e.GetErrorMessage(message, sizeof message);
    report += p + "The exception is derived from CException.\n";
    report += p + "Message is:" + message + "\n";
  } catch (...) {
    // `p` is used inside the sentence too: if format() gives "7", it reads "child thread 7: not
    // derived from".
    report += p + "Unexpected error:  Caught an exception in a child thread " + p +
              "not derived from any supported exception class.\n";
  }
  return report;
}
