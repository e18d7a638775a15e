// What the correctly rounded sine, cosine and arc tangent cost the cycle of
// 1000 members: the same cycles timed with the project's functions and with
// the C library's (trig_switch/), in turns within one process, so that
// whatever else the machine does falls on both alike.
//
//   bench_cycle_trig [ROUNDS [THREADS...]]      (default: 15 rounds, 1 and 8 threads)
//
// The starts are one world of 1000 members (default settings) after 200,
// 300, 400 and 500 cycles, made with the project's functions and saved.
// Each timing opens a start, runs 5 cycles untimed and times 20: so few that
// the two worlds, which part once the C library rounds a last bit
// differently, stay all but the same. Every round times each start with
// both, the one first that went second before; the table gives the medians
// of the microseconds per cycle and of the paired ratios. Run it pinned
// (taskset): the pool's cores are those of the mask.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "io/document_files.h"
#include "trig_switch/trig_switch.h"
#include "world/quorvel_doc.h"

namespace {

constexpr int kMembers = 1000;
constexpr int kSettle = 5;
constexpr int kTimed = 20;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool Open(CQuorvelDoc& doc, const std::string& path)
{
    std::string error;
    if (!OnOpenDocument(doc, path, error)) {
        std::fprintf(stderr, "bench_cycle_trig: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Microseconds per cycle of kTimed cycles from the start.
double Time(const std::string& start, int threads, TrigSource source)
{
    auto doc = std::make_unique<CQuorvelDoc>();
    if (!Open(*doc, start)) {
        std::exit(1);
    }
    doc->SetCycleThreads(threads);
    UseTrig(source);
    for (int i = 0; i < kSettle; ++i) {
        doc->RunCycle();
    }
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kTimed; ++i) {
        doc->RunCycle();
    }
    const auto end = std::chrono::steady_clock::now();
    UseTrig(TrigSource::kProject);
    return std::chrono::duration<double, std::micro>(end - begin).count() / kTimed;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    std::vector<int> threadCounts;
    for (int i = 2; i < argc; ++i) {
        threadCounts.push_back(std::atoi(argv[i]));
    }
    if (threadCounts.empty()) {
        threadCounts = {1, 8};
    }
    if (rounds < 1) {
        std::fprintf(stderr, "usage: bench_cycle_trig [ROUNDS [THREADS...]]\n");
        return 2;
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench_cycle_trig." + std::to_string(static_cast<long long>(getpid())));
    std::filesystem::create_directories(folder);
    std::vector<std::string> starts;
    {
        UseTrig(TrigSource::kProject);
        CQuorvelDoc doc;
        doc.NewWorld(kMembers);
        for (int cycle = 1; cycle <= 500; ++cycle) {
            doc.RunCycle();
            if (cycle % 100 == 0 && cycle >= 200) {
                starts.push_back((folder / ("start" + std::to_string(cycle) + ".sim")).string());
                std::string error;
                if (!OnSaveDocument(doc, starts.back(), error)) {
                    std::fprintf(stderr, "bench_cycle_trig: %s: %s\n", starts.back().c_str(), error.c_str());
                    return 1;
                }
            }
        }
    }

    std::printf("%-8s %16s %16s %12s %20s\n", "threads", "project us/cycle", "library us/cycle", "ratio", "ratio min..max");
    for (int threads : threadCounts) {
        std::vector<double> project, library, ratio;
        for (int r = 0; r < rounds; ++r) {
            for (const std::string& start : starts) {
                double p, l;
                if (r % 2 == 0) {
                    p = Time(start, threads, TrigSource::kProject);
                    l = Time(start, threads, TrigSource::kLibrary);
                } else {
                    l = Time(start, threads, TrigSource::kLibrary);
                    p = Time(start, threads, TrigSource::kProject);
                }
                project.push_back(p);
                library.push_back(l);
                ratio.push_back(p / l);
            }
        }
        std::printf("%-8d %16.1f %16.1f %12.4f %9.4f..%.4f\n", threads, Median(project), Median(library), Median(ratio),
                    *std::min_element(ratio.begin(), ratio.end()), *std::max_element(ratio.begin(), ratio.end()));
        std::fflush(stdout);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
