// The worker threads that write the table dumps while the program goes on.
// The database owns them and joins them before it frees the rows they read.
#pragma once

#include <memory>
#include <thread>
#include <vector>

class CLogFile;
class CTDump;

class CDumpWorkers {
 public:
  /// One of the table operations of CTDump (DumpTable, ExportTable).
  using Operation = bool (CTDump::*)();

  explicit CDumpWorkers(CLogFile* log) : log_(log) {}
  /// Joins every worker still running.
  ~CDumpWorkers();
  CDumpWorkers(const CDumpWorkers&) = delete;
  CDumpWorkers& operator=(const CDumpWorkers&) = delete;

  /// Starts a worker at below-normal priority that runs `operation` on `dump`
  /// and then deletes it. False (logged) when no thread could be started.
  bool Start(std::unique_ptr<CTDump> dump, Operation operation);
  /// Waits for every worker started so far.
  void JoinAll();
  /// The number of workers started and not yet joined.
  size_t GetCount() const { return threads_.size(); }

  /// The worker procedure: 0 when the operation succeeded, 1 otherwise (also
  /// without a dump). Every exception is caught and logged here, as nothing
  /// above a thread could catch it.
  static int Run(std::unique_ptr<CTDump> dump, Operation operation, CLogFile* log);

 private:
  CLogFile* log_;
  std::vector<std::thread> threads_;
};
