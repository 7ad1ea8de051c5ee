// The application's start and exit: the application directory from the
// machine key (or the current directory), the log's first and last lines, and
// the settings saved at exit with "APPLICATION_PATH" set. Also the registry
// store the shell keeps its keys in.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/frame.h>
#include <wx/init.h>

#include "app/tovrin_app.h"
#include "foundation/ini.h"
#include "foundation/log_file.h"
#include "foundation/product.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "test_support.h"

namespace {

using platform::RegistryHive;
using testsupport::ReadFile;

TEST(Registry, KeysAndValuesRoundTrip) {
  testsupport::TempDir tmp;
  const std::string user = tmp.dir() + "cfg/registry.ini";
  const std::string machine = tmp.dir() + "machine.ini";
  const std::string key = std::string(product::kRegistryKey) + "WndState\\PictureFrame";
  {
    platform::CRegistry reg(user, machine);
    EXPECT_FALSE(reg.KeyExists(RegistryHive::CurrentUser, key));
    EXPECT_TRUE(reg.WriteDword(RegistryHive::CurrentUser, key, "openstate", 1));
    EXPECT_TRUE(reg.WriteDword(RegistryHive::CurrentUser, key, "posx", 4000000000u));
    EXPECT_TRUE(reg.WriteString(RegistryHive::LocalMachine, product::kRegistryKey, "Path",
                                "/opt/with $HOME and spaces"));
  }
  platform::CRegistry reg(user, machine);
  std::uint32_t v = 0;
  EXPECT_TRUE(reg.KeyExists(RegistryHive::CurrentUser, key));
  EXPECT_TRUE(reg.ReadDword(RegistryHive::CurrentUser, key, "openstate", v));
  EXPECT_EQ(v, 1u);
  EXPECT_TRUE(reg.ReadDword(RegistryHive::CurrentUser, key, "posx", v));
  EXPECT_EQ(v, 4000000000u);
  EXPECT_FALSE(reg.ReadDword(RegistryHive::CurrentUser, key, "showCmd", v));
  EXPECT_FALSE(reg.ReadDword(RegistryHive::LocalMachine, key, "openstate", v));  // hives are apart
  std::string path;
  EXPECT_TRUE(reg.ReadString(RegistryHive::LocalMachine, product::kRegistryKey, "Path", path));
  EXPECT_EQ(path, "/opt/with $HOME and spaces");
  EXPECT_TRUE(reg.DeleteKey(RegistryHive::CurrentUser, key));
  EXPECT_FALSE(reg.KeyExists(RegistryHive::CurrentUser, key));
}

TEST(Application, InstallDirectoryFromTheMachineKeyElseCurrent) {
  testsupport::TempDir tmp;
  CTovrinApp app;
  app.SetRegistry(std::make_unique<platform::CRegistry>(tmp.dir() + "u.ini", tmp.dir() + "m.ini"));
  EXPECT_EQ(app.ReadInstallDirectory(), platform::CurrentDirectory());
  app.GetRegistry().WriteString(RegistryHive::LocalMachine, product::kRegistryKey, "Path", "/opt/tovrin");
  EXPECT_EQ(app.ReadInstallDirectory(), "/opt/tovrin/");
}

TEST(Application, ComponentInformationFile) {
  testsupport::TempDir tmp;
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(tmp.path());
  CTovrinApp app;
  app.WriteInfoText("dropped while closed");
  ASSERT_TRUE(app.OpenInfoFile());
  app.WriteInfoText("Plenwick Components Information");
  app.WriteInfoNewLine();
  app.CloseInfoFile();
  std::filesystem::current_path(cwd);
  EXPECT_EQ(ReadFile(tmp.dir() + "CompInfo.txt"), "Plenwick Components Information\n");
}

// A wx application on `appDir` (through the machine key), started as far as
// wxEntryStart; the caller runs OnInit and cleans up.
CTovrinApp* StartWx(const testsupport::TempDir& tmp, const std::string& appDir,
                    std::unique_ptr<platform::IPrompt> prompt = nullptr) {
  auto* app = new CTovrinApp;  // owned by wx from here on
  if (prompt != nullptr) app->SetPrompt(std::move(prompt));
  app->SetRegistry(std::make_unique<platform::CRegistry>(tmp.dir() + "user.ini", tmp.dir() + "machine.ini"));
  app->GetRegistry().WriteString(RegistryHive::LocalMachine, product::kRegistryKey, "Path", appDir);
  wxApp::SetInstance(app);
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  return wxEntryStart(argc, argv) ? app : nullptr;
}

TEST(Application, StartAndExitOnTheShippedData) {
  testsupport::TempDir tmp;
  const std::string appDir = tmp.dir() + "appdir/";
  testsupport::CopyTree(TOVRIN_DATA_DIR, appDir);
  const std::string iniFile = appDir + "Settings/dorvex_ini.xml";
  const std::string before = ReadFile(iniFile);

  CTovrinApp* app = StartWx(tmp, appDir);
  ASSERT_NE(app, nullptr);
  ASSERT_TRUE(app->CallOnInit());
  EXPECT_EQ(app->GetAppDirectory(), appDir);
  wxWindow* top = app->GetTopWindow();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetLabel().utf8_string(), product::kTitle);
  top->Close(true);
  app->ProcessIdle();  // destroys the closed frame
  app->OnExit();

  const std::string log = ReadFile(appDir + "Settings/Dorvex.log");
  EXPECT_EQ(log.rfind("\n", 0), 0u) << "the log begins with an empty line";
  EXPECT_NE(log.find(" *********Log Starting*********\n"), std::string::npos);
  const std::string closing = " *********Log Closing*********\n";
  ASSERT_GE(log.size(), closing.size());
  EXPECT_EQ(log.substr(log.size() - closing.size()), closing);

  // The settings are saved as they were but for the application directory.
  std::string after = ReadFile(iniFile);
  const std::string marker = "<APPLICATION_PATH V=\"" + appDir + "\"/>";
  const size_t at = after.find(marker);
  ASSERT_NE(at, std::string::npos);
  after.replace(at, marker.size(), "<APPLICATION_PATH V=\"\"/>");
  EXPECT_EQ(after, before);
  wxEntryCleanup();
}

TEST(Application, StartWithoutACatalogShowsWhyAndEndsWithCode3) {
  testsupport::TempDir tmp;
  const std::string appDir = tmp.dir() + "appdir/";
  testsupport::CopyTree(TOVRIN_DATA_DIR, appDir);
  std::filesystem::remove(appDir + "GeneralPurpose/Database/TableList.xml");

  auto prompt = std::make_unique<testsupport::CScriptedPrompt>();
  testsupport::CScriptedPrompt* shown = prompt.get();
  CTovrinApp* app = StartWx(tmp, appDir, std::move(prompt));
  ASSERT_NE(app, nullptr);
  EXPECT_FALSE(app->CallOnInit());
  EXPECT_EQ(CTovrinApp::GetStartupExitCode(), 3);
  ASSERT_EQ(shown->shown().size(), 1u);
  EXPECT_EQ(shown->shown()[0].style, platform::PromptStyle::Error);
  EXPECT_NE(shown->shown()[0].text.find("The component catalog could not be opened"), std::string::npos);
  const std::string log = ReadFile(appDir + "Settings/Dorvex.log");
  EXPECT_NE(log.find("CDatabase"), std::string::npos) << log;
  EXPECT_NE(log.find("*********Log Closing*********\n"), std::string::npos);
  wxEntryCleanup();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
