/*
 * Exercises WriteFileAtomically and ReadFileContents, with a fresh temporary folder for each test.
 * The tests cover replacing content without leaving a temporary behind, and pruning only stale
 * temporaries that match the program's exact naming. They also cover refusing read-only files,
 * FIFOs and files registered as in use, and keeping the owner, group, mode and hard links. The
 * fixture adds two helpers: Read, which records a failure with its reason, and Names, which lists
 * the folder sorted so that a whole directory can be compared in one expectation.
 */
#include "config/atomic_file.h"
#include "config/files_in_use.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vb {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  // EXPECT_TRUE is non-fatal, so after a failed read this still returns whatever bytes holds, and
  // the caller's comparison then fails as well.
  std::string Read(const fs::path& p) {
    std::string bytes, reason;
    EXPECT_TRUE(ReadFileContents(p.string(), bytes, &reason)) << reason;
    return bytes;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    // directory_iterator yields entries in no fixed order, so the names are sorted before any
    // comparison with a literal list.
    std::sort(names.begin(), names.end());
    return names;
  }
  // temp_ is declared before dir_, so it is constructed first and dir_ can be initialised from its
  // path; swapping the two members would read a TempDir that does not exist yet.
  vb::testing::TempDir temp_;
  fs::path dir_ = temp_.Path();
};

// Only .p.velproj.velbrook-AbC123 must vanish: it is old, its suffix is six letters and digits,
// and it has a single link. zzzzzz survives because of its second name, fresh1 because of its age,
// toolong and a-b_cd because their suffixes do not fit, and the rest because they lack the prefix.
TEST_F(AtomicFileTest, SavesLeaveNoTemporaryAndClearOnlyTheirOwnStaleOnes) {
  const fs::path target = dir_ / "p.velproj";
  // Left by saves killed long ago, one by a save that may still be going on,
  // and the user's files that only look alike: old enough, but not of this
  // program's exact temporary name or not a plain file it could have left.
  const std::vector<std::string> names = {
      ".p.velproj.velbrook-AbC123",  ".p.velproj.velbrook-zzzzzz", ".p.velproj.velbrook-fresh1",
      ".p.velproj.velbrook-toolong", ".p.velproj.velbrook-a-b_cd", ".p.velproj.backup",
      ".p.velproj.old-v1",           ".p.velproj.AbC123"};
  // Each temporary ofstream writes and closes at the end of its statement, so every file exists
  // with content before it is linked or backdated below.
  for (const std::string& name : names) std::ofstream(dir_ / name) << "partial";
  // The second name raises the link count of zzzzzz to two, and that alone must keep the file from
  // being pruned.
  fs::create_hard_link(dir_ / ".p.velproj.velbrook-zzzzzz", dir_ / "linked");
  // A two-hour backdate makes every name except fresh1 old enough for the test to expect pruning
  // by age.
  for (const std::string& name : names)
    if (name.find("fresh1") == std::string::npos)
      fs::last_write_time(dir_ / name, fs::file_time_type::clock::now() - std::chrono::hours(2));
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(target.string(), "new", false, &error)) << error;
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(Names(),
            (std::vector<std::string>{".p.velproj.AbC123", ".p.velproj.backup", ".p.velproj.old-v1",
                                      ".p.velproj.velbrook-a-b_cd", ".p.velproj.velbrook-fresh1",
                                      ".p.velproj.velbrook-toolong", ".p.velproj.velbrook-zzzzzz",
                                      "linked", "p.velproj"}));
}

// All write bits are cleared, so the save must fail with an error that names the file and says
// read-only. The old content stays, and no temporary is left in the folder.
TEST_F(AtomicFileTest, ReadOnlyFilesAreRefusedNotReplaced) {
  const fs::path target = dir_ / "p.velproj";
  std::ofstream(target) << "old";
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(target.string(), "new", false, &error));
  EXPECT_NE(error.find("p.velproj"), std::string::npos) << error;
  EXPECT_NE(error.find("read-only"), std::string::npos) << error;
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"p.velproj"});
}

TEST_F(AtomicFileTest, ReadsWholeFilesOfEverySize) {
  // Empty, exactly one read buffer, more than one progress step, and a file
  // whose stated size (0) is not its length.
  for (const size_t size : {size_t{0}, size_t{65536}, size_t{(1 << 20) * 2 + 7}}) {
    std::string bytes(size, '\0');
    // Multiplying by 7 modulo 251, a prime, gives bytes whose period does not divide the
    // 65536-byte buffer, so a dropped or repeated chunk changes the result.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    const fs::path file = dir_ / ("f" + std::to_string(size));
    // Binary mode writes the bytes, including zeros and CR or LF values, without any translation.
    std::ofstream(file, std::ios::binary) << bytes;
    EXPECT_EQ(Read(file), bytes) << size;
  }
  // /proc/self/status reports a size of 0 but has content. Only the first five bytes are compared,
  // because later fields can change between the two reads.
  std::ifstream status("/proc/self/status");
  const std::string expected((std::istreambuf_iterator<char>(status)), {});
  const std::string read = Read("/proc/self/status");
  EXPECT_FALSE(read.empty());
  EXPECT_EQ(read.substr(0, 5), expected.substr(0, 5));
}

// Opening a FIFO for reading blocks until a writer appears, so both calls must check the file type
// first. The write must also leave the FIFO in place rather than put a regular file there.
TEST_F(AtomicFileTest, FifosAreRefusedWithoutWaiting) {
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string bytes, reason;
  EXPECT_FALSE(ReadFileContents(fifo.string(), bytes, &reason));
  EXPECT_EQ(reason, "it is not a regular file");
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(fifo.string(), "x", false, &error));
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// Only root can hand a file to another user, so the test skips otherwise. After the save, stat
// must show the old uid, gid and permission bits; the 07777 mask drops the file-type bits from
// st_mode.
TEST_F(AtomicFileTest, AFileOfAnotherUserKeepsItsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can own a file for another user";
  const fs::path target = dir_ / "p.velproj";
  std::ofstream(target) << "old";
  ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(target.string(), "new", false, &error)) << error;
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Read(target), "new");
}

// The same inode and a link count of 2 show that the content went into the existing file rather
// than into a renamed temporary, which would split the two names. A new text shorter than the old
// one also shows that the old tail is cut off.
TEST_F(AtomicFileTest, AHardLinkedFileIsWrittenInPlaceForEveryName) {
  const fs::path target = dir_ / "p.velproj";
  std::ofstream(target) << "old text that is longer than the new";
  fs::create_hard_link(target, dir_ / "second");
  struct stat before {};
  ::stat(target.c_str(), &before);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(target.string(), "new", false, &error)) << error;
  struct stat after {};
  ::stat(target.c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(Read(dir_ / "second"), "new");
  EXPECT_EQ(Names(), (std::vector<std::string>{"p.velproj", "second"}));
}

// A 255-byte name leaves no room to build a longer temporary name beside it. Saving twice covers
// both creating a file and replacing one at each length, and Names shows no leftover.
TEST_F(AtomicFileTest, NamesUpToTheLongestTheSystemTakesCanBeSaved) {
  for (size_t length : {238u, 250u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".txt";
    const fs::path target = dir_ / name;
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target.string(), "first", false, &error)) << length << error;
    ASSERT_TRUE(WriteFileAtomically(target.string(), "second", false, &error)) << length << error;
    EXPECT_EQ(Read(target), "second");
    EXPECT_EQ(Names(), std::vector<std::string>{name});
    fs::remove(target);
  }
}

// A write through the registered name, a symlink or a hard link is refused, and the error names
// the registered path, so the check matches the file itself rather than the path text. Passing the
// Settings kind as the last argument lets its own store write; after DropFilesInUse, the link is
// writable again.
TEST_F(AtomicFileTest, FilesInUseAreRefusedByEveryOtherNameButTheirOwnStore) {
  const fs::path settings = dir_ / "user.reg";
  std::ofstream(settings) << "REGEDIT4";
  fs::create_symlink(settings, dir_ / "link.txt");
  fs::create_hard_link(settings, dir_ / "hard.txt");
  const int owner = 0;
  SetFilesInUse(&owner, TFileInUse::Settings, {settings.string()});
  for (const char* name : {"user.reg", "link.txt", "hard.txt"}) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomically((dir_ / name).string(), "article", false, &error)) << name;
    EXPECT_NE(error.find("a settings file in use (" + settings.string() + ")"), std::string::npos)
        << error;
  }
  EXPECT_EQ(Read(settings), "REGEDIT4");
  std::string error;
  EXPECT_TRUE(WriteFileAtomically(settings.string(), "REGEDIT4\r\n", false, &error,
                                  static_cast<unsigned>(TFileInUse::Settings)))
      << error;
  DropFilesInUse(&owner);
  EXPECT_TRUE(WriteFileAtomically((dir_ / "link.txt").string(), "free", false, &error)) << error;
}

}  // namespace
}  // namespace vb
