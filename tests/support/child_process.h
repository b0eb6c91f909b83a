#pragma once
// A function run in a child process of the test (fork): another running game for
// tests of what two programs do to the same files. The child ends with _exit, so
// nothing of the test program's own ending (atexit, gtest) runs there. It can tell
// the parent it is ready, with a message, and wait until the parent lets it go on.
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

class ChildProcess {
 public:
  // How long the parent waits for the child at most before it gives up on it.
  static constexpr int kPatienceMs = 60000;

  explicit ChildProcess(const std::function<int(ChildProcess&)>& body) {
    int up[2], down[2];
    if (pipe(up) != 0) return;
    if (pipe(down) != 0) {
      close(up[0]);
      close(up[1]);
      return;
    }
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      close(up[0]);
      close(down[1]);
      to_parent_ = up[1];
      from_parent_ = down[0];
      int code = 99;
      try {
        code = body(*this);
      } catch (...) {
        code = 98;
      }
      _exit(code);
    }
    close(up[1]);
    close(down[0]);
    from_child_ = up[0];
    to_child_ = down[1];
    if (pid_ < 0) Close();
  }
  ~ChildProcess() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      Reap(0);
    }
    Close();
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Child: tells the parent it is ready (a message without line breaks).
  void Ready(const std::string& message = "") {
    const std::string line = message + "\n";
    size_t written = 0;
    while (written < line.size()) {
      const ssize_t n = write(to_parent_, line.data() + written, line.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      written += static_cast<size_t>(n);
    }
  }
  // Child: waits until the parent calls Go (false when the parent is gone instead).
  bool WaitForGo() {
    char byte = 0;
    ssize_t n;
    do {
      n = read(from_parent_, &byte, 1);
    } while (n < 0 && errno == EINTR);
    return n == 1;
  }

  // Parent: the child's message once it is ready; nothing when it ended first or
  // kept silent past the patience.
  std::optional<std::string> WaitReady() {
    std::string line;
    char byte = 0;
    while (ReadFromChild(byte)) {
      if (byte == '\n') return line;
      line += byte;
    }
    return std::nullopt;
  }
  // Parent: lets a child waiting in WaitForGo go on.
  void Go() {
    const char byte = 'g';
    while (write(to_child_, &byte, 1) < 0 && errno == EINTR) {
    }
  }
  void Kill(int signal) {
    if (pid_ > 0 && status_ < 0) kill(pid_, signal);
  }
  // Parent: whether the child has ended (without waiting).
  bool Ended() {
    if (pid_ <= 0 || status_ >= 0) return true;
    return Reap(WNOHANG);
  }
  // Parent: waits for the child's end; its exit code, 128 + the signal that ended
  // it, or -1 when it did not end within the patience (it is killed then).
  int Wait() {
    if (pid_ <= 0) return -1;
    char byte = 0;
    // The pipe closes when the child ends: wait for that, then collect it.
    while (status_ < 0 && ReadFromChild(byte)) {
    }
    if (status_ < 0 && !timed_out_) Reap(0);
    if (status_ < 0) {
      kill(pid_, SIGKILL);
      Reap(0);
      return -1;
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  }

 private:
  bool ReadFromChild(char& byte) {
    if (from_child_ < 0) return false;
    pollfd watch{from_child_, POLLIN, 0};
    int ready;
    do {
      ready = poll(&watch, 1, kPatienceMs);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) {
      timed_out_ = true;
      return false;
    }
    ssize_t n;
    do {
      n = read(from_child_, &byte, 1);
    } while (n < 0 && errno == EINTR);
    return n == 1;
  }
  bool Reap(int options) {
    int status = 0;
    pid_t got;
    do {
      got = waitpid(pid_, &status, options);
    } while (got < 0 && errno == EINTR);
    if (got != pid_) return false;
    status_ = status;
    return true;
  }
  void Close() {
    for (int* fd : {&from_child_, &to_child_, &to_parent_, &from_parent_}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
  }

  pid_t pid_ = -1;
  int status_ = -1;
  bool timed_out_ = false;
  int from_child_ = -1, to_child_ = -1;  // the parent's ends
  int to_parent_ = -1, from_parent_ = -1;  // the child's ends
};
