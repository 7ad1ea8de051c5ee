#include "tovrin_app.h"

wxIMPLEMENT_APP_NO_MAIN(CTovrinApp);

int main(int argc, char** argv) {
  const int rc = wxEntry(argc, argv);
  // A start that failed for a known reason ends with its own code.
  return CTovrinApp::GetStartupExitCode() != 0 ? CTovrinApp::GetStartupExitCode() : rc;
}
