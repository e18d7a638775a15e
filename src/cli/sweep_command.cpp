// The sweep generator: axes and replicates expanded into a manifest. The
// first axis varies slowest, the replicates fastest; run ids count the rows.
#include "cli/sweep_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/number_text.h"
#include "base/parse_integer.h"
#include "cli/atomic_file.h"
#include "io/safe_save.h"
#include "cli/csv_table.h"
#include "cli/manifest.h"

// Goes to standard error after each refused argument, and to standard output ahead of kSweepHelp
// for --help.
const char* const kSweepUsage =
    "usage: quorvel-sim sweep [--replicates N] [--seed S] [--prefix P] [--output FILE]\n"
    "                         NAME=V1,V2,... NAME=FROM:TO:STEP ...";

const char* const kSweepHelp =
    "Writes a manifest for quorvel-sim run: every combination of the axes' values,\n"
    "each replicated, one row per run. The first axis varies slowest.\n"
    "\n"
    "  NAME=V1,V2,...    the values of a manifest column, as written\n"
    "  NAME=FROM:TO:STEP FROM, FROM+STEP, ... up to TO\n"
    "  --replicates N    runs per combination, with seeds derived from --seed (default 1)\n"
    "  --seed S          the base seed, 0..4294967295 (default 1)\n"
    "  --prefix P        run ids P0001, P0002, ... (default r)\n"
    "  --output FILE     write the manifest there instead of to standard output (-)\n"
    "\n"
    "Exit status: 0 done, 2 bad arguments or values a run would refuse (nothing\n"
    "written), 3 the manifest cannot be written.";

namespace {

constexpr int kExitBadArguments = 2;
constexpr int kExitFileError = 3;
// Bounds --replicates, the steps of a single range and the product of all axes, so the row
// arithmetic stays far from overflow.
constexpr std::uint64_t kMostRows = 1000000;

void Complain(const std::string& message)
{
    std::fprintf(stderr, "quorvel-sim sweep: %s\n", message.c_str());
}

// Succeeds only when the whole text is one finite number: "1x" fails because reading stops before
// the end, and a lone "+" is empty once its sign is dropped.
bool ParseDouble(std::string_view text, double& value)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const auto result = DoubleFromChars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size() &&
           std::isfinite(value);
}

// A grid value in at most 15 significant digits, so that the rounding of
// FROM + i * STEP does not show: 0.1 + 2 * 0.1 is written 0.3.
std::string GridValue(double value)
{
    // The longest result has a sign, 15 digits, a point and an exponent, well within 64
    // characters.
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// Appends the grid values to what the vector already holds; ExpandAxis empties it beforehand. For
// 0:1:0.3 the span is 3.33, so four values result: 0, 0.3, 0.6 and 0.9.
bool ExpandRange(const std::string& name, std::string_view body, std::vector<std::string>& values,
                 std::string& error)
{
    const std::size_t c1 = body.find(':');
    // With no colon at all, c1 + 1 wraps round to 0 and this search fails as well, so testing c2
    // alone covers both missing colons.
    const std::size_t c2 = body.find(':', c1 + 1);
    if (c2 == std::string_view::npos || body.find(':', c2 + 1) != std::string_view::npos) {
        error = name + ": a range is FROM:TO:STEP";
        return false;
    }
    const std::string_view texts[3] = {body.substr(0, c1), body.substr(c1 + 1, c2 - c1 - 1), body.substr(c2 + 1)};
    double from = 0, to = 0, step = 0;
    if (!ParseDouble(texts[0], from) || !ParseDouble(texts[1], to) || !ParseDouble(texts[2], step)) {
        error = name + ": FROM, TO and STEP of '" + std::string(body) + "' must be numbers";
        return false;
    }
    // The zero test comes first, so that the division is never by zero. A falling range needs a
    // negative step: 1:0:-0.25 has span 4 and passes, 1:0:0.25 has span -4 and is refused. Equal
    // ends give span 0 and a single value.
    if (step == 0.0 || (to - from) / step < 0.0) {
        error = name + ": the STEP of '" + std::string(body) + "' does not lead from FROM to TO";
        return false;
    }
    // TO is reached when it lies on the grid, up to rounding of the steps.
    const double span = (to - from) / step;
    // Must precede the cast below, since converting a double too large for the integer type is
    // undefined. An infinite span, from ends very far apart, is refused here too.
    if (span > static_cast<double>(kMostRows)) {
        error = name + ": '" + std::string(body) + "' has too many values";
        return false;
    }
    // The small allowance keeps an end point that rounding would lose: for 0:0.3:0.1 the division
    // gives slightly less than 3, which floor alone would cut to 2, dropping 0.3. With it the
    // count is 4.
    const auto count = static_cast<std::int64_t>(std::floor(span + 1e-9)) + 1;
    for (std::int64_t i = 0; i < count; ++i) {
        // Each value is computed from FROM instead of by adding to the previous one, so rounding
        // errors do not pile up along the range.
        values.push_back(GridValue(from + static_cast<double>(i) * step));
    }
    return true;
}

// The SplitMix64 mixing step: neighbouring inputs come out far apart. The arithmetic wraps modulo
// 2^64 by design. Changing a constant or a shift changes the derived seeds, so the same sweep
// command would no longer give the same manifest.
std::uint64_t SplitMix64(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

} // namespace

std::uint32_t ReplicateSeed(std::uint32_t base, std::uint32_t replicate)
{
    // The base fills the high half and the replicate the low half, so different pairs never give
    // the same input to the mixer. The base is widened before the shift because shifting a 32-bit
    // value by 32 is undefined.
    return static_cast<std::uint32_t>(SplitMix64((static_cast<std::uint64_t>(base) << 32) | replicate));
}

// Splits at the first equals sign, so later ones stay part of the values. The name is not checked
// against the manifest's columns here; SweepCommand does that. After a failure, name and values
// may already have been changed.
bool ExpandAxis(const std::string& axis, std::string& name, std::vector<std::string>& values, std::string& error)
{
    const std::size_t eq = axis.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "'" + axis + "' is not NAME=V1,V2,... or NAME=FROM:TO:STEP";
        return false;
    }
    name = axis.substr(0, eq);
    const std::string_view body = std::string_view(axis).substr(eq + 1);
    values.clear();
    // A schedule's changes hold colons of their own: its values are a list.
    if (body.find(':') != std::string_view::npos && name != "schedule") {
        return ExpandRange(name, body, values, error);
    }
    // Every comma must have a value on both sides. For "1,2," the last start equals the body's
    // length, which substr accepts, and the empty piece is refused, as is an empty body. Repeated
    // values are kept, and each gets its own rows.
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = body.find(',', start);
        const std::string_view value = body.substr(start, comma == std::string_view::npos ? body.npos : comma - start);
        if (value.empty()) {
            error = name + ": an empty value in '" + std::string(body) + "'";
            return false;
        }
        values.emplace_back(value);
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return true;
}

// Works in four stages: read the arguments, bound the number of rows, check a small sample
// manifest, then write the full one. The output is opened only in the last stage, so a refusal
// before it leaves an existing file alone.
int SweepCommand(int argc, char** argv)
{
    std::int64_t replicates = 1;
    bool replicatesGiven = false;
    std::uint32_t base = 1;
    bool seedGiven = false;
    std::string prefix = "r";
    std::string output;
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> axes;
    // Returns the exit status, so that a refusal is a single return statement where it is found.
    const auto fail = [](const std::string& message) {
        Complain(message);
        std::fprintf(stderr, "%s\n", kSweepUsage);
        return kExitBadArguments;
    };
    // Holds just --prefix and --output: their text cannot show whether they were given, as
    // "--prefix r" equals the default.
    std::vector<std::string> given;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takesValue = arg == "--replicates" || arg == "--seed" || arg == "--prefix" || arg == "--output";
        // Tested before any option is handled, so the argv[++i] in the branches below stays within
        // the arguments.
        if (takesValue && i + 1 >= argc) {
            return fail(arg + " needs a value");
        }
        // Acts as soon as it is reached: a bad argument before it is still refused, while anything
        // after it is not read.
        if (arg == "--help" || arg == "-h") {
            std::printf("%s\n\n%s\n", kSweepUsage, kSweepHelp);
            return std::fflush(stdout) == 0 ? 0 : kExitFileError;
        } else if (arg == "--replicates") {
            const std::string text = argv[++i];
            const ParsedInteger parsed = ParseInteger(text, 1, static_cast<std::int64_t>(kMostRows));
            if (parsed.status != ParsedInteger::kOk) {
                return fail("--replicates needs a whole number between 1 and " + std::to_string(kMostRows) +
                            ", not '" + text + "'");
            }
            if (replicatesGiven) {
                return fail("--replicates is given twice");
            }
            replicates = parsed.value;
            replicatesGiven = true;
        } else if (arg == "--seed") {
            // Read as the single-world --seed reads it.
            const std::string text = argv[++i];
            const ParsedInteger parsed = ParseInteger(text, 0, 4294967295LL);
            if (parsed.status != ParsedInteger::kOk) {
                return fail("--seed must be between 0 and 4294967295, not '" + text + "'");
            }
            if (seedGiven) {
                return fail("--seed is given twice");
            }
            base = static_cast<std::uint32_t>(parsed.value);
            seedGiven = true;
        } else if (arg == "--prefix" || arg == "--output") {
            std::string& value = arg == "--prefix" ? prefix : output;
            if (std::find(given.begin(), given.end(), arg) != given.end()) {
                return fail(arg + " is given twice");
            }
            given.push_back(arg);
            value = argv[++i];
        } else if (arg.starts_with("-")) {
            return fail("unknown option '" + arg + "'");
        } else {
            std::string name;
            std::vector<std::string> values;
            std::string error;
            if (!ExpandAxis(arg, name, values, error)) {
                return fail(error);
            }
            const std::vector<std::string>& columns = ManifestColumns();
            // The run ids are numbered by the sweep itself, so run_id is refused although it may
            // be a manifest column.
            if (name == "run_id" || std::find(columns.begin(), columns.end(), name) == columns.end()) {
                return fail("'" + name + "' is not a setting a sweep can vary");
            }
            if (std::find(names.begin(), names.end(), name) != names.end()) {
                return fail(name + " is given twice");
            }
            names.push_back(name);
            axes.push_back(std::move(values));
        }
    }
    const bool seedAxis = std::find(names.begin(), names.end(), "seed") != names.end();
    // With a seed axis the rows take their seeds from it and none are derived, so --seed would
    // have no effect and replicates would be identical runs.
    if (seedAxis && (replicatesGiven || seedGiven)) {
        return fail("seed is either an axis or derived from --seed for --replicates, not both");
    }
    if (!IsValidRunId(prefix + "1")) {
        return fail("--prefix '" + prefix + "' does not make valid run ids");
    }

    // Without axes the sweep is just the replicates. An axis has at least one value, so the
    // product never becomes 0, and testing after each factor keeps it from growing past 64 bits.
    std::uint64_t total = static_cast<std::uint64_t>(replicates);
    for (const std::vector<std::string>& axis : axes) {
        total *= axis.size();
        if (total > kMostRows) {
            return fail("the sweep has more than " + std::to_string(kMostRows) + " runs");
        }
    }
    // All ids share one width, so sorting them as text keeps the row order: 24 rows use four
    // digits (r0001), 12000 rows use five (r00001).
    const int width = std::max<int>(4, static_cast<int>(std::to_string(total).size()));

    std::vector<std::string> header = {"run_id"};
    // The order here, run_id, then seed unless it is an axis, then the axes as given, must match
    // the order in which rowFields pushes its fields.
    if (!seedAxis) {
        header.push_back("seed");
    }
    header.insert(header.end(), names.begin(), names.end());
    // The fields of row n (from 1), the grid point at[a] being the index of
    // each axis's value.
    const auto rowFields = [&](std::uint64_t n, const std::vector<std::size_t>& at) {
        // Counts from 0 within a grid point: with 3 replicates, rows 1 to 3 give 0, 1, 2 and row 4
        // starts again at 0. The derived seed depends on this and the base alone, so every grid
        // point runs with the same set of seeds.
        const std::uint64_t replicate = (n - 1) % static_cast<std::uint64_t>(replicates);
        std::string id = std::to_string(n);
        id.insert(0, static_cast<std::size_t>(width) - std::min(id.size(), static_cast<std::size_t>(width)), '0');
        std::vector<std::string> fields = {prefix + id};
        if (!seedAxis) {
            fields.push_back(std::to_string(ReplicateSeed(base, static_cast<std::uint32_t>(replicate))));
        }
        for (std::size_t a = 0; a < axes.size(); ++a) {
            fields.push_back(axes[a][at[a]]);
        }
        return fields;
    };

    // The manifest is checked as a run would check it, so that a sweep never
    // writes one that run refuses. A cell is checked as the row it stands in
    // is, so every value of every axis is checked once, beside the first
    // values of the others, in the first row that holds it: the rows of a
    // large sweep need not all be held at once.
    {
        // The real row number of each row in the sample, in sample order, for translating the
        // error messages below.
        std::vector<std::uint64_t> rowOf = {1};
        std::string text = CsvLine(header) + "\n" + CsvLine(rowFields(1, std::vector<std::size_t>(axes.size(), 0))) + "\n";
        // The number of rows between one value of an axis and its next, found from the last axis
        // back. With 2 replicates and axes of 3 and 4 values, the last axis has stride 2 and its
        // other values first appear in rows 3, 5 and 7; the first has stride 8, giving rows 9 and
        // 17. Six rows then stand for all 24.
        std::uint64_t stride = static_cast<std::uint64_t>(replicates);
        for (std::size_t a = axes.size(); a-- > 0;) {
            for (std::size_t j = 1; j < axes[a].size(); ++j) {
                std::vector<std::size_t> at(axes.size(), 0);
                at[a] = j;
                const std::uint64_t n = 1 + j * stride;
                rowOf.push_back(n);
                text += CsvLine(rowFields(n, at)) + "\n";
            }
            stride *= axes[a].size();
        }
        Manifest manifest;
        std::vector<std::string> errors;
        if (!ParseManifest(text, "sweep", "", manifest, errors)) {
            for (std::string e : errors) {
                // Named by the sweep's own row, not the check's.
                for (std::size_t k = 0; k < rowOf.size(); ++k) {
                    const std::string checked =
                        "sweep: row " + std::to_string(k + 1) + " (line " + std::to_string(k + 2) + "),";
                    if (e.starts_with(checked)) {
                        e = "sweep: row " + std::to_string(rowOf[k]) + " (line " + std::to_string(rowOf[k] + 1) +
                            ")," + e.substr(checked.size());
                        break;
                    }
                }
                Complain(e);
            }
            return kExitBadArguments;
        }
    }

    // Then written row by row, through the careful writer: the old manifest
    // stays whole until the new one is.
    SafeFile out;
    // An empty name stands for standard output from here on, both for opening and in the messages.
    if (output == "-") {
        output.clear();
    }
    const int opened = output.empty() ? out.OpenStandardOutput() : out.Open(output);
    if (opened != 0) {
        Complain((output.empty() ? std::string("standard output") : output) + ": " + std::strerror(opened));
        return kExitFileError;
    }
    const std::string headerLine = CsvLine(header) + "\n";
    // The results of the writes are not looked at one by one; the status of Commit at the end
    // decides whether the manifest was written.
    out.Write(headerLine.data(), headerLine.size());
    std::vector<std::size_t> at(axes.size(), 0);
    for (std::uint64_t n = 1; n <= total; ++n) {
        const std::string line = CsvLine(rowFields(n, at)) + "\n";
        out.Write(line.data(), line.size());
        // The grid point moves on only after its last replicate. It counts like an odometer: for
        // axes of 2 and 3 values the indices run (0,0), (0,1), (0,2), (1,0), an axis that passes
        // its end going back to 0 and carrying to the one before it. This must agree with the
        // strides used in the check.
        if (n % static_cast<std::uint64_t>(replicates) == 0) {
            // The next grid point: the last axis moves first.
            for (std::size_t a = axes.size(); a-- > 0;) {
                if (++at[a] < axes[a].size()) {
                    break;
                }
                at[a] = 0;
            }
        }
    }
    if (const int failure = out.Commit(); failure != 0) {
        Complain((output.empty() ? std::string("standard output") : output) + ": " + std::strerror(failure));
        return kExitFileError;
    }
    return 0;
}
