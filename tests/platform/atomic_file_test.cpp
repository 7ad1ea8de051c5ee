// Files are replaced whole or not at all: a failed write, a missing folder, a
// read-only target or one that cannot be replaced leave the old content and no
// temporary behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/named_mutex.h"
#include "test_support.h"

namespace {

size_t CountEntries(const std::filesystem::path& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(WriteFileAtomically, ReplacesTheWholeFile) {
  testsupport::TempDir tmp;
  const std::string target = tmp.Write("a.xml", "old content that is longer");
  ASSERT_TRUE(platform::WriteFileAtomically(target, "new"));
  EXPECT_EQ(testsupport::ReadFile(target), "new");
  EXPECT_EQ(CountEntries(tmp.path()), 1u);
}

TEST(WriteFileAtomically, FailuresLeaveTheOldFile) {
  testsupport::TempDir tmp;
  const std::string target = tmp.Write("a.xml", "old");
  std::string error;

  platform::FailAtomicWritesAfterForTesting(2);
  EXPECT_FALSE(platform::WriteFileAtomically(target, "new content", &error));
  platform::FailAtomicWritesAfterForTesting(-1);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(testsupport::ReadFile(target), "old");
  EXPECT_EQ(CountEntries(tmp.path()), 1u) << "the temporary was left behind";

  EXPECT_FALSE(platform::WriteFileAtomically(tmp.dir() + "missing/a.xml", "x", &error));

  // a folder in the way cannot be replaced by a file
  std::filesystem::create_directory(tmp.path() / "dir.xml");
  EXPECT_FALSE(platform::WriteFileAtomically(tmp.dir() + "dir.xml", "x", &error));
  EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "dir.xml"));
  EXPECT_EQ(CountEntries(tmp.path()), 2u);
}

TEST(WriteFileAtomically, AReadOnlyTargetIsKept) {
  // The folder stays writable: only the file's own permission may stop the save.
  namespace fs = std::filesystem;
  testsupport::TempDir tmp;
  const std::string target = tmp.Write("settings.xml", "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string error;
  EXPECT_FALSE(platform::WriteFileAtomically(target, "new", &error));
  EXPECT_NE(error.find("cannot replace " + target), std::string::npos) << error;
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  EXPECT_EQ(testsupport::ReadFile(target), "old");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(CountEntries(tmp.path()), 1u);

  // Writable again, it is replaced and keeps its mode.
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(platform::WriteFileAtomically(target, "new", &error)) << error;
  EXPECT_EQ(testsupport::ReadFile(target), "new");
}

TEST(NamedMutex, IsSharedAndReleased) {
  platform::CNamedMutex a("TOVRIN_TEST_MUTEX");
  platform::CNamedMutex b("TOVRIN_TEST_MUTEX");
  ASSERT_TRUE(a.Lock());
  EXPECT_TRUE(a.IsLocked());
  a.Unlock();
  {
    platform::CNamedMutexLock hold(b);
    EXPECT_TRUE(b.IsLocked());
  }
  EXPECT_FALSE(b.IsLocked());
  EXPECT_NE(platform::LockFilePath("X").find("X."), std::string::npos);
}

}  // namespace
