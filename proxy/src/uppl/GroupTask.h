// GroupTask: a group of scheduled tasks, built from the subkeys of its key; its members
// inherit the values it has. Members are owned and kept in load order.
#pragma once

#include <vector>

#include "AsyncTask.h"
#include "UpqExport.h"

class UPQ_EXPORT GroupTask : public AsyncTask {
 public:
  // Builds a member from every subkey; one that cannot be built is left out with a warning.
  GroupTask(AsyncTask* parent, SysDB* store);
  // Deletes the members.
  ~GroupTask() override;

  // Runs every member in order.
  void run(int multithreaded, int reserved, int signalled) override;
  // The earliest of the members' next runs later than `after`; 0 when none has one.
  long queryTaskNextRun(long after) override;
  // The group itself for its own key, else the first member that owns the key.
  AsyncTask* findKeyOwner(const LiteString& key) override;
  // Appends the task (a null task is refused with a warning) and becomes its parent.
  void registerNewMember(AsyncTask* task) override;
  // Builds a member from the subkey of that name.
  void registerNewMember(const LiteString& key) override;
  // Takes the first member that is that task out and deletes it.
  void deRegisterMember(AsyncTask* task) override;

  // Takes the member out without deleting it; false when it is no member.
  bool unlinkMember(AsyncTask* task);

 private:
  // Builds the member of that subkey; logs the warning `context` when it cannot.
  void addMember(const char* subkey, const char* context);

  std::vector<AsyncTask*> members_;
};
