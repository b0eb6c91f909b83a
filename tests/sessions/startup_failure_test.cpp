// The real program, started in an environment where graphics cannot start.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The -1 stays only when the program never started; a real end gives 0 or more.
struct Outcome {
  int exit_code = -1;
  std::string output;
};

// Runs the game with the environment cleared of every display variable, plus extra.
Outcome RunGame(const std::vector<std::string>& extra) {
  auto display_variable = [](const std::string& entry) {
    for (const char* name : {"BGIDRIV=", "DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=",
                             "SDL_VIDEO_DRIVER="}) {
      // The names end in '=', so only the exact variable matches, not a longer name that begins
      // alike.
      if (entry.rfind(name, 0) == 0) return true;
    }
    return false;
  };
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (!display_variable(*e)) env.emplace_back(*e);
  }
  // Added after the filter, so a BGIDRIV given by the test is the only one the game sees.
  env.insert(env.end(), extra.begin(), extra.end());
  std::vector<char*> envp;
  // These pointers reach into the strings of env, which must not change until the spawn is done.
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int pipe_fds[2];
  EXPECT_EQ(pipe(pipe_fds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only standard output is captured; the pipe's own descriptors are then closed in the child.
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
  std::string program = BUILD_DIR "/qzlaby";
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or the read loop below would never meet the end of the
  // output.
  close(pipe_fds[1]);
  Outcome outcome;
  if (spawned != 0) {
    close(pipe_fds[0]);
    ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
    return outcome;
  }
  char buffer[4096];
  // Reading to the end comes before waitpid: a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) outcome.output.append(buffer, size_t(n));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A death by signal is reported as shells do, so SIGSEGV (11) gives 139 and cannot pass for the
  // expected 1.
  outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

const std::string kCannotInstall =
    "Impossible d'installer le gestionnaire graphique contenu dans BGIDRIV.\a\r\n";
const std::string kCannotInitialise = "Erreur d'initialisation du gestionnaire graphique.\a\r\n";

TEST(StartupFailure, UnknownDriverNameInBgidriv) {
  // A bare name, a path with a mode and a path with no file name all end in the same message.
  for (const char* value : {"BGIDRIV=EGAVGA", "BGIDRIV=/usr/lib/bgi/EGAVGA.BGI;1", "BGIDRIV=/tmp/"}) {
    const Outcome outcome = RunGame({value});
    EXPECT_EQ(outcome.exit_code, 1) << value;
    EXPECT_EQ(outcome.output, kCannotInstall) << value;
  }
}

TEST(StartupFailure, NoDisplayToOpen) {
  // The built-in window display, chosen by default or by name, finds no screen.
  for (const std::vector<std::string>& extra :
       {std::vector<std::string>{}, std::vector<std::string>{"BGIDRIV=WINDOW;2"}}) {
    const Outcome outcome = RunGame(extra);
    // The first case has an empty extra, so extra[0] may be read only after the test for it.
    EXPECT_EQ(outcome.exit_code, 1) << (extra.empty() ? "no BGIDRIV" : extra[0]);
    EXPECT_EQ(outcome.output, kCannotInitialise) << (extra.empty() ? "no BGIDRIV" : extra[0]);
  }
}

// Started by hand, the display for tests says in one line that it needs a script
// and ends through the exit procedure at the program's first wait for input.
TEST(StartupFailure, TheHeadlessDisplayWithoutAScript) {
  for (const char* value : {"BGIDRIV=HEADLESS", "BGIDRIV=HEADLESS;1"}) {
    const Outcome outcome = RunGame({value});
    EXPECT_EQ(outcome.exit_code, 1) << value;
    EXPECT_EQ(outcome.output,
              "Le gestionnaire graphique HEADLESS ne lit que des entrées scriptées (tests).\a\r\n")
        << value;
  }
}

TEST(StartupFailure, ModeTheDriverDoesNotHave) {
  // HEADLESS itself is found, so the refused mode gives the initialisation message, not the
  // installation one.
  const Outcome outcome = RunGame({"BGIDRIV=HEADLESS;9"});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.output, kCannotInitialise);
}

}  // namespace
