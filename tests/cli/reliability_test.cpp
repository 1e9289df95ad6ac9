// Hostile input and a failing machine: FIFOs, files that are not what their
// names say, full files, interrupted runs, bad settings files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "cli_test_support.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace vb::test {
namespace {

namespace fs = std::filesystem;

// A path of the source tree, for the test itself (the program runs there).
std::string Src(const std::string& relative) {
  // Kept as a string so the result can be copied from or read back directly. The program itself
  // runs in the source tree, so it uses relative paths.
  return std::string(VELBROOK_SOURCE_DIR) + "/" + relative;
}

class CliReliabilityTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Write returns the quoted-ready path, so a file can be made and put into a command line in one
  // expression. Binary mode keeps its bytes exact.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return Path(name);
  }
  vb::testing::TempDir temp_;
  fs::path dir_ = temp_.Path();
};

// Counts non-overlapping matches, because each search resumes after the end of the last one; for
// example, Count("aaaa", "aa") is 2 and Count("aaa", "aa") is 1.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
    ++n;
  return n;
}

TEST_F(CliReliabilityTest, FifosAreRefusedEverywhereInputIsRead) {
  const std::string fifo = Path("pipe.lngopt");
  // The FIFO never gets a writer, so a blocking open for reading would wait forever. Exit 1 with
  // "not a regular file" shows that each command refused it before opening.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string tmpl = Write("t.txt", "{a|b} c");
  const std::string project = Write("p.velproj", "[Project.Common]\r\nArticle={a|b}\r\n");
  // There is one command for each way an input file reaches the program: the template, --synonyms,
  // --lang, --dict, and both compare forms.
  const std::string cases[] = {
      "spin '" + fifo + "'",
      "spin '" + tmpl + "' --synonyms '" + fifo + "'",
      "check '" + tmpl + "' --lang '" + fifo + "'",
      "synonymize '" + project + "' --dict '" + fifo + "' --quiet",
      "compare --two '" + fifo + "' '" + tmpl + "'",
      "compare --rows '" + fifo + "' --quiet",
  };
  for (const auto& args : cases) {
    // The KILL timeout turns a command that did block on the FIFO into a failed case instead of a
    // hung test.
    auto r = RunCli(args, "timeout -s KILL 20");
    EXPECT_EQ(r.exit_code, 1) << args << ": " << r.err;
    EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << args << ": " << r.err;
  }
}

TEST_F(CliReliabilityTest, FilesThatAreNoProjectOrLanguageAreErrors) {
  const std::string contents[] = {"", "\x01\xFF\xFE random \x00 bytes", "just a line of text\n",
                                  "[Other]\r\nArticle=x\r\n"};
  int n = 0;
  for (const auto& bytes : contents) {
    const std::string file = Write("p" + std::to_string(n++) + ".velproj", bytes);
    // Each command must refuse each file, name both the missing [Project.Common] section and the
    // file's path, and leave the file unchanged; that last point is checked after the inner loop.
    for (const std::string command : {"multiply", "spin", "synonymize"}) {
      std::string args = command + " '" + file + "'";
      if (command == "synonymize")
        args += " --dict '" + Write("dict.txt", "spade\tshovel\r\n") + "' --quiet";
      if (command == "multiply") args += " --out stdout --quiet";
      auto r = RunCli(args);
      EXPECT_EQ(r.exit_code, 1) << args << ": " << r.out;
      EXPECT_NE(r.err.find("[Project.Common]"), std::string::npos) << args << ": " << r.err;
      EXPECT_NE(r.err.find(file), std::string::npos) << args << ": " << r.err;
    }
    EXPECT_EQ(ReadAll(file), bytes);
  }
  // This file has a section, but not [LanguageSpecific.Common], so it must be refused as a
  // language file.
  const std::string lang = Write("x.lngopt", "[Something]\r\nStopWords=a,b\r\n");
  auto r = RunCli("check data/demo/article.txt --lang '" + lang + "'");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("[LanguageSpecific.Common]"), std::string::npos) << r.err;
}

TEST_F(CliReliabilityTest, Utf8InputThatDoesNotConvertIsAnErrorUnlessLossy) {
  // Offsets count bytes from 0 and point at the first byte that does not convert. In the second
  // case the three-byte mark counts, so "ok " fills bytes 3 to 5 and the character starts at 6.
  // Well-formed characters such as the emoji are refused too, not only the malformed bytes.
  const struct {
    std::string bytes;
    const char* offset;
  } cases[] = {
      {"ab\xFF"
       "cd",
       "byte 2 "},
      {"\xEF\xBB\xBFok \xE4\xB8\xAD", "byte 6 "},  // a Chinese character after the mark
      {"smile \xF0\x9F\x98\x80", "byte 6 "},       // an emoji
      {"over\xC0\xAFlong", "byte 4 "},             // an overlong '/'
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string file = Write("u" + std::to_string(n++) + ".txt", c.bytes);
    auto strict = RunCli("spin '" + file + "' --utf8 --raw");
    EXPECT_EQ(strict.exit_code, 1) << file;
    EXPECT_NE(strict.err.find(file + ": " + c.offset), std::string::npos) << strict.err;
    auto lossy = RunCli("spin '" + file + "' --utf8 --lossy --raw");
    // With --lossy the same bytes must be accepted.
    EXPECT_EQ(lossy.exit_code, 0) << lossy.err;
  }
  const std::string block = Write("block.txt", "{smile|grin} \xF0\x9F\x98\x80 \xD0\x96");
  auto lossy = RunCli("spin '" + block + "' --utf8 --lossy --raw --mode sequential --count 1");
  // The emoji, which does not convert, becomes a single '?', while the two-byte character after it
  // is kept. So "grin " (5) + "?" (1) + " " (1) + 2 bytes makes the 9 bytes compared.
  EXPECT_EQ(lossy.out.substr(0, 9), "grin ? \xD0\x96") << lossy.err;
  EXPECT_EQ(RunCli("spin '" + Path("u0.txt") + "' --lossy").exit_code, 2);  // --lossy needs --utf8
}

TEST_F(CliReliabilityTest, FullDisksLeaveNoHalfArticle) {
  // Writes beyond 4 KiB fail (EFBIG), as they would on a full disk.
  const std::string limited = "sh -c 'trap \"\" XFSZ; ulimit -f 4; exec \"$0\" \"$@\"'";
  const std::string single = Path("all.txt");
  // Twenty bracketed articles overflow the limit part way through, so the single file must be cut
  // back to an article boundary.
  auto r = RunCli("multiply " + kDemo +
                      " --count 20 --max-match 100 --type random --seed 7 "
                      "--prefix '[' --suffix ']' --output-options none --out 'single:" +
                      single + "' --quiet",
                  limited);
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.err.find("cut back to the end of the last complete article"), std::string::npos)
      << r.err;
  const std::string written = ReadAll(single);
  ASSERT_GT(written.size(), 0u);
  // Matching counts of '[' and ']', together with a final "]\r\n", show that the file ends right
  // after a whole article.
  EXPECT_EQ(Count(written, "["), Count(written, "]"));
  EXPECT_EQ(written.substr(written.size() - 3), "]\r\n");

  // Every article is larger than the limit: none may leave a file.
  const std::string big(5000, 'x');
  // A 5000-byte prefix makes every article too large on its own, so every write fails and no
  // partial file may remain.
  auto files = RunCli("multiply " + kDemo + " --count 3 --max-match 100 --prefix " + big +
                          " --output-options none --out 'files:" + Path("out") + "' --quiet",
                      limited);
  EXPECT_EQ(files.exit_code, 1) << files.err;
  // gtest evaluates the streamed message only on failure, so the iterator is dereferenced only
  // when the folder has an entry to show.
  EXPECT_TRUE(fs::is_empty(Path("out"))) << fs::directory_iterator(Path("out"))->path();

  // The same for texts saved by a condition.
  std::string rows;
  for (int row = 0; row < 2; ++row) {
    // Each row holds 1000 words, several kilobytes in all, above the write limit, so every text
    // the condition saves fails to be written.
    for (int w = 0; w < 1000; ++w) rows += "word" + std::to_string(w * (row + 1)) + " ";
    rows += "\r\n";
  }
  const std::string rows_file = Write("rows.txt", rows);
  auto saved = RunCli("compare --rows '" + rows_file + "' --save-if max '<=' 100 --to '" +
                          Path("saved") + "' --quiet",
                      limited);
  EXPECT_EQ(saved.exit_code, 1) << saved.err;
  EXPECT_NE(saved.err.find("could not be written"), std::string::npos) << saved.err;
  EXPECT_TRUE(fs::is_empty(Path("saved")));
}

TEST_F(CliReliabilityTest, OutputThatIsAnInputIsRefusedAndReadOnlyProjectsAreNotReplaced) {
  const std::string project = Path("p.velproj");
  fs::copy_file(Src(kDemo), project);
  const std::string before = ReadAll(project);
  // Naming the project as its own output is a usage error (2), and it is caught before anything is
  // written.
  auto r = RunCli("multiply '" + project + "' --out 'single:" + project + "' --quiet");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("one of the run's inputs"), std::string::npos) << r.err;
  const std::string language = Path("English.lngopt");
  fs::copy_file(Src("data/English.lngopt"), language);
  // The language file given as output is refused the same way, and its bytes must still equal the
  // source copy.
  auto lang = RunCli("multiply '" + project + "' --lang '" + language +
                     "' --out 'single:" + language + "' --quiet");
  EXPECT_EQ(ReadAll(language), ReadAll(Src("data/English.lngopt")));
  EXPECT_EQ(lang.exit_code, 2) << lang.err;
  EXPECT_EQ(ReadAll(project), before);

  // The project is made read-only for everyone. synonymize must fail with exit 1 instead of
  // replacing the file, and afterwards both the bytes and the mode bits must be unchanged.
  fs::permissions(project, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string dict = Write("dict.txt", "spade\tshovel,trowel\r\ngarden\tyard,plot\r\n");
  auto ro = RunCli("synonymize '" + project + "' --dict '" + dict + "' --quiet");
  EXPECT_EQ(ro.exit_code, 1) << ro.out;
  EXPECT_NE(ro.err.find("read-only"), std::string::npos) << ro.err;
  EXPECT_EQ(ReadAll(project), before);
  // Masking with perms::all compares only the permission bits, not any other mode bits.
  EXPECT_EQ(fs::status(project).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(CliReliabilityTest, ArgumentsAreCheckedBeforeAnyFolderIsMade) {
  // This option combination is expected to be a usage error. Since nd1 must not exist afterwards,
  // the arguments are checked before any output folder is created.
  auto r = RunCli("multiply " + kDemo + " --out 'files:" + Path("nd1/a/b") +
                  "' --type sequential --workers 2 --quiet");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_FALSE(fs::exists(Path("nd1")));
}

TEST_F(CliReliabilityTest, InterruptedCompareExits130) {
  // Far more rows than half a second compares.
  std::string rows;
  uint32_t x = 1;
  for (int row = 0; row < 60000; ++row) {
    for (int w = 0; w < 60; ++w) {
      // A fixed linear congruential step, wrapping mod 2^32 in uint32_t, gives the same 60,000
      // rows of 60 words on every run. The bits from 16 up are folded into 500 distinct words.
      x = x * 1103515245u + 12345u;
      rows += "w" + std::to_string((x >> 16) % 500) + " ";
    }
    rows += "\r\n";
  }
  const std::string file = Write("rows.txt", rows);
  // Whether the signal comes while the rows are read or while they are
  // compared, the run ends as interrupted.
  auto r = RunCli("compare --rows '" + file + "' --format csv --quiet",
                  "timeout --preserve-status -s INT 1.0");
  EXPECT_EQ(r.exit_code, 130) << r.err;
}

TEST_F(CliReliabilityTest, InterruptedSynonymizeExits130AndKeepsWhatWasFound) {
  const std::string project = Path("p.velproj");
  fs::copy_file(Src(kDemo), project);
  // A dictionary far longer than a fraction of a second reads.
  std::string dict = "garden\tyard,plot\r\n";
  // 8 million lines of about 26 bytes each come to roughly 200 MiB, so the buffer is reserved once
  // instead of growing over and over.
  dict.reserve(200u << 20);
  for (int i = 0; i < 8'000'000; ++i) dict += "word" + std::to_string(i) + "\tother,another\r\n";
  const std::string file = Write("dict.txt", dict);
  // The interrupt arrives while the dictionary is still being read. The run must still report
  // Interrupted on stdout and exit 130.
  auto r = RunCli("synonymize '" + project + "' --dict '" + file + "' --quiet",
                  "timeout --preserve-status -s INT 0.25");
  EXPECT_EQ(r.exit_code, 130) << r.err;
  EXPECT_NE(r.out.find("Interrupted"), std::string::npos) << r.out;
}

TEST_F(CliReliabilityTest, SkippedLinkAnchorsAreNamedOncePerRun) {
  // The first link's anchor, "(", does not compile as article text and is skipped. Over two
  // articles its warning must appear exactly once and be the only warning, while the second link
  // is still placed.
  const std::string project =
      Write("p.velproj",
            "[Project.Common]\r\nArticle={Good|Fine} spade (one) and shears.\r\n"
            "Links=https://x.example/ [(]%0D%0Ahttps://y.example/ [shears]%0D%0A\r\n");
  auto r = RunCli("multiply '" + project +
                  "' --count 2 --type sequential --links 2 --out stdout --quiet");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(Count(r.err, "warning: link anchor '(' skipped: it does not compile"), 1u) << r.err;
  EXPECT_EQ(Count(r.err, "warning:"), 1u) << r.err;
  EXPECT_NE(r.out.find("https://y.example/"), std::string::npos);
}

TEST_F(CliReliabilityTest, SeedsCoverTheWholeGeneratorRange) {
  // Seeds are 32-bit unsigned: 4294967295 is 2^32 - 1 and 2147483648 is 2^31, the first value past
  // the signed range, while 2^32 and -1 are usage errors.
  const std::string spin = "spin data/demo/article.txt --count 1 --seed ";
  EXPECT_EQ(RunCli(spin + "4294967295").exit_code, 0);
  EXPECT_EQ(RunCli(spin + "2147483648").exit_code, 0);
  EXPECT_EQ(RunCli(spin + "4294967296").exit_code, 2);
  EXPECT_EQ(RunCli(spin + "-1").exit_code, 2);
  auto m = RunCli("multiply " + kDemo + " --count 1 --seed 4294967295 --out stdout --quiet");
  EXPECT_EQ(m.exit_code, 0) << m.err;
}

TEST_F(CliReliabilityTest, UnusableSettingsFilesAreNamedAndNeverRewritten) {
  const std::string config = Path("config");
  fs::create_directories(config);
  const std::string user = config + "/user.reg";
  // The settings folder is passed as a shell assignment before the command, so only the child run
  // sees it.
  const std::string env = "VELBROOK_CONFIG_DIR='" + config + "'";
  const std::string multiply = "multiply " + kDemo + " --count 1 --out stdout --quiet";

  // A value of the wrong type: ignored, and the file is left byte for byte.
  const std::string typed =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Tesselin\\Velbrook\\Generate]\r\n"
      "\"Articles\"=\"many\"\r\n\"Article begin\"=\"<artible>\"\r\n";
  std::ofstream(user, std::ios::binary) << typed;
  auto r = RunCli(multiply, env);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadAll(user), typed);
  EXPECT_EQ(r.err.find("settings file"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("<artible>"), std::string::npos);  // the stored prefix is kept

  // Damaged, a folder, a FIFO: one warning naming the file and why it was
  // not read; the defaults apply.
  const std::string notRead = "Settings file \"" + user + "\" was not read: ";
  const std::string damaged = "not a settings file at all\r\n";
  std::ofstream(user, std::ios::binary) << damaged;
  auto bad = RunCli(multiply, env);
  EXPECT_EQ(bad.exit_code, 0) << bad.err;
  EXPECT_EQ(Count(bad.err, notRead + "it is damaged (line 1: not a registry file)"), 1u) << bad.err;
  // With the settings file unread, the default prefix <article> is used.
  EXPECT_NE(bad.out.find("<article>"), std::string::npos);
  EXPECT_EQ(ReadAll(user), damaged);
  fs::remove(user);
  fs::create_directories(user);
  EXPECT_EQ(Count(RunCli(multiply, env).err, notRead + "it is a folder"), 1u);
  fs::remove(user);
  ASSERT_EQ(::mkfifo(user.c_str(), 0600), 0);
  // timeout comes first here, so env is needed to set the variable for the program. The KILL
  // timeout guards against a blocking open on the FIFO.
  auto fifo = RunCli(multiply, "timeout -s KILL 20 env " + env);
  EXPECT_EQ(fifo.exit_code, 0);
  EXPECT_EQ(Count(fifo.err, notRead + "it is not a regular file"), 1u) << fifo.err;
  fs::remove(user);
  // The machine-wide file beside it is named the same way.
  const std::string machine = config + "/machine.reg";
  std::ofstream(machine, std::ios::binary) << damaged;
  EXPECT_EQ(Count(RunCli(multiply, env).err, "Settings file \"" + machine + "\" was not read"), 1u);
  fs::remove(machine);
  // No settings file at all: nothing to say.
  EXPECT_EQ(RunCli(multiply, env).err.find("was not read"), std::string::npos);
  // Reading settings never creates the user file when it is absent.
  EXPECT_FALSE(fs::exists(user));
}

// The command line only reads settings: a read-only file is read as it is.
TEST_F(CliReliabilityTest, AReadOnlySettingsFileIsRead) {
  vb::testing::RunUnprivileged({dir_}, [this] {
    const std::string config = Path("config");
    fs::create_directories(config);
    const std::string user = config + "/user.reg";
    std::ofstream(user, std::ios::binary)
        << "Windows Registry Editor Version 5.00\r\n\r\n"
           "[HKEY_CURRENT_USER\\Software\\Tesselin\\Velbrook\\Generate]\r\n"
           "\"Article begin\"=\"<ro>\"\r\n";
    // Only the owner may read the file. multiply must still read it without a warning and print
    // its prefix <ro>.
    fs::permissions(user, fs::perms::owner_read);
    auto r = RunCli("multiply " + kDemo + " --count 1 --out stdout --quiet",
                    "VELBROOK_CONFIG_DIR='" + config + "'");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err.find("Settings file"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("<ro>"), std::string::npos);
  });
}

TEST_F(CliReliabilityTest, TerminalsGetTheirEncodingAndLfPipesKeepBytes) {
  const std::string file =
      Write("t.txt", "\xCF\xF0\xE8\xE2\xE5\xF2 {a|b}\r\nline two");  // "Привет"
  const std::string spin = "spin '" + file + "' --raw --mode sequential --count 1";
  auto pipe = RunCli(spin);
  EXPECT_EQ(pipe.out, "\xCF\xF0\xE8\xE2\xE5\xF2 b\r\nline two\r\n---------- 1 ----------\r\n");
  // --lf switches every output line end to a bare LF.
  auto lf = RunCli(spin + " --lf");
  EXPECT_EQ(lf.out, "\xCF\xF0\xE8\xE2\xE5\xF2 b\nline two\n---------- 1 ----------\n");
  // This literal is UTF-8 source text, so with --utf8 the same bytes must come back.
  const std::string utf8 = Write("u.txt", "Привет {a|b}\r\nline two");
  auto utf8lf = RunCli("spin '" + utf8 + "' --raw --mode sequential --count 1 --lf --utf8");
  EXPECT_EQ(utf8lf.out, "Привет b\nline two\n---------- 1 ----------\n");

  // Under a pseudo-terminal (its own line-end translation off) in a UTF-8 locale.
  const std::string inner =
      "stty -onlcr; LC_ALL=C.UTF-8 '" + std::string(VELBROOK_CLI_PATH) + "' " + spin;
  const std::string captured = Path("tty.out");
  // script -qec runs the inner command on a pseudo-terminal and returns its exit status, with the
  // terminal output redirected to captured. The cd places the run in the source tree.
  const std::string cmd = "cd '" + std::string(VELBROOK_SOURCE_DIR) + "' && VELBROOK_CONFIG_DIR='" +
                          Path("config") + "' script -qec \"" + inner + "\" /dev/null >'" +
                          captured + "' 2>&1 </dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string tty = ReadAll(captured);
  // On a UTF-8 terminal the template's bytes come out as the UTF-8 text shown, with bare LF line
  // ends and no CR anywhere.
  EXPECT_NE(tty.find("Привет b\nline two\n"), std::string::npos) << tty;
  EXPECT_EQ(tty.find('\r'), std::string::npos) << tty;
}

}  // namespace
}  // namespace vb::test
