// Running the rows of a manifest: in this process one after the other, or on
// several cores, one child process per row, so that every row runs in a
// fresh program exactly as a single-world run, a GNU parallel job or a Slurm
// array task would run it.
#include "cli/run_command.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// Rows at once run in child processes of this program (fork and exec).
// Elsewhere (Windows, WebAssembly) the rows run one after another.
#define QUORVEL_ROWS_IN_PROCESSES 1
#include <signal.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>
#else
#define QUORVEL_ROWS_IN_PROCESSES 0
#endif

#include "base/usable_cores.h"
#include "cli/manifest.h"
#include "cli/platform.h"
#include "cli/run_row.h"
#include "cli/stop_signals.h"
#include "io/safe_save.h"

const char* const kRunUsage =
    "usage: quorvel-sim run --manifest FILE --out DIR [--row I [--rows K]] [--jobs N]\n"
    "                       [--threads T] [--skip-done] [--checkpoint-every N]\n"
    "       quorvel-sim run --manifest FILE --count-rows";

const char* const kRunHelp =
    "Runs rows of a manifest, each into DIR/<run_id>/ (stats.csv, world.sim, and\n"
    "summary.csv last, so a run with a summary is finished).\n"
    "\n"
    "  --manifest FILE       the runs: a CSV with run_id and the settings of each\n"
    "  --out DIR             where the runs' folders go\n"
    "  --row I               run row I only (1 is the first row after the header)\n"
    "  --rows K              with --row: rows I to I+K-1\n"
    "  --jobs N              rows at once, each in its own process (default: all cores,\n"
    "                        or the task's cores in a Slurm job)\n"
    "  --threads T           threads of each row's cycle (default: the cores left to\n"
    "                        each job, at least 1); the results do not depend on it\n"
    "  --skip-done           leave out the runs that have a summary\n"
    "  --checkpoint-every N  save each world every N cycles; a stopped run carries on\n"
    "                        from its checkpoint with the same result\n"
    "  --count-rows          check the manifest and print its number of rows\n"
    "\n"
    "\n"
    "With --row only the header and the rows asked for are read; --count-rows checks\n"
    "every row and every world the rows load. A run's folder is locked while a\n"
    "process writes it: another process leaves it alone (with --skip-done it says so\n"
    "and goes on). Ctrl-C, SIGTERM or SIGHUP stop the rows at the end of the cycle\n"
    "under way, each writing a checkpoint when --checkpoint-every is given.\n"
    "\n"
    "Exit status: 0 done, 2 bad arguments or a refused manifest (nothing written),\n"
    "3 a file that cannot be read or written, a row that failed, or a row another\n"
    "process is writing (without --skip-done); 128 plus the signal's number when\n"
    "stopped by one.";

namespace {

constexpr int kExitBadArguments = 2;
constexpr int kExitFileError = 3;

struct RunOptions {
    std::string manifest;
    std::string out;
    std::int64_t row = 0; // 0: every row
    std::int64_t rows = 1;
    bool rowsGiven = false;
    std::int64_t jobs = 0; // 0: all cores
    std::int64_t threads = 0; // 0: the cores left to each job
    bool skipDone = false;
    std::int64_t checkpointEvery = 0;
    bool countRows = false;
    bool help = false;
};

void Complain(const std::string& message)
{
    std::fprintf(stderr, "quorvel-sim run: %s\n", message.c_str());
}

bool PositiveInteger(std::string_view name, std::string_view text, std::int64_t& value, std::string& error)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || value < 1) {
        error = std::string(name) + " needs a whole number of 1 or more, not '" + std::string(text) + "'";
        return false;
    }
    return true;
}

bool ParseRunOptions(int argc, char** argv, RunOptions& options, std::string& error)
{
    std::vector<std::string_view> given;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        const auto value = [&](std::string& text) {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return false;
            }
            // A second value would silently replace the first.
            if (std::find(given.begin(), given.end(), name) != given.end()) {
                error = std::string(name) + " is given twice";
                return false;
            }
            given.push_back(name);
            text = argv[++i];
            return true;
        };
        const auto number = [&](std::int64_t& n) {
            std::string text;
            return value(text) && PositiveInteger(name, text, n, error);
        };
        if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--manifest") {
            if (!value(options.manifest)) return false;
        } else if (name == "--out") {
            if (!value(options.out)) return false;
        } else if (name == "--row") {
            if (!number(options.row)) return false;
        } else if (name == "--rows") {
            if (!number(options.rows)) return false;
            options.rowsGiven = true;
        } else if (name == "--jobs") {
            if (!number(options.jobs)) return false;
        } else if (name == "--threads") {
            if (!number(options.threads)) return false;
            if (options.threads > 1024) {
                error = "--threads must be between 1 and 1024, not " + std::to_string(options.threads);
                return false;
            }
        } else if (name == "--checkpoint-every") {
            if (!number(options.checkpointEvery)) return false;
        } else if (name == "--skip-done") {
            options.skipDone = true;
        } else if (name == "--count-rows") {
            options.countRows = true;
        } else if (name.starts_with("-")) {
            error = "unknown option '" + std::string(name) + "'";
            return false;
        } else {
            error = "unexpected argument '" + std::string(name) + "'";
            return false;
        }
    }
    if (options.help) {
        return true;
    }
    if (options.manifest.empty()) {
        error = "--manifest is needed";
        return false;
    }
    if (!options.countRows && options.out.empty()) {
        error = "--out is needed";
        return false;
    }
    if (options.rowsGiven && options.row == 0) {
        error = "--rows needs --row";
        return false;
    }
    return true;
}

// The cores this sweep may use: those of a Slurm task when it runs in one
// (a task need not be bound to its cores), else those it may run on.
int AllCores()
{
    if (const char* perTask = std::getenv("SLURM_CPUS_PER_TASK")) {
        int n = 0;
        const std::string_view text(perTask);
        const auto result = std::from_chars(text.data(), text.data() + text.size(), n);
        if (result.ec == std::errc() && result.ptr == text.data() + text.size() && n > 0) {
            return n;
        }
    }
    return UsableCores();
}

std::string Clock(double seconds)
{
    const long s = static_cast<long>(seconds + 0.5);
    char text[32];
    if (s >= 3600) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    } else {
        std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    }
    return text;
}

// The line on a terminal that tells how far the sweep has come.
class Progress {
public:
    Progress(std::size_t total, bool shown) : m_total(total), m_shown(shown) { Draw(); }

    // A row ended; a skipped one took no time and does not count towards the
    // estimate of what is left.
    void RunEnded(bool skipped)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_done;
        if (!skipped) {
            ++m_ran;
        }
        Draw();
    }

    void Finish()
    {
        if (m_shown) {
            std::fprintf(stderr, "\n");
        }
    }

    // A message on its own line, with the progress line drawn again below it.
    void Message(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_shown) {
            std::fprintf(stderr, "\r\033[K");
        }
        std::fprintf(stderr, "quorvel-sim run: %s\n", text.c_str());
        Draw();
    }

private:
    void Draw()
    {
        if (!m_shown) {
            return;
        }
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        std::string left = "--:--";
        if (m_ran > 0 && m_done < m_total) {
            left = Clock(elapsed / static_cast<double>(m_ran) * static_cast<double>(m_total - m_done));
        } else if (m_done == m_total) {
            left = "0:00";
        }
        std::fprintf(stderr, "\r\033[K%zu/%zu runs done, %s elapsed, about %s left", m_done, m_total,
                     Clock(elapsed).c_str(), left.c_str());
        std::fflush(stderr);
    }

    std::mutex m_mutex;
    std::size_t m_total;
    std::size_t m_done = 0;
    std::size_t m_ran = 0;
    bool m_shown;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// Whether a run has finished for its row as it is now; one finished on a
// world file that has since changed runs again, and is named (by the process
// that runs it, when told to).
bool AlreadyDone(const std::string& out, const ManifestRow& row, Progress& progress, bool tell = true)
{
    const RunState state = StateOfRun(out, row);
    if (state == RunState::kLoadChanged && tell) {
        progress.Message("row " + std::to_string(row.row) + " (run " + row.runId + "): finished on another " +
                         "version of " + row.options.loadPath + ", which has changed since; it runs again");
    }
    return state == RunState::kDone;
}

// The command line as a shell would take it back, for the summaries.
std::string CommandLine(int argc, char** argv)
{
    std::string line = "quorvel-sim";
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool plain = !arg.empty() && arg.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                                 "0123456789-_./=:+,@%") == std::string::npos;
        std::string quoted = "'";
        for (const char c : arg) {
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        line += " " + (plain ? arg : quoted + "'");
    }
    return line;
}

#if QUORVEL_ROWS_IN_PROCESSES
// The program file of this process, for its child processes.
std::string OwnProgram()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

// Runs one row in a child process of this program; the outcome as a message,
// empty when the row ran well.
// The child processes running rows, so that a stop signal reaches each.
class Children {
public:
    void Add(pid_t pid)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pids.push_back(pid);
        if (m_signal != 0) {
            kill(pid, m_signal);
        }
    }

    void Remove(pid_t pid)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pids.erase(std::remove(m_pids.begin(), m_pids.end(), pid), m_pids.end());
    }

    // Passes the signal on to every child, now and to those still starting.
    void Signal(int signal)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_signal = signal;
        for (const pid_t pid : m_pids) {
            kill(pid, signal);
        }
    }

private:
    std::mutex m_mutex;
    std::vector<pid_t> m_pids;
    int m_signal = 0;
};

// The outcome of a row run in a child: its message, empty when it ran well,
// and whether a stop signal ended it.
struct ChildOutcome {
    std::string message;
    int stoppedBy = 0; // the signal
};

ChildOutcome RunInChild(const std::string& program, const RunOptions& options, int threads, const ManifestRow& row,
                        Children& children)
{
    std::vector<std::string> args = {program, "run", "--manifest", options.manifest, "--out", options.out,
                                     "--row", std::to_string(row.row), "--jobs", "1",
                                     "--threads", std::to_string(threads)};
    if (options.skipDone) {
        args.push_back("--skip-done");
    }
    if (options.checkpointEvery > 0) {
        args.push_back("--checkpoint-every");
        args.push_back(std::to_string(options.checkpointEvery));
    }
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        return {"cannot start a process for row " + std::to_string(row.row) + ": " + std::strerror(errno)};
    }
    if (pid == 0) {
#if defined(__linux__)
        // A child does not outlive the sweep that started it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
        if (getppid() != parent) {
            _exit(127);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    children.Add(pid);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            children.Remove(pid);
            return {"row " + std::to_string(row.row) + ": " + std::strerror(errno)};
        }
    }
    children.Remove(pid);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return {};
    }
    if (WIFSIGNALED(status)) {
        return {"row " + std::to_string(row.row) + " (run " + row.runId + ") ended by signal " +
                std::to_string(WTERMSIG(status))};
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        if (WEXITSTATUS(status) == StoppedStatus(signal)) {
            // The child said where it stopped.
            return {"", signal};
        }
    }
    // The child said what went wrong itself.
    return {"row " + std::to_string(row.row) + " (run " + row.runId + ") failed"};
}

// Watches for a stop signal while rows run in children, and passes it on:
// a signal sent to this process alone (a batch system's warning before the
// time limit, a kill from the shell) reaches the rows too.
class SignalRelay {
public:
    explicit SignalRelay(Children& children)
        : m_thread([this, &children] {
              while (!m_done.load()) {
                  if (const int signal = StopSignal(); signal != 0) {
                      children.Signal(signal);
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    ~SignalRelay()
    {
        m_done = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};
#endif // QUORVEL_ROWS_IN_PROCESSES

// The rows first to last of a manifest, and the manifest's whole check.
struct Selection {
    std::int64_t first = 1;
    std::int64_t last = 0;
    std::int64_t count = 0; // rows in the manifest
    std::string digest;
    std::int64_t Size() const { return last >= first ? last - first + 1 : 0; }
};

// The last row a task asks for: all that are left when it asks for more
// (counted so that a huge --rows cannot overflow).
std::int64_t LastRow(std::int64_t first, std::int64_t rows, std::int64_t count)
{
    return rows - 1 >= count - first ? count : first + rows - 1;
}

// Checks every row of the manifest, one at a time, and then the worlds the
// selected rows load: the way a run of every row and --count-rows go
// through a manifest of any length, holding only its run ids.
int CheckWholeManifest(const RunOptions& options, Selection& selection)
{
    ManifestReader reader;
    std::vector<std::string> errors;
    std::vector<std::string> loadErrors;
    if (reader.Open(options.manifest, errors) == ManifestStatus::Good) {
        const std::int64_t first = options.row != 0 ? options.row : 1;
        ManifestRow row;
        while (reader.Next(row, errors)) {
            if (reader.Status() != ManifestStatus::Good || !row.options.load || row.row < first ||
                (options.row != 0 && row.row - first >= options.rows)) {
                continue;
            }
            std::vector<std::string> faults;
            if (!CheckLoadFiles({&row}, faults)) {
                loadErrors.insert(loadErrors.end(), faults.begin(), faults.end());
            }
        }
    }
    if (reader.Status() != ManifestStatus::Good) {
        for (const std::string& e : errors) {
            std::fprintf(stderr, "quorvel-sim run: %s\n", e.c_str());
        }
        return reader.Status() == ManifestStatus::Unreadable ? kExitFileError : kExitBadArguments;
    }
    selection.count = reader.Rows();
    selection.digest = reader.Digest();
    selection.last = selection.count;
    if (options.row != 0) {
        if (options.row > selection.count) {
            Complain("--row " + std::to_string(options.row) + " is beyond the manifest's " +
                     std::to_string(selection.count) + " rows");
            return kExitBadArguments;
        }
        selection.first = options.row;
        selection.last = LastRow(options.row, options.rows, selection.count);
    }
    // What can be checked before anything runs: the worlds the rows load.
    if (!loadErrors.empty()) {
        for (const std::string& e : loadErrors) {
            Complain(options.manifest + ": " + e);
        }
        return kExitFileError;
    }
    return 0;
}

// The selected rows handed out one at a time to whoever runs them: read
// again from the file, so that no more than the rows running are held.
// (The rows were checked before; a row that has since changed for the
// worse fails alone, with its faults.)
class RowSource {
public:
    RowSource(const std::string& path, const Selection& selection) : m_selection(selection)
    {
        std::vector<std::string> errors;
        m_good = m_reader.Open(path, errors) == ManifestStatus::Good;
    }

    enum class Take { kRow, kFaulty, kEnd };

    // The next row, or its faults (kFaulty) when it can no longer be run.
    Take Next(ManifestRow& row, std::vector<std::string>& faults)
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        for (;;) {
            if (!m_good || m_taken == m_selection.Size()) {
                return Take::kEnd;
            }
            faults.clear();
            if (!m_reader.Next(row, faults)) {
                m_good = false;
                if (!faults.empty()) {
                    return Take::kFaulty;
                }
                faults.push_back(m_reader.Path() + ": the manifest has changed: it ends before row " +
                                 std::to_string(m_selection.first + m_taken));
                return Take::kFaulty;
            }
            if (row.row < m_selection.first) {
                continue;
            }
            ++m_taken;
            return faults.empty() ? Take::kRow : Take::kFaulty;
        }
    }

private:
    std::mutex m_mutex;
    ManifestReader m_reader;
    Selection m_selection;
    std::int64_t m_taken = 0;
    bool m_good = false;
};

} // namespace

int RunCommand(int argc, char** argv)
{
    RunOptions options;
    std::string error;
    if (!ParseRunOptions(argc, argv, options, error)) {
        Complain(error);
        std::fprintf(stderr, "%s\n", kRunUsage);
        return kExitBadArguments;
    }
    if (options.help) {
        std::printf("%s\n\n%s\n", kRunUsage, kRunHelp);
        return std::fflush(stdout) == 0 ? 0 : kExitFileError;
    }
    // A task of an array reads its own rows alone; the whole manifest is
    // checked by --count-rows (as sweep-slurm.sh does before it submits) and
    // by a run of every row, row by row, and its rows are then read again
    // one at a time as they run.
    const bool ownRows = options.row != 0 && !options.countRows;
    Manifest manifest;
    Selection selection;
    if (ownRows) {
        std::vector<std::string> errors;
        std::int64_t totalRows = -1;
        const ManifestStatus status =
            ReadManifestRows(options.manifest, options.row, options.rows, manifest, errors, totalRows);
        if (status != ManifestStatus::Good) {
            for (const std::string& e : errors) {
                std::fprintf(stderr, "quorvel-sim run: %s\n", e.c_str());
            }
            return status == ManifestStatus::Unreadable ? kExitFileError : kExitBadArguments;
        }
        if (manifest.rows.empty()) {
            Complain("--row " + std::to_string(options.row) + " is beyond the manifest's " +
                     std::to_string(totalRows) + " rows");
            return kExitBadArguments;
        }
        std::vector<ManifestRow*> selected;
        for (ManifestRow& row : manifest.rows) {
            selected.push_back(&row);
        }
        if (!CheckLoadFiles(selected, errors)) {
            for (const std::string& e : errors) {
                Complain(options.manifest + ": " + e);
            }
            return kExitFileError;
        }
        selection.first = options.row;
        selection.last = options.row + static_cast<std::int64_t>(manifest.rows.size()) - 1;
        selection.digest = manifest.digest;
    } else if (const int failure = CheckWholeManifest(options, selection); failure != 0) {
        return failure;
    }
    if (options.countRows) {
        std::printf("%lld\n", static_cast<long long>(selection.count));
        return std::fflush(stdout) == 0 ? 0 : kExitFileError;
    }
    // The rows as they are to run, one at a time.
    std::optional<RowSource> source;
    std::size_t nextOwn = 0;
    std::mutex ownMutex;
    if (!ownRows) {
        source.emplace(options.manifest, selection);
    }
    const auto nextRow = [&](ManifestRow& row, std::vector<std::string>& faults) {
        if (source) {
            return source->Next(row, faults);
        }
        std::lock_guard<std::mutex> hold(ownMutex);
        if (nextOwn == manifest.rows.size()) {
            return RowSource::Take::kEnd;
        }
        row = manifest.rows[nextOwn++];
        return RowSource::Take::kRow;
    };
    const std::size_t rowCount = static_cast<std::size_t>(selection.Size());

    CatchStopSignals();
    std::error_code ec;
    std::filesystem::create_directories(options.out, ec);
    if (ec) {
        Complain(options.out + ": " + ec.message());
        return kExitFileError;
    }
    // The folder must take the runs' folders, or every row would fail.
    if (const int failure = CheckSaveTarget((std::filesystem::path(options.out) / ".quorvel-check").string());
        failure != 0) {
        Complain(options.out + ": " + std::strerror(failure));
        return kExitFileError;
    }
    const int cores = AllCores();
    std::size_t jobs =
        std::min<std::size_t>(rowCount, static_cast<std::size_t>(options.jobs > 0 ? options.jobs : cores));
#if !QUORVEL_ROWS_IN_PROCESSES
    if (jobs > 1) {
        std::fprintf(stderr, "quorvel-sim run: on this system the rows run one after another, not %zu at once\n",
                     jobs);
        jobs = 1;
    }
#endif
    // Rows at once times threads each stay within the cores.
    const int threads = options.threads > 0
                            ? static_cast<int>(options.threads)
                            : std::max(1, cores / static_cast<int>(std::max<std::size_t>(jobs, 1)));
    Progress progress(rowCount, rowCount > 1 && StandardErrorIsTerminal());
    std::atomic<bool> failed{false};
    std::atomic<int> stoppedBy{0};
    RowRunSettings settings;
    settings.outDir = options.out;
    settings.checkpointEvery = options.checkpointEvery;
    settings.cycleThreads = threads;
    settings.skipDone = options.skipDone;
    settings.commandLine = CommandLine(argc, argv);
    settings.manifestDigest = selection.digest;
    const auto name = [](const ManifestRow& row) {
        return "row " + std::to_string(row.row) + " (run " + row.runId + ")";
    };

    // A row that can no longer be run (the manifest changed under the run).
    const auto faulty = [&](const std::vector<std::string>& faults) {
        for (const std::string& e : faults) {
            progress.Message(e);
        }
        failed = true;
        progress.RunEnded(false);
    };

    if (jobs <= 1) {
        ManifestRow taken;
        std::vector<std::string> faults;
        const ManifestRow* row = &taken;
        for (RowSource::Take take; StopSignal() == 0 && (take = nextRow(taken, faults)) != RowSource::Take::kEnd;) {
            if (take == RowSource::Take::kFaulty) {
                faulty(faults);
                continue;
            }
            if (options.skipDone && AlreadyDone(options.out, *row, progress)) {
                progress.RunEnded(true);
                continue;
            }
            std::string message;
            const RowOutcome outcome = RunRow(*row, settings, message);
            switch (outcome) {
            case RowOutcome::kFinished:
                break;
            case RowOutcome::kDone:
                progress.RunEnded(true);
                continue;
            case RowOutcome::kBusy:
                // With --skip-done another process's run is as good as done.
                progress.Message(name(*row) + ": " + message + (options.skipDone ? "; skipped" : "; left alone"));
                if (!options.skipDone) {
                    failed = true;
                }
                progress.RunEnded(true);
                continue;
            case RowOutcome::kStopped:
            case RowOutcome::kFailed:
                progress.Message(name(*row) + ": " + message);
                if (outcome == RowOutcome::kFailed) {
                    failed = true;
                }
                break;
            }
            progress.RunEnded(false);
        }
    } else {
#if QUORVEL_ROWS_IN_PROCESSES
        const std::string program = OwnProgram();
        if (program.empty()) {
            Complain("cannot find this program's own file to start its workers");
            return kExitFileError;
        }
        Children children;
        SignalRelay relay(children);
        std::vector<std::thread> workers;
        for (std::size_t w = 0; w < jobs; ++w) {
            workers.emplace_back([&] {
                ManifestRow row;
                std::vector<std::string> faults;
                for (RowSource::Take take;
                     StopSignal() == 0 && (take = nextRow(row, faults)) != RowSource::Take::kEnd;) {
                    if (take == RowSource::Take::kFaulty) {
                        faulty(faults);
                        continue;
                    }
                    if (options.skipDone && AlreadyDone(options.out, row, progress, false)) {
                        progress.RunEnded(true);
                        continue;
                    }
                    const ChildOutcome outcome = RunInChild(program, options, threads, row, children);
                    if (!outcome.message.empty()) {
                        progress.Message(outcome.message);
                        failed = true;
                    }
                    if (outcome.stoppedBy != 0) {
                        stoppedBy = outcome.stoppedBy;
                    }
                    progress.RunEnded(false);
                }
            });
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
#endif
    }
    progress.Finish();
    if (failed) {
        return kExitFileError;
    }
    const int signal = StopSignal() != 0 ? StopSignal() : stoppedBy.load();
    return signal != 0 ? StoppedStatus(signal) : 0;
}

