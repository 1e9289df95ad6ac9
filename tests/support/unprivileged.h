// Runs the part of a test that needs an ordinary user's permissions as the
// unprivileged user 65534, in a child process, when the tests run as root
// (as CI runs them): permissions do not bind root, so a test of what they
// refuse would prove nothing there. The folders named are opened to every
// user first, so the body can make its files in them. The body's failed
// assertions are printed by the child and fail the calling test. Call it
// while the test runs no other thread.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace vb::testing {

inline void RunUnprivileged(const std::vector<std::filesystem::path>& folders,
                            const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return;
  }
  namespace fs = std::filesystem;
  for (const fs::path& folder : folders)
    fs::permissions(folder, fs::perms::all, fs::perm_options::add);
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0) << "fork failed";
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0) {
      std::fprintf(stderr, "cannot become user %u\n", kNobody);
      ::_exit(2);
    }
    body();
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the part run as user 65534 failed (see above), status " << status;
}

}  // namespace vb::testing
