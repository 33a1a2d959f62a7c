// Runs trovik-headless as a child process the tests can limit, kill and time
// out: no shell in between, so the pid is the game's own.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace trovik::savefaults {

struct RunnerLimits {
  // RLIMIT_FSIZE in bytes: a write past it fails with EFBIG (SIGXFSZ is
  // ignored), as on a full disk. Applies to root as to anyone.
  std::optional<rlim_t> fileSizeBytes;
};

class RunnerProcess {
 public:
  // Starts the runner with `args`; standard output and error are read through
  // one pipe (a pipe, not a file, so a file-size limit does not silence them).
  explicit RunnerProcess(const std::vector<std::string>& args, RunnerLimits limits = {}) {
    std::vector<std::string> all = {TROVIK_HEADLESS_BIN};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 1);
      ::dup2(fds[1], 2);
      if (limits.fileSizeBytes) {
        ::signal(SIGXFSZ, SIG_IGN);  // kept across exec
        const rlimit limit{*limits.fileSizeBytes, *limits.fileSizeBytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~RunnerProcess() {
    Kill();
    if (out_ >= 0) ::close(out_);
  }
  RunnerProcess(const RunnerProcess&) = delete;
  RunnerProcess& operator=(const RunnerProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool started() const { return pid_ > 0; }

  // SIGKILL, then reaped, so its pid is no longer alive.
  void Kill() {
    if (pid_ <= 0 || status_) return;
    ::kill(pid_, SIGKILL);
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
    status_ = -1;
  }

  // The exit status once the process has ended (-1 when it did not exit
  // normally), or none when it still runs after `timeout`; it is then killed.
  std::optional<int> Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
      Drain(5);
      int raw = 0;
      if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        Kill();
        return std::nullopt;
      }
    }
    while (Drain(0)) {
    }
    return status_;
  }

  const std::string& output() const { return output_; }

 private:
  // Reads what is there; false at the end of the stream or when nothing came.
  bool Drain(int waitMs) {
    if (out_ < 0) return false;
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::optional<int> status_;
  std::string output_;
};

}  // namespace trovik::savefaults
