// Test binaries that need a running GTK: one plain wx application for the
// whole binary.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (ctest's discovery) needs no display and no GTK.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) {
    // Otherwise the test fails without a word (no display, or GTK refused it).
    std::fprintf(stderr, "wx could not be started: DISPLAY=%s\n",
                 std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "(not set)");
    return 1;
  }
  const int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}
