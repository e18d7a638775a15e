#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// The outcome of one run of the built quorvel-sim.
struct SimResult {
    int status = -1; // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts the program named by QUORVEL_SIM with the arguments, its output
// going to files in the folder named after the tag; -1 when it cannot.
inline pid_t StartSimProcess(const std::vector<std::string>& args, const std::string& folder,
                             const std::string& tag = "")
{
    const char* program = std::getenv("QUORVEL_SIM");
    if (program == nullptr) {
        return -1;
    }
    const std::string outPath = folder + "/stdout" + tag + ".txt";
    const std::string errPath = folder + "/stderr" + tag + ".txt";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        execv(program, argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for a process StartSimProcess started; its outcome.
inline SimResult WaitSimProcess(pid_t pid, const std::string& folder, const std::string& tag = "")
{
    SimResult result;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    }
    result.out = ReadText(folder + "/stdout" + tag + ".txt");
    result.err = ReadText(folder + "/stderr" + tag + ".txt");
    return result;
}

// Runs the program named by QUORVEL_SIM with the arguments, its output
// collected through files in the folder.
inline SimResult RunSimProcess(const std::vector<std::string>& args, const std::string& folder)
{
    SimResult result;
    const char* program = std::getenv("QUORVEL_SIM");
    if (program == nullptr) {
        result.err = "QUORVEL_SIM is not set";
        return result;
    }
    const std::string outPath = folder + "/stdout.txt";
    const std::string errPath = folder + "/stderr.txt";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        execv(program, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    }
    result.out = ReadText(outPath);
    result.err = ReadText(errPath);
    return result;
}

// A test of the runner as a program, each in a temporary folder of its own.
class SimProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("QUORVEL_SIM"), nullptr) << "QUORVEL_SIM names the runner to test";
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    SimResult Sim(const std::vector<std::string>& args) { return RunSimProcess(args, dir); }
    std::string Path(const std::string& name) const { return dir + "/" + name; }

    std::string dir;
};
