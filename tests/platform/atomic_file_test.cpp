// Files are replaced whole or not at all: a failed write, a missing folder or a
// target that cannot be replaced leave the old content and no temporary behind.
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
