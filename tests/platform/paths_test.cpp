// Program paths to real files: "\\" separators, components found ignoring case
// (an exact name always wins), missing components kept as written.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "platform/folder_handles.h"
#include "platform/paths.h"
#include "test_support.h"

namespace {

TEST(ResolvePath, FindsComponentsIgnoringCase) {
  testsupport::TempDir tmp;
  tmp.Write("Settings/Dorvex.log", "");
  tmp.Write("GeneralPurpose/Database/W_W/TableList.xml", "");
  tmp.Write("bitmaps/Rack.bmp", "");
  const std::string d = tmp.dir();
  struct Case {
    const char* in;
    std::string want;
  } cases[] = {
      {"Settings\\Dorvex.log", d + "Settings/Dorvex.log"},
      {"settings\\DORVEX.LOG", d + "Settings/Dorvex.log"},
      {"GeneralPurpose\\database\\w_w\\tablelist.xml", d + "GeneralPurpose/Database/W_W/TableList.xml"},
      {"Bitmaps\\rack.bmp", d + "bitmaps/Rack.bmp"},
      // a missing file below an existing folder: the folder is matched, the name kept
      {"SETTINGS\\new.xml", d + "Settings/new.xml"},
      // nothing below a missing folder is searched
      {"Missing\\Settings\\x", d + "Missing/Settings/x"},
      {"GeneralPurpose\\Rules\\", d + "GeneralPurpose/Rules/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(platform::ResolvePath(d + c.in), c.want);
  }
}

TEST(ResolvePath, ExactNameWinsOverCaseVariant) {
  testsupport::TempDir tmp;
  tmp.Write("Data/a.txt", "1");
  tmp.Write("data/a.txt", "2");
  EXPECT_EQ(platform::ResolvePath(tmp.dir() + "data\\a.txt"), tmp.dir() + "data/a.txt");
  EXPECT_EQ(platform::ResolvePath(tmp.dir() + "Data\\a.txt"), tmp.dir() + "Data/a.txt");
  // no exact match: the smallest name in byte order, so the choice is stable
  EXPECT_EQ(platform::ResolvePath(tmp.dir() + "DATA\\a.txt"), tmp.dir() + "Data/a.txt");
}

TEST(ResolvePath, RelativeAndEmpty) {
  EXPECT_EQ(platform::ResolvePath(""), "");
  EXPECT_EQ(platform::ResolvePath("no\\such\\file"), "no/such/file");
}

// The path is ResolvePath's, and what it names is what a look at it answers.
TEST(ResolvePath, WithStatusTellsWhatTheResolvedPathNames) {
  testsupport::TempDir tmp;
  tmp.Write("Settings/Dorvex.log", "12345");
  tmp.Write("Settings/Empty.xml", "");
  std::filesystem::create_symlink(tmp.dir() + "Settings/Gone.xml", tmp.path() / "Settings/Dangling.xml");
  std::filesystem::create_symlink("Dorvex.log", tmp.path() / "Settings/Link.log");
  const std::string d = tmp.dir();
  const struct {
    std::string in;
    bool exists;
    bool regular;
    uint64_t size;
  } cases[] = {
      {d + "Settings\\Dorvex.log", true, true, 5},
      {d + "settings\\DORVEX.LOG", true, true, 5},
      {d + "Settings\\Empty.xml", true, true, 0},
      {d + "Settings\\Link.log", true, true, 5},
      {d + "Settings", true, false, 0},
      {d + "SETTINGS\\", true, false, 0},
      {d + "Settings\\Dangling.xml", false, false, 0},
      {d + "Settings\\new.xml", false, false, 0},
      {d + "Missing\\Settings\\x", false, false, 0},
      {d + "Settings\\\\Dorvex.log", true, true, 5},
      {"", false, false, 0},
  };
  // Found by whole paths, and through folder handles kept for all the cases
  // (each case asked twice).
  platform::CFolderHandles folders;
  for (int pass = 0; pass < 3; ++pass) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.in + (pass == 0 ? " by whole paths" : " through the folders"));
      platform::FileStatus status;
      status.exists = !c.exists;  // every field is set
      status.regular = !c.regular;
      status.size = c.size + 1;
      const std::string path = platform::ResolvePath(c.in, status, pass == 0 ? nullptr : &folders);
      EXPECT_EQ(path, platform::ResolvePath(c.in));
      EXPECT_EQ(status.exists, c.exists);
      EXPECT_EQ(status.regular, c.regular);
      EXPECT_EQ(status.size, c.size);
      const platform::FileStatus looked = platform::StatusOf(path);
      EXPECT_EQ(looked.exists, c.exists);
      EXPECT_EQ(looked.regular, c.regular);
      EXPECT_EQ(looked.size, c.size);
    }
  }
}

// A file opened through its folder's handle is the file its path names, and
// one that cannot be opened fails as it would by its path.
TEST(FolderHandles, OpenWhatThePathNames) {
  testsupport::TempDir tmp;
  tmp.Write("common/Parts.xml", "parts");
  tmp.Write("common/Other.xml", "other");
  tmp.Write("family/Parts.xml", "family");
  std::filesystem::create_symlink("Parts.xml", tmp.path() / "common/Link.xml");
  const std::string d = tmp.dir();
  const auto read = [](int fd) {
    std::string text(16, '\0');
    const ssize_t n = ::read(fd, text.data(), text.size());
    ::close(fd);
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
  };
  const struct {
    std::string path;
    const char* text;  // null: cannot be opened
    int error;
  } cases[] = {
      {d + "common/Parts.xml", "parts", 0},
      {d + "common/Other.xml", "other", 0},
      {d + "family/Parts.xml", "family", 0},
      {d + "common/./Parts.xml", "parts", 0},
      {d + "family/../common/Other.xml", "other", 0},
      {d + "common/Link.xml", "parts", 0},
      {d + "common/Gone.xml", nullptr, ENOENT},
      {d + "missing/Parts.xml", nullptr, ENOENT},
      {d + "common/Parts.xml/x", nullptr, ENOTDIR},
  };
  platform::CFolderHandles folders;
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.path);
      errno = 0;
      const int fd = folders.OpenForReading(c.path);
      if (c.text == nullptr) {
        EXPECT_EQ(fd, -1);
        EXPECT_EQ(errno, c.error);
        continue;
      }
      ASSERT_GE(fd, 0);
      EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
      EXPECT_EQ(read(fd), c.text);
    }
  }
}

// realpath(3)'s answer, or empty text where it fails.
std::string RealPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), &::free);
  return real != nullptr ? std::string(real.get()) : std::string();
}

// The canonical path is realpath's, with facts kept from earlier paths or
// without; where it is not worked out, realpath fails too (or the path is
// relative).
TEST(CanonicalPath, GivesWhatRealpathGives) {
  namespace fs = std::filesystem;
  testsupport::TempDir tmp;
  tmp.Write("Database/CatalogTable.xsd", "x");
  tmp.Write("Database/common/Parts.xml", "x");
  tmp.Write("elsewhere/inner/Other.xml", "x");
  const fs::path db = tmp.path() / "Database";
  fs::create_symlink("common", db / "linked");
  fs::create_symlink(db / "common", db / "absolute");
  fs::create_symlink("linked", db / "chained");
  fs::create_symlink("../elsewhere/inner", db / "outside");
  fs::create_symlink("gone", db / "dangling");
  fs::create_symlink("CatalogTable.xsd/", db / "slashed");
  fs::create_symlink("loop2", db / "loop1");
  fs::create_symlink("loop1", db / "loop2");
  const std::string d = db.string();
  const std::string paths[] = {
      d + "/common/../CatalogTable.xsd",
      d + "/linked/../CatalogTable.xsd",
      d + "/absolute/./Parts.xml",
      d + "/chained/Parts.xml",
      d + "/chained/",
      d + "/outside/Other.xml",
      d + "/outside/../inner/../../Database/CatalogTable.xsd",
      d + "/outside/../CatalogTable.xsd",
      d + "//common///Parts.xml",
      d + "/common/../../Database/./common",
      d + "/CatalogTable.xsd/",
      d + "/CatalogTable.xsd/.",
      d + "/CatalogTable.xsd/..",
      d + "/slashed",
      d + "/dangling",
      d + "/loop1/Parts.xml",
      d + "/missing/../CatalogTable.xsd",
      "/",
      "/..",
  };
  platform::PathFacts kept;
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& path : paths) {
      SCOPED_TRACE(path);
      platform::PathFacts fresh;
      EXPECT_EQ(platform::CanonicalPath(path, fresh), RealPath(path));
      EXPECT_EQ(platform::CanonicalPath(path, kept), RealPath(path));
    }
  }
  EXPECT_EQ(platform::CanonicalPath("Database/common", kept), "");
  EXPECT_EQ(platform::CanonicalPath("", kept), "");
}

TEST(PathHelpers, SmallCases) {
  EXPECT_EQ(platform::WithTrailingSeparator("/a/b"), "/a/b/");
  EXPECT_EQ(platform::WithTrailingSeparator("/a/b/"), "/a/b/");
  EXPECT_EQ(platform::WithTrailingSeparator("C:\\x\\"), "C:\\x\\");
  EXPECT_EQ(platform::WithTrailingSeparator(""), "");
  EXPECT_EQ(platform::BaseName("Settings\\topver31.xsd"), "topver31.xsd");
  EXPECT_EQ(platform::BaseName("../x/y.xsd"), "y.xsd");
  EXPECT_EQ(platform::DirectoryOf("a/b/c.xml"), "a/b");
  EXPECT_EQ(platform::DirectoryOf("c.xml"), ".");
  EXPECT_TRUE(platform::EqualsIgnoreCase("General Purpose", "GENERAL purpose"));
  EXPECT_FALSE(platform::EqualsIgnoreCase("W_W", "W_W "));
  const std::string cwd = platform::CurrentDirectory();
  ASSERT_FALSE(cwd.empty());
  EXPECT_EQ(cwd.back(), '/');
}

}  // namespace
