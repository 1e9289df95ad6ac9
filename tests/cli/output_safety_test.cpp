// Every writer against targets that are not plain files of its own: a
// device, a FIFO, a symbolic link, a read-only file, a file in a read-only
// folder, an input of the run and the program's own settings file. Each is
// either written correctly or refused, and nothing else on disk changes.
// The table runs as the current user and again as an unprivileged one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "cli_test_support.h"
#include "support/temp_folder.h"

namespace vb::test {
namespace {

namespace fs = std::filesystem;

enum class Writer { SingleFile, Files, CompareSave, ProjectSave };
enum class Target { Device, Fifo, Symlink, ReadOnlyFile, ReadOnlyFolder, Input, SettingsFile };
// What must happen: refused (nothing changes), written (only the target's
// content changes), or either of the two, as the user's rights decide.
enum class Expect { Refused, Written, Either, LeftAlone };

const char* Name(Writer w) {
  static const char* const names[] = {"single file", "files", "compare save", "project save"};
  return names[static_cast<int>(w)];
}
const char* Name(Target t) {
  static const char* const names[] = {"device",           "FIFO",  "symlink",      "read-only file",
                                      "read-only folder", "input", "settings file"};
  return names[static_cast<int>(t)];
}

// Path -> kind, permissions and content (or link target), for every entry.
using Snapshot = std::map<std::string, std::string>;

Snapshot Take(const fs::path& root) {
  Snapshot s;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    struct stat st {};
    ::lstat(it->path().c_str(), &st);
    std::string value = std::to_string(st.st_mode) + ":";
    if (S_ISREG(st.st_mode)) value += ReadAll(it->path());
    if (S_ISLNK(st.st_mode)) value += fs::read_symlink(it->path()).string();
    s[it->path().lexically_relative(root).string()] = value;
  }
  return s;
}

class OutputSafety : public ::testing::Test {
 protected:
  // The case folder sits in the test's own folder, which the other user a
  // case runs as must be able to pass through.
  void SetUp() override {
    fs::permissions(temp_.Path(), fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
  }
  void TearDown() override { Clear(); }
  void Clear() {
    std::error_code ec;
    if (fs::exists(dir_ / "out", ec)) fs::permissions(dir_ / "out", fs::perms::all, ec);
    fs::remove_all(dir_, ec);
  }
  static void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }

  // Sets one case up and runs it; a case that cannot be set up is left out.
  void Run(Writer w, Target t, const std::string& runAs, std::string& why) {
    Clear();
    fs::create_directories(dir_ / "out");
    fs::create_directories(dir_ / "src");
    fs::create_directories(dir_ / "config");
    const fs::path demo = fs::path(VELBROOK_SOURCE_DIR) / "data/demo/garden.velproj";
    fs::path project = dir_ / "src" / "garden.velproj";
    fs::copy_file(demo, project);
    Put(dir_ / "src" / "dict.txt", "garden\tyard,plot\r\ntools\tgear\r\n");
    Put(dir_ / "src" / "other.txt", "completely different words here for the other text\n");
    Put(dir_ / "config" / "user.reg", "REGEDIT4\r\n");
    const std::string name = w == Writer::Files         ? "article1.txt"
                             : w == Writer::ProjectSave ? "t.velproj"
                                                        : "t.txt";
    const fs::path target = dir_ / "out" / name;
    const std::string oldText = w == Writer::ProjectSave ? ReadAll(demo) : "old\n";
    fs::path written = target;  // the regular file a write changes
    switch (t) {
      case Target::Device:
        fs::create_symlink("/dev/null", target);
        break;
      case Target::Fifo:
        if (::mkfifo(target.c_str(), 0644) != 0) return;
        break;
      case Target::Symlink:
        written = dir_ / "out" / ("real-" + name);
        Put(written, oldText);
        fs::create_symlink(written.filename(), target);
        break;
      case Target::ReadOnlyFile:
        Put(target, oldText);
        fs::permissions(target,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        break;
      case Target::ReadOnlyFolder:
        Put(target, oldText);
        break;
      case Target::Input:
        if (w == Writer::ProjectSave) return;
        fs::rename(project, target);
        project = target;
        break;
      case Target::SettingsFile:
        if (w != Writer::SingleFile) return;
        break;
    }
    if (w == Writer::ProjectSave) project = target;
    // The compared texts: the source named like the target, and another
    // that sits in the output folder already, so that saving it (both
    // texts qualify) leaves it as it is.
    fs::path source = dir_ / "src" / name;
    if (w == Writer::CompareSave) {
      Put(dir_ / "out" / "other.txt", "completely different words here for the other text\n");
      if (t == Target::Input)
        source = target;
      else
        Put(source, "garden tools for the spring and the summer season\n");
    }
    std::string command;
    const std::string out = (t == Target::SettingsFile ? dir_ / "config" / "user.reg" : target);
    switch (w) {
      case Writer::SingleFile:
        command = "multiply '" + project.string() + "' --count 2 --out 'single:" + out + "'";
        break;
      case Writer::Files:
        command = "multiply '" + project.string() +
                  "' --count 1 --out 'files:" + (dir_ / "out").string() + ":txt'";
        break;
      case Writer::CompareSave:
        command = "compare --files '" + source.string() + "' '" +
                  (dir_ / "out" / "other.txt").string() + "' --save-if max '<=' 100 --to '" +
                  (dir_ / "out").string() + "'";
        break;
      case Writer::ProjectSave:
        command = "synonymize '" + project.string() + "' --dict '" +
                  (dir_ / "src" / "dict.txt").string() + "'";
        break;
    }
    if (t == Target::ReadOnlyFolder)
      fs::permissions(dir_ / "out", fs::perms::owner_read | fs::perms::owner_exec |
                                        fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    // An unprivileged user must be able to reach and read everything.
    if (!runAs.empty()) {
      ::chmod(dir_.c_str(), 0777);
      for (const char* sub : {"src", "config"}) ::chmod((dir_ / sub).c_str(), 0777);
      if (t != Target::ReadOnlyFolder) ::chmod((dir_ / "out").c_str(), 0777);
      for (auto& e : fs::recursive_directory_iterator(dir_))
        if (e.is_regular_file() && !e.is_symlink() && e.path() != target)
          ::chmod(e.path().c_str(), 0666);
      if (t == Target::ReadOnlyFolder || t == Target::Input) ::chmod(target.c_str(), 0666);
    }

    const Snapshot before = Take(dir_);
    const auto r =
        RunCli(command + " --quiet", "env VELBROOK_CONFIG_DIR='" + (dir_ / "config").string() +
                                         "' " + runAs + " timeout -s KILL 20");
    const Snapshot after = Take(dir_);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    Expect expect = Expect::Either;
    if (t == Target::Device || t == Target::Fifo || t == Target::ReadOnlyFile ||
        t == Target::SettingsFile || (t == Target::Input && w != Writer::CompareSave))
      expect = Expect::Refused;
    if (t == Target::Symlink) expect = Expect::Written;
    if (t == Target::Input && w == Writer::CompareSave) expect = Expect::LeftAlone;
    if (t == Target::ReadOnlyFolder && w == Writer::SingleFile) expect = Expect::Written;

    why = std::string(Name(w)) + " into " + Name(t) + (runAs.empty() ? "" : " as nobody") +
          " (exit " + std::to_string(r.exit_code) + "): " + r.err;
    const bool refused = r.exit_code != 0;
    if (expect == Expect::Refused) {
      EXPECT_TRUE(refused) << why;
    }
    if (expect == Expect::Written || expect == Expect::LeftAlone) {
      EXPECT_FALSE(refused) << why;
    }
    if (refused || expect == Expect::LeftAlone) {
      EXPECT_EQ(after, before) << why;
      if (refused) {
        EXPECT_NE(r.err.find(dir_.string()), std::string::npos) << "names the path: " << why;
      }
      return;
    }
    // Written: the same entries, only the written file's content differs
    // and it holds the new text.
    const std::string key = written.lexically_relative(dir_).string();
    ASSERT_EQ(after.size(), before.size()) << why;
    for (const auto& [path, value] : before) {
      if (path == key) {
        EXPECT_NE(after.at(path), value) << why;
        EXPECT_EQ(after.at(path).substr(0, after.at(path).find(':')),
                  value.substr(0, value.find(':')))
            << "kind and permissions kept: " << why;
      } else {
        EXPECT_EQ(after.count(path) ? after.at(path) : "(gone)", value) << path << ": " << why;
      }
    }
  }

  void RunTable(const std::string& runAs) {
    for (Writer w : {Writer::SingleFile, Writer::Files, Writer::CompareSave, Writer::ProjectSave})
      for (Target t : {Target::Device, Target::Fifo, Target::Symlink, Target::ReadOnlyFile,
                       Target::ReadOnlyFolder, Target::Input, Target::SettingsFile}) {
        std::string why;
        Run(w, t, runAs, why);
        if (HasFatalFailure()) return;
      }
  }

  vb::testing::TempDir temp_;
  fs::path dir_ = temp_.Path() / "case";
};

TEST_F(OutputSafety, EveryWriterWritesOrRefusesAndChangesNothingElse) { RunTable(""); }

TEST_F(OutputSafety, TheSameAsAnUnprivilegedUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "already unprivileged";
  if (std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true") != 0)
    GTEST_SKIP() << "setpriv cannot change the user here";
  RunTable("setpriv --reuid=65534 --regid=65534 --clear-groups");
}

// Links into the files in use, other users' files, hard links and names as
// long as the system takes, each through the command that writes them.
class OutputLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sub : {"src", "config", "out"}) fs::create_directories(dir_ / sub);
    fs::copy_file(fs::path(VELBROOK_SOURCE_DIR) / kDemo, project_);
    Put(dir_ / "src" / "dict.txt", "garden\tyard,plot\r\n");
    Put(dir_ / "src" / "other.txt", "completely different words here for the other text\n");
    Put(dir_ / "config" / "user.reg", "REGEDIT4\r\n");
    Put(dir_ / "config" / "machine.reg", "REGEDIT4\r\n");
  }
  static void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  CliResult Run(const std::string& command) {
    return RunCli(command + " --quiet",
                  "env VELBROOK_CONFIG_DIR='" + (dir_ / "config").string() + "' timeout 30");
  }
  std::string Multiply() {
    return "multiply '" + project_.string() +
           "' --count 1 --out 'files:" + (dir_ / "out").string() + ":txt'";
  }
  std::string CompareSave(const fs::path& source) {
    return "compare --files '" + source.string() + "' '" + (dir_ / "src" / "other.txt").string() +
           "' --save-if max '<=' 100 --to '" + (dir_ / "out").string() + "'";
  }

  vb::testing::TempDir temp_;
  fs::path dir_ = temp_.Path();
  fs::path project_ = dir_ / "src" / "garden.velproj";
};

TEST_F(OutputLinks, ALinkInTheOutputFolderToAFileInUseIsRefused) {
  const fs::path source = dir_ / "src" / "article1.txt";
  Put(source, "garden tools for the spring and the summer season\n");
  for (const fs::path& inUse :
       {project_, dir_ / "config" / "user.reg", dir_ / "config" / "machine.reg"}) {
    for (bool hard : {false, true}) {
      const fs::path link = dir_ / "out" / "article1.txt";
      fs::remove(link);
      if (hard)
        fs::create_hard_link(inUse, link);
      else
        fs::create_symlink(inUse, link);
      const std::string kept = ReadAll(inUse);
      // Compare opens no project: only the settings are its files in use.
      for (const std::string& command : {Multiply(), CompareSave(source)}) {
        if (inUse == project_ && command != Multiply()) continue;
        const CliResult r = Run(command);
        const std::string why = command + " over " + inUse.string() + (hard ? " (hard link)" : "");
        EXPECT_NE(r.exit_code, 0) << why;
        EXPECT_NE(r.err.find(inUse.string()), std::string::npos) << why << ": " << r.err;
        EXPECT_EQ(ReadAll(inUse), kept) << why;
      }
    }
  }
}

TEST_F(OutputLinks, ASettingsFileInUseIsNoWritersTarget) {
  const fs::path settings = dir_ / "config" / "user.reg";
  const fs::path named = dir_ / "src" / "user.reg";  // compared, then saved beside the settings
  Put(named, "garden tools for the spring and the summer season\n");
  const std::string commands[] = {
      "multiply '" + project_.string() + "' --count 2 --out 'single:" + settings.string() + "'",
      "compare --files '" + named.string() + "' '" + (dir_ / "src" / "other.txt").string() +
          "' --save-if max '<=' 100 --to '" + (dir_ / "config").string() + "'",
  };
  for (const std::string& command : commands) {
    const CliResult r = Run(command);
    EXPECT_NE(r.exit_code, 0) << command;
    EXPECT_NE(r.err.find(settings.string()), std::string::npos) << command << ": " << r.err;
    EXPECT_EQ(ReadAll(settings), "REGEDIT4\r\n") << command;
  }
}

TEST_F(OutputLinks, SavesKeepOwnersAndHardLinksAndTakeLongNames) {
  // A project with a second name, saved by synonymize: both names see it.
  fs::create_hard_link(project_, dir_ / "second.velproj");
  CliResult r = Run("synonymize '" + project_.string() + "' --dict '" +
                    (dir_ / "src" / "dict.txt").string() + "'");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadAll(dir_ / "second.velproj"), ReadAll(project_));
  EXPECT_NE(ReadAll(project_).find("yard"), std::string::npos);

  // 120 Cyrillic letters: a 248-byte project name and a 250-byte text name.
  std::string letters;
  for (int i = 0; i < 120; ++i) letters += "\xD0\xB0";
  const fs::path longProject = dir_ / "src" / (letters + ".velproj");
  fs::copy_file(fs::path(VELBROOK_SOURCE_DIR) / kDemo, longProject);
  r = Run("synonymize '" + longProject.string() + "' --dict '" +
          (dir_ / "src" / "dict.txt").string() + "'");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(ReadAll(longProject).find("yard"), std::string::npos);
  const fs::path longText = dir_ / "src" / (letters + "ab.txt");
  Put(longText, "garden tools for the spring and the summer season\n");
  r = Run(CompareSave(longText));
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadAll(dir_ / "out" / longText.filename()), ReadAll(longText));

  // Root saving another user's project and article keeps them theirs.
  if (::geteuid() != 0) return;
  const fs::path article = dir_ / "out" / "article1.txt";
  Put(article, "old");
  for (const fs::path& p : {project_, article}) ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
  r = Run("synonymize '" + project_.string() + "' --dict '" + (dir_ / "src" / "dict.txt").string() +
          "'");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  r = Run(Multiply());
  EXPECT_EQ(r.exit_code, 0) << r.err;
  for (const fs::path& p : {project_, article}) {
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u) << p;
    EXPECT_EQ(st.st_gid, 65534u) << p;
  }
  EXPECT_NE(ReadAll(article), "old");
}

}  // namespace
}  // namespace vb::test
