// Ctrl+C once a command has begun to print its results: the printing stops
// there and the run ends as interrupted (exit 130). The program's output goes
// to a pipe the test stops reading, so the signal arrives while the program
// is still writing, however fast the machine is.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "cli_test_support.h"

namespace vb::test {
namespace {

namespace fs = std::filesystem;

class CliInterruptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("velbrook-cli-int-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "config");
  }
  void TearDown() override { fs::remove_all(dir_); }

  struct Interrupted {
    int exit_code = -1;
    std::string out;  // all the program printed
    std::string err;
    bool endedUnread = false;  // InterruptFullPipe: ended with its output unread
  };

  // What the test does once the program has begun to print: send SIGINT
  // and read on, send SIGINT and leave the full pipe unread until the
  // program has ended, or close the pipe without a signal.
  enum class Then { InterruptAndRead, InterruptFullPipe, CloseReader };

  // Runs the program with `args`, waits for the first bytes of its standard
  // output, then does `then` while the rest is still unread.
  Interrupted RunAndInterruptWhilePrinting(const std::vector<std::string>& args,
                                           Then then = Then::InterruptAndRead) {
    int pipe_fds[2];
    EXPECT_EQ(::pipe(pipe_fds), 0);
    const std::string err_file = (dir_ / "err").string();
    const std::string config = (dir_ / "config").string();
    std::vector<char*> argv;
    std::string program = VELBROOK_CLI_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(pipe_fds[1], STDOUT_FILENO);
      ::close(pipe_fds[0]);
      ::close(pipe_fds[1]);
      const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int null = ::open("/dev/null", O_RDONLY);
      if (err < 0 || null < 0 || ::dup2(err, STDERR_FILENO) < 0 || ::dup2(null, STDIN_FILENO) < 0 ||
          ::chdir(VELBROOK_SOURCE_DIR) != 0 || ::setenv("VELBROOK_CONFIG_DIR", config.c_str(), 1))
        ::_exit(127);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(pipe_fds[1]);
    Interrupted r;
    char buf[65536];
    ssize_t n = ::read(pipe_fds[0], buf, sizeof buf);
    if (n > 0) r.out.append(buf, static_cast<size_t>(n));
    // Printing has begun and the pipe is not being read: the program is
    // writing (or blocked writing) when the signal arrives.
    int status = 0;
    if (then == Then::CloseReader) {
      ::close(pipe_fds[0]);
      ::waitpid(pid, &status, 0);
    } else {
      if (then == Then::InterruptFullPipe) ::usleep(300 * 1000);  // blocked on the full pipe
      ::kill(pid, SIGINT);
      // Left unread, the program must end on its own (10 s at most).
      for (int waited = 0; then == Then::InterruptFullPipe && waited < 100; ++waited) {
        if (::waitpid(pid, &status, WNOHANG) == pid) break;
        ::usleep(100 * 1000);
      }
      r.endedUnread = then == Then::InterruptFullPipe && ::waitpid(pid, &status, WNOHANG) != 0;
      while ((n = ::read(pipe_fds[0], buf, sizeof buf)) > 0)
        r.out.append(buf, static_cast<size_t>(n));
      ::close(pipe_fds[0]);
      if (!r.endedUnread) ::waitpid(pid, &status, 0);
    }
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.err = ReadAll(err_file);
    return r;
  }

  fs::path dir_;
};

TEST_F(CliInterruptTest, CompareStopsWritingItsReport) {
  // 1,500 rows that all resemble each other: the JSON report lists every
  // pair, megabytes more than a pipe holds.
  std::string rows;
  uint32_t x = 7;
  for (int row = 0; row < 1500; ++row) {
    rows += "the garden spade and the light wheelbarrow";
    for (int w = 0; w < 4; ++w) {
      x = x * 1103515245u + 12345u;
      rows += " w" + std::to_string((x >> 16) % 300);
    }
    rows += "\r\n";
  }
  const std::string file = (dir_ / "rows.txt").string();
  std::ofstream(file, std::ios::binary) << rows;
  const Interrupted r =
      RunAndInterruptWhilePrinting({"compare", "--rows", file, "--format", "json", "--quiet"});
  EXPECT_EQ(r.exit_code, 130) << r.err;
  EXPECT_NE(r.err.find("the report is incomplete"), std::string::npos) << r.err;
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.find("\"row\": 1500,"), std::string::npos) << "the report ran to its end";
}

TEST_F(CliInterruptTest, MultiplyStopsPrintingTheArticles) {
  const Interrupted r = RunAndInterruptWhilePrinting(
      {"multiply", "data/demo/garden.velproj", "--count", "3000", "--max-match", "100", "--prefix",
       "@@ART@@", "--suffix", "", "--out", "stdout", "--quiet"});
  EXPECT_EQ(r.exit_code, 130) << r.err;
  EXPECT_NE(r.err.find("not every article was printed"), std::string::npos) << r.err;
  size_t printed = 0;
  for (size_t p = r.out.find("@@ART@@"); p != std::string::npos; p = r.out.find("@@ART@@", p + 1))
    ++printed;
  EXPECT_GT(printed, 0u);
  EXPECT_LT(printed, 3000u);
}

TEST_F(CliInterruptTest, MultiplyOnAFullOrClosedPipeEndsWithAMessage) {
  const std::vector<std::string> args = {"multiply",    "data/demo/garden.velproj",
                                         "--count",     "3000",
                                         "--max-match", "100",
                                         "--out",       "stdout",
                                         "--quiet"};
  Interrupted r = RunAndInterruptWhilePrinting(args, Then::InterruptFullPipe);
  EXPECT_TRUE(r.endedUnread) << "Ctrl+C was not seen while the pipe was full";
  EXPECT_EQ(r.exit_code, 130) << r.err;
  r = RunAndInterruptWhilePrinting(args, Then::CloseReader);
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.err.find("cannot write to standard output: Broken pipe"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vb::test
