// The progress line of a sweep: drawn on a terminal, and only there.
#include <filesystem>
#include <string>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "sim_process.h"

namespace {

namespace fs = std::filesystem;

// Runs the runner with its standard error on a terminal; what it wrote there.
std::string RunOnTerminal(const std::vector<std::string>& args, int& status)
{
    const char* program = std::getenv("QUORVEL_SIM");
    std::vector<char*> argv = {const_cast<char*>(program)};
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        execv(program, argv.data());
        _exit(127);
    }
    std::string text;
    if (pid < 0) {
        status = -1;
        return text;
    }
    char buffer[4096];
    for (;;) {
        pollfd p{terminal, POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0) {
            break;
        }
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n <= 0) {
            break; // the runner has ended and closed the terminal
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(terminal);
    int raw = 0;
    waitpid(pid, &raw, 0);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return text;
}

} // namespace

TEST(RunProgressTest, ATerminalShowsRunsDoneElapsedAndLeft)
{
    ASSERT_NE(std::getenv("QUORVEL_SIM"), nullptr);
    std::string pattern = (fs::temp_directory_path() / "quorvel-progress-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string dir = pattern;
    ASSERT_EQ(RunSimProcess({"sweep", "--output", dir + "/runs.csv", "--replicates", "6", "cycles=50"}, dir).status,
              0);
    for (const char* jobs : {"1", "3"}) {
        int status = 0;
        const std::string shown = RunOnTerminal(
            {"run", "--manifest", dir + "/runs.csv", "--out", dir + "/out-" + jobs, "--jobs", jobs}, status);
        EXPECT_EQ(status, 0) << shown;
        EXPECT_NE(shown.find("0/6 runs done, 0:00 elapsed"), std::string::npos) << shown;
        EXPECT_NE(shown.find("6/6 runs done, "), std::string::npos) << shown;
        EXPECT_NE(shown.find(" left"), std::string::npos) << shown;
        // Each state is drawn over the last, on one line.
        EXPECT_NE(shown.find("\r\033[K"), std::string::npos) << shown;
    }
    // Not on a file.
    const SimResult r =
        RunSimProcess({"run", "--manifest", dir + "/runs.csv", "--out", dir + "/out-file", "--jobs", "2"}, dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
