// The application's start and exit: the application directory from the
// machine key (or the current directory), the log's first and last lines, and
// the settings saved at exit with "APPLICATION_PATH" set; start-up failures
// (no application directory, a missing, empty or truncated settings file, no
// catalog) that show one message naming what failed, from the message file or
// built in, end with code 3 and leave the settings file as it was; a read-only
// settings file kept; a build's application directory refreshed without
// losing the saved settings. Also the registry store the shell keeps its keys in.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <wx/frame.h>
#include <wx/init.h>

#include "app/tovrin_app.h"
#include "foundation/ini.h"
#include "foundation/log_file.h"
#include "foundation/message_list.h"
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

// A wx application on `appDir` (through the machine key; none when empty),
// started as far as wxEntryStart; the caller runs OnInit and cleans up.
CTovrinApp* StartWx(const testsupport::TempDir& tmp, const std::string& appDir,
                    std::unique_ptr<platform::IPrompt> prompt = nullptr) {
  auto* app = new CTovrinApp;  // owned by wx from here on
  if (prompt != nullptr) app->SetPrompt(std::move(prompt));
  app->SetRegistry(std::make_unique<platform::CRegistry>(tmp.dir() + "user.ini", tmp.dir() + "machine.ini"));
  if (!appDir.empty())
    app->GetRegistry().WriteString(RegistryHive::LocalMachine, product::kRegistryKey, "Path",
                                   appDir);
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

// The current directory for the life of the object.
class CInFolder {
 public:
  explicit CInFolder(const std::filesystem::path& dir) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~CInFolder() { std::filesystem::current_path(before_); }
  CInFolder(const CInFolder&) = delete;
  CInFolder& operator=(const CInFolder&) = delete;

 private:
  std::filesystem::path before_;
};

// Every occurrence of `what` in `text` replaced by `with`.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// The files and folders below `dir`.
std::set<std::string> Listing(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    names.insert(entry.path());
  return names;
}

// What one failed start showed and left behind.
struct CFailedStart {
  bool started = true;
  int exitCode = 0;
  std::vector<testsupport::CScriptedPrompt::Shown> shown;
};

// Starts on `appDir`, named by the machine key, or with no key from `appDir`
// as the current folder.
CFailedStart StartOn(const testsupport::TempDir& tmp, const std::string& appDir, bool fromKey) {
  auto prompt = std::make_unique<testsupport::CScriptedPrompt>();
  testsupport::CScriptedPrompt* boxes = prompt.get();
  CFailedStart result;
  CTovrinApp* app = StartWx(tmp, fromKey ? appDir : std::string(), std::move(prompt));
  if (app == nullptr) return result;
  {
    CInFolder cwd(appDir);
    result.started = app->CallOnInit();
  }
  result.exitCode = CTovrinApp::GetStartupExitCode();
  result.shown = boxes->shown();
  wxEntryCleanup();
  return result;
}

// Each failure as a new user meets it: the one message names the file or the
// folder and says what to do, with the same words whether they come from the
// English message file or, without one, from the program itself; the start
// ends with code 3 and the settings file is left as it was.
TEST(Application, StartupFailuresSayWhatFailedAndEndWithCode3) {
  const std::string key = std::string("HKEY_LOCAL_MACHINE\\") + product::kRegistryKey;
  struct Case {
    const char* label;
    bool fromKey;
    std::function<void(const std::string& appDir)> damage;  // on a copy of the shipped data
    std::vector<std::string> named;  // "{ini}", "{dir}", "{key}", "{machine}" are filled in
    bool keepsSettings;
  };
  const auto ini = [](const std::string& appDir) { return appDir + "Settings/dorvex_ini.xml"; };
  // A folder with no settings below it; its message file, if any, is still read.
  const auto noSettings = [](const std::string& d) {
    for (const auto& entry : std::filesystem::directory_iterator(d))
      if (entry.path().filename() != "Messages") std::filesystem::remove_all(entry.path());
  };
  const Case cases[] = {
      {"empty settings file",
       true,
       [&](const std::string& d) { std::ofstream(ini(d), std::ios::trunc); },
       {"{ini}", "empty or damaged", "Restore the file"},
       true},
      {"truncated settings file",
       true,
       [&](const std::string& d) {
         const std::string text = ReadFile(ini(d));
         std::ofstream(ini(d), std::ios::trunc | std::ios::binary)
             << text.substr(0, text.size() / 2);
       },
       {"{ini}", "empty or damaged", "Restore the file"},
       true},
      {"missing settings file",
       true,
       [&](const std::string& d) { std::filesystem::remove(ini(d)); },
       {"{ini}", "is missing", "Restore the file"},
       true},
      {"started from a folder without settings",
       false,
       noSettings,
       {"current folder {dir} is not its application directory", "{key}", "{machine}"},
       true},
      {"machine key names a folder without settings",
       true,
       noSettings,
       {"folder {dir} is not its application directory", "{key}", "{machine}"},
       true},
      {"no catalog",
       true,
       [](const std::string& d) {
         std::filesystem::remove(d + "GeneralPurpose/Database/TableList.xml");
       },
       {"The component catalog could not be opened"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string texts[2];
    for (const bool withMessages : {true, false}) {
      SCOPED_TRACE(withMessages ? "with the message file" : "without message files");
      testsupport::TempDir tmp;
      const std::string appDir = tmp.dir() + "app dir/";
      testsupport::CopyTree(TOVRIN_DATA_DIR, appDir);
      if (!withMessages) std::filesystem::remove_all(appDir + "Messages");
      c.damage(appDir);
      const bool hadSettings = std::filesystem::exists(ini(appDir));
      const std::string before = hadSettings ? ReadFile(ini(appDir)) : std::string();
      const std::set<std::string> files = Listing(appDir);

      const CFailedStart start = StartOn(tmp, appDir, c.fromKey);
      EXPECT_FALSE(start.started);
      EXPECT_EQ(start.exitCode, 3);
      ASSERT_EQ(start.shown.size(), 1u);
      EXPECT_EQ(start.shown[0].style, platform::PromptStyle::Error);
      EXPECT_EQ(start.shown[0].caption, product::kTitle);
      const std::string& text = start.shown[0].text;
      texts[withMessages ? 0 : 1] = Replaced(text, tmp.dir(), "<tmp>/");
      EXPECT_EQ(text.find(CMessageList::kDefaultText), std::string::npos) << text;
      EXPECT_EQ(text.find("%s"), std::string::npos) << text;
      for (std::string named : c.named) {
        named = Replaced(named, "{ini}", ini(appDir));
        named = Replaced(named, "{dir}", tmp.dir() + "app dir");
        named = Replaced(named, "{key}", key);
        named = Replaced(named, "{machine}", tmp.dir() + "machine.ini");
        EXPECT_NE(text.find(named), std::string::npos) << named << "\n in: " << text;
      }
      if (c.keepsSettings) {
        EXPECT_EQ(std::filesystem::exists(ini(appDir)), hadSettings);
        if (hadSettings) {
          EXPECT_EQ(ReadFile(ini(appDir)), before);
        }
      }
      // Where there is a settings folder the log holds the message too.
      if (std::filesystem::exists(appDir + "Settings"))
        EXPECT_NE(ReadFile(appDir + "Settings/Dorvex.log").find("Fatal Error: CTovrinApp::OnInit "),
                  std::string::npos);
      else
        EXPECT_EQ(Listing(appDir), files) << "nothing is written into a wrong folder";
    }
    EXPECT_EQ(texts[0], texts[1]) << "the built-in text differs from the message file's";
  }
}

TEST(Application, ReadOnlySettingsAreLeftAsTheyAre) {
  testsupport::TempDir tmp;
  const std::string appDir = tmp.dir() + "appdir/";
  testsupport::CopyTree(TOVRIN_DATA_DIR, appDir);
  const std::string iniFile = appDir + "Settings/dorvex_ini.xml";
  const std::string before = ReadFile(iniFile);
  ASSERT_EQ(::chmod(iniFile.c_str(), 0444), 0);

  auto prompt = std::make_unique<testsupport::CScriptedPrompt>();
  testsupport::CScriptedPrompt* boxes = prompt.get();
  CTovrinApp* app = StartWx(tmp, appDir, std::move(prompt));
  ASSERT_NE(app, nullptr);
  ASSERT_TRUE(app->CallOnInit());
  app->GetTopWindow()->Close(true);
  app->ProcessIdle();
  app->OnExit();
  EXPECT_TRUE(boxes->shown().empty()) << "a failed save is only logged";
  wxEntryCleanup();

  EXPECT_EQ(ReadFile(iniFile), before);
  struct stat st {};
  ASSERT_EQ(::stat(iniFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  const std::string log = ReadFile(appDir + "Settings/Dorvex.log");
  EXPECT_NE(log.find("Error: CIni::Save could not write the settings file: cannot replace " +
                     iniFile + ": Permission denied"),
            std::string::npos)
      << log;
}

// The build refreshes its application directory with the same script.
TEST(ApplicationDirectory, ARebuildKeepsTheSavedSettingsAndRefreshesTheRest) {
  testsupport::TempDir tmp;
  const std::string appDir = tmp.dir() + "build dir/appdir/";
  const std::string shipped = std::string(TOVRIN_DATA_DIR) + "/";
  const auto refresh = [&] {
    const std::string command = std::string("'") + TOVRIN_CMAKE_COMMAND +
                                "' '-DSOURCE=" + TOVRIN_DATA_DIR + "' '-DDEST=" + appDir +
                                "' -P '" + TOVRIN_REFRESH_APPDIR + "' > /dev/null";
    return std::system(command.c_str());
  };
  const std::string iniFile = appDir + "Settings/dorvex_ini.xml";
  const std::string messages = appDir + "Messages/English.xml";

  ASSERT_EQ(refresh(), 0);
  EXPECT_EQ(ReadFile(iniFile), ReadFile(shipped + "Settings/dorvex_ini.xml"));
  CLogFile log(tmp.dir() + "t.log", false);
  {
    CIni settings(appDir + "Settings\\dorvex_ini.xml", &log);
    ASSERT_EQ(settings.GetValue("DUMP"), "false");
    ASSERT_TRUE(settings.SetValue("DUMP", "true"));
    ASSERT_TRUE(settings.Save());
  }
  std::ofstream(messages, std::ios::app) << "changed in the build's copy";

  ASSERT_EQ(refresh(), 0);
  {
    CIni settings(appDir + "Settings\\dorvex_ini.xml", &log);
    EXPECT_EQ(settings.GetValue("DUMP"), "true");
  }
  EXPECT_EQ(ReadFile(messages), ReadFile(shipped + "Messages/English.xml"));

  // Without saved settings the shipped ones are put in place again.
  std::filesystem::remove(iniFile);
  ASSERT_EQ(refresh(), 0);
  EXPECT_EQ(ReadFile(iniFile), ReadFile(shipped + "Settings/dorvex_ini.xml"));
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
