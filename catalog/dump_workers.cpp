/*
 * Runs dump operations on background threads. Start hands one CTDump to a new thread, which lowers
 * its own priority and executes the chosen operation through Run. JoinAll waits for the threads,
 * and the destructor calls it, so none outlives the object.
 */
#include "catalog/dump_workers.h"

#include <sys/resource.h>
#include <unistd.h>

#include <exception>
#include <utility>

#include "catalog/dump.h"
#include "catalog/text.h"

using catalog::LogTo;

namespace {

// Below normal, so that dumping a large catalog does not slow the user
// interface. Best effort: a refusal leaves the worker at normal priority.
void LowerThisThreadsPriority() {
  constexpr int kBelowNormal = 10;
  (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kBelowNormal);
}

}  // namespace

CDumpWorkers::~CDumpWorkers() { JoinAll(); }

bool CDumpWorkers::Start(std::unique_ptr<CTDump> dump, Operation operation) {
  try {
    // Copying the pointer spares the thread from using this object; the log itself must live until
    // the join.
    CLogFile* log = log_;
    threads_.emplace_back([job = std::move(dump), operation, log]() mutable {
      LowerThisThreadsPriority();
      Run(std::move(job), operation, log);
    });
    return true;
  } catch (const std::exception& e) {
    LogTo(log_, CLogFile::kError, "CDatabase::DumpDatabase cannot start a dump worker: %s", e.what());
    return false;
  }
}

void CDumpWorkers::JoinAll() {
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
  threads_.clear();
}

int CDumpWorkers::Run(std::unique_ptr<CTDump> dump, Operation operation, CLogFile* log) {
  if (dump == nullptr || operation == nullptr) return 1;
  bool ok = false;
  // Everything is caught, since an exception leaving a thread's function would end the whole
  // program.
  try {
    ok = ((*dump).*operation)();
  } catch (const std::exception& e) {
    LogTo(log, CLogFile::kError, "CTDump worker stopped: %s", e.what());
  } catch (...) {
    LogTo(log, CLogFile::kError, "CTDump worker stopped.");
  }
  dump.reset();
  return ok ? 0 : 1;
}
