// Where launcher threads send what they have to say: reports of the processes of watched
// programs and the messages of starts that failed. A dispatcher lives on the GUI thread for
// the life of the process; the threads post to it by queued calls and never wait for the
// GUI, so the desk can shut down while programs run. It hands each report to the current
// receiver (the desk window), or drops it when there is none.
#pragma once

#include <sys/types.h>

#include <QObject>
#include <ctime>
#include <functional>
#include <string>

#include "JvwsSharedExport.h"

// One report about a process of a watched program. The item is named, not pointed to: the
// adults may remake the item list while the program runs, so the receiver looks it up.
struct LaunchReport {
  enum class Kind {
    ProcessCreated,     // "AppletProcessCreated"
    ProcessTerminated,  // "AppletProcessTerminated"
    ReallyDied,         // "AppletReallyDied", right after each ProcessTerminated
  };
  Kind kind = Kind::ProcessCreated;
  pid_t pid = 0;
  std::string fileName;  // the item's file name and title
  std::string title;
  std::time_t startTime = 0;  // when the launcher thread started
};

class JVWSSHARED_EXPORT CLaunchDispatcher : public QObject {
 public:
  using Receiver = std::function<void(const LaunchReport&)>;
  using MessageShower = std::function<void(const std::string& text)>;

  // The process's dispatcher, made on first use on the application's thread; never deleted,
  // so a launcher thread that outlives everything else still has somewhere to post.
  static CLaunchDispatcher* Instance();

  // GUI thread. An empty receiver drops reports; the shower defaults to a warning box.
  void SetReceiver(Receiver receiver);
  void SetMessageShower(MessageShower shower);

  // Any thread.
  void Post(const LaunchReport& report);
  void PostMessage(const std::string& text);

 private:
  CLaunchDispatcher();

  Receiver m_receiver;
  MessageShower m_shower;
};
