// The rule engines as the model sees them. The model runs rule programs only
// through these interfaces; the rule library implements them, so the model
// never depends on it. Tests pass doubles.
#pragma once

class IComponent;

/// The configuration's rule manager: one rule program per event.
class IRuleManager {
 public:
  virtual ~IRuleManager() = default;
  /// Runs "Rules\\Naming.txt" for the component (it names imported
  /// components); the program's result.
  virtual int RunNaming(IComponent& component) = 0;
};
