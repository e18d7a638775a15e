// The runner's command line: every option, its value and its range.
#include "cli/sim_options.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/parse_integer.h"
#include "base/world_limits.h"

const char* const kSimUsage =
    "usage: quorvel-sim [--seed S] [--population N] [--large] [--intercourse] [--nodes N]\n"
    "                   [--initial-mutation M] [--load FILE] [--cycles N] [--save FILE]\n"
    "                   [--stats] [--csv FILE [--every K]] [--lineage FILE]\n"
    "                   [--threads N] [--reference] [--version] [--phylogeny FILE]\n"
    "                   [--phylogeny-living FILE] [--genomes FILE] [--at CYCLE NAME=VALUE]...\n"
    "                   [--until-extinct] [--stop-below N]\n"
    "       quorvel-sim sweep|run|gather ...";

// The ranges and defaults here are plain text, not built from the constants below, so a changed
// limit has to be changed in both places.
const char* const kSimHelp =
    "Runs a Quorvel world without a window.\n"
    "\n"
    "  --seed S              state of the random generator, 0..4294967295 (default 1)\n"
    "  --population N        members of a new world, 3..1000 (default 25)\n"
    "  --large               allow worlds of up to 32767 members, made or opened\n"
    "  --intercourse         touching animats breed; the dead are not replaced\n"
    "  --nodes N             brain nodes of a new world's animats, 8..32 (default 8)\n"
    "  --initial-mutation M  mutation gene of new animats, -1 (random) .. 65535\n"
    "  --load FILE           open a saved world instead of making a new one\n"
    "  --cycles N            cycles to run (default 0)\n"
    "  --save FILE           save the world at the end\n"
    "  --stats               print a summary line at the end\n"
    "  --csv FILE            write a row of figures every K cycles\n"
    "  --every K             the K of --csv and --genomes (default 100)\n"
    "  --lineage FILE        write a row for every birth: cycle, child, parent 1,\n"
    "                        parent 2 (individual numbers) and the child's generation\n"
    "  --phylogeny FILE      write the whole phylogeny in the ALife Data Standards\n"
    "                        table: id, ancestor_list, origin_time, destruction_time,\n"
    "                        generation, family, member (the starting members are\n"
    "                        the founders 1 .. N)\n"
    "  --phylogeny-living FILE  the same for the members at the end and their\n"
    "                        ancestors only\n"
    "  --genomes FILE        write every member's genome every K cycles: cycle,\n"
    "                        member, genome (words in hex), energy, age,\n"
    "                        generation, individual\n"
    "  --at CYCLE NAME=VALUE change a setting before cycle CYCLE runs (repeatable;\n"
    "                        NAME as in a manifest: drag, visualRange, ...)\n"
    "  --until-extinct       end the run early once no member is alive\n"
    "  --stop-below N        end the run early once fewer than N members are alive;\n"
    "                        with either, --stats adds ended=cycles|extinct|below\n"
    "                        (or signal) and an early end is told on standard error\n"
    "  --threads N           threads for the cycle, 1..1024 (default: all cores)\n"
    "  --reference           run the straightforward cycle, pair by pair (the\n"
    "                        same bits as the fast one, much slower)\n"
    "  --version             show the version, the source commit and how it was built\n"
    "  --help                show this text\n"
    "\n"
    "Ctrl-C, SIGTERM or SIGHUP end the run at the end of the current cycle: the\n"
    "reports are completed, --save writes the world as it is then, --stats prints\n"
    "its line, and the exit status is 128 plus the signal's number (130, 143, 129).\n"
    "Reports and the saved world replace their files only once they are whole;\n"
    "FILE - is standard output.\n"
    "\n"
    "Experiments of many runs: quorvel-sim sweep | run | gather --help.\n"
    "\n"
    "Exit status: 0 done, 2 bad arguments, 3 a file that cannot be read or written\n"
    "or is not a world.";

namespace {

// An integer option and the inclusive range it accepts.
struct IntegerOption {
    const char* name;
    std::int64_t least;
    std::int64_t most;
};

// The upper bound is the largest 32-bit unsigned value, so the cast to std::uint32_t in ReadOption
// loses nothing.
constexpr IntegerOption kSeed{"--seed", 0, 4294967295LL};
constexpr IntegerOption kPopulation{"--population", kLeastMembers, kMostMembers};
// Shares its name with kPopulation, so messages read the same whichever range applies.
// ParseSimOptions picks one of the two once it knows whether --large was given.
constexpr IntegerOption kLargePopulation{"--population", kLeastMembers, kMostLargeMembers};
constexpr IntegerOption kNodes{"--nodes", kLeastNodes, kMostNodes};
constexpr IntegerOption kInitialMutation{"--initial-mutation", kRandomMutation, kMostGeneWord};
// INT64_MAX as the upper bound means that there is no limit but the counter's own; RangeText looks
// for it and words the range differently.
constexpr IntegerOption kCycles{"--cycles", 0, INT64_MAX};
constexpr IntegerOption kEvery{"--every", 1, INT64_MAX};
constexpr IntegerOption kThreads{"--threads", 1, 1024};
constexpr IntegerOption kStopBelow{"--stop-below", 1, 32767};

// Gives the words that follow "must be" in ReadInteger's message. It is called only for text that
// is an integer outside the option's range.
std::string RangeText(const IntegerOption& option, std::string_view text)
{
    if (option.most == INT64_MAX) {
        // Too large for the counter is told as such, not as a value too small.
        const ParsedInteger any = ParseInteger(text, INT64_MIN, INT64_MAX);
        // For --cycles, -5 gives "0 or more", while 9223372036854775808 does not fit 64 bits and
        // gives "at most 9223372036854775807". The test for a minus sign keeps a hugely negative
        // number in the first group.
        if (any.status == ParsedInteger::kOutOfRange && !text.starts_with("-")) {
            return "at most " + std::to_string(option.most);
        }
        return std::to_string(option.least) + " or more";
    }
    return "between " + std::to_string(option.least) + " and " + std::to_string(option.most);
}

// Reads the whole text as a decimal integer within the option's range.
bool ReadInteger(const IntegerOption& option, std::string_view text, std::int64_t& value, std::string& error)
{
    // The two failures are told apart so that the message can say whether the text is no integer
    // at all or one outside the range. The value is left untouched in both cases.
    const ParsedInteger parsed = ParseInteger(text, option.least, option.most);
    if (parsed.status == ParsedInteger::kNotAnInteger) {
        error = std::string(option.name) + " needs an integer, not '" + std::string(text) + "'";
        return false;
    }
    if (parsed.status == ParsedInteger::kOutOfRange) {
        error = std::string(option.name) + " must be " + RangeText(option, text) + ", not " + std::string(text);
        return false;
    }
    value = parsed.value;
    return true;
}

// Walks the arguments once from left to right; options and their values are taken from the same
// position. Next does not check for the end, so a caller has to test AtEnd first, as Value and the
// loop in ParseSimOptions do.
class ArgumentReader {
public:
    ArgumentReader(int argc, char** argv) : m_argc(argc), m_argv(argv) {}

    bool AtEnd() const { return m_next >= m_argc; }
    std::string_view Next() { return m_argv[m_next++]; }

    // Takes the next argument whatever it looks like, even with a leading dash. That lets
    // --initial-mutation -1 work, and it also means that --csv --stats takes "--stats" as the file
    // name.
    bool Value(std::string_view option, std::string& value, std::string& error)
    {
        if (AtEnd()) {
            error = std::string(option) + " needs a value";
            return false;
        }
        value = Next();
        return true;
    }

    bool Integer(const IntegerOption& option, std::int64_t& value, std::string& error)
    {
        std::string text;
        // The && stops at a missing value, so its message is not replaced by one about an empty
        // text.
        return Value(option.name, text, error) && ReadInteger(option, text, value, error);
    }

private:
    int m_argc;
    char** m_argv;
    // Starts at 1 because argv[0] is the program's name.
    int m_next = 1;
};

// What is read only once every option is known.
struct LaterOptions {
    // Kept apart from the text, as an empty text may also have been given and must then be refused
    // as no integer.
    bool populationGiven = false;
    std::string population;
};

// Handles one option and takes its values from the reader, so that the next argument read is an
// option again. Fields are filled as reading goes on: after a false return the options may be
// partly set and should not be used.
bool ReadOption(ArgumentReader& args, std::string_view name, SimOptions& options, LaterOptions& later,
                std::string& error)
{
    // Holds a number for the options whose fields are narrower than 64 bits. Each is checked
    // against its range before the cast; the 64-bit fields are read directly.
    std::int64_t n = 0;
    if (name == "--help" || name == "-h") {
        // Reading goes on after this flag, so a wrong argument later in the line still makes the
        // parse fail.
        options.help = true;
    } else if (name == "--intercourse") {
        options.intercourse = true;
    } else if (name == "--stats") {
        options.stats = true;
    } else if (name == "--reference") {
        options.reference = true;
    } else if (name == "--version") {
        options.version = true;
    } else if (name == "--large") {
        options.large = true;
    } else if (name == "--until-extinct") {
        options.untilExtinct = true;
    } else if (name == kStopBelow.name) {
        return args.Integer(kStopBelow, options.stopBelow, error);
    } else if (name == "--load") {
        options.load = true;
        return args.Value(name, options.loadPath, error);
    } else if (name == "--save") {
        options.save = true;
        return args.Value(name, options.savePath, error);
    } else if (name == "--lineage") {
        options.lineage = true;
        return args.Value(name, options.lineagePath, error);
    } else if (name == "--phylogeny") {
        options.phylogeny = true;
        return args.Value(name, options.phylogenyPath, error);
    } else if (name == "--phylogeny-living") {
        options.phylogenyLiving = true;
        return args.Value(name, options.phylogenyLivingPath, error);
    } else if (name == "--genomes") {
        options.genomes = true;
        return args.Value(name, options.genomesPath, error);
    } else if (name == "--at") {
        std::string cycle;
        std::string assignment;
        // The second call passes the cycle as part of the option's name, so a line ending in --at
        // 500 is told "--at 500 needs a value".
        if (!args.Value(name, cycle, error) || !args.Value("--at " + cycle, assignment, error)) {
            return false;
        }
        // The schedule's message knows nothing of the command line, so the option is put in front:
        // "--at 500 drag: needs NAME=VALUE, not 'drag'".
        if (!options.schedule.AddAssignment(cycle, assignment, error)) {
            error = "--at " + cycle + " " + assignment + ": " + error;
            return false;
        }
    } else if (name == "--csv") {
        options.csv = true;
        return args.Value(name, options.csvPath, error);
    } else if (name == kSeed.name) {
        if (!args.Integer(kSeed, n, error)) return false;
        options.seed = static_cast<std::uint32_t>(n);
    } else if (name == kPopulation.name) {
        // Its range depends on --large, which may come later.
        later.populationGiven = true;
        return args.Value(name, later.population, error);
    } else if (name == kNodes.name) {
        if (!args.Integer(kNodes, n, error)) return false;
        options.nodes = static_cast<std::int16_t>(n);
    } else if (name == kInitialMutation.name) {
        if (!args.Integer(kInitialMutation, n, error)) return false;
        options.initialMutation = static_cast<std::int32_t>(n);
    } else if (name == kCycles.name) {
        return args.Integer(kCycles, options.cycles, error);
    } else if (name == kEvery.name) {
        return args.Integer(kEvery, options.every, error);
    } else if (name == kThreads.name) {
        if (!args.Integer(kThreads, n, error)) return false;
        options.threads = static_cast<int>(n);
    } else if (name.starts_with("-")) {
        // Only an argument in an option's place gets here, since values have already been taken by
        // the option before them.
        error = "unknown option '" + std::string(name) + "'";
        return false;
    } else {
        error = "unexpected argument '" + std::string(name) + "'";
        return false;
    }
    return true;
}

// The options that take a value: each may be given once, as a second value
// would silently replace the first.
bool TakesValue(std::string_view name)
{
    // --at is left out because it may be repeated, and the plain switches because giving one twice
    // changes nothing. A new option with a single value has to be added here as well as in
    // ReadOption, or a repeat would go unnoticed.
    for (const char* option : {"--load", "--save", "--lineage", "--csv", "--phylogeny", "--phylogeny-living", "--genomes",
                               kStopBelow.name, kSeed.name, kPopulation.name, kNodes.name,
                               kInitialMutation.name, kCycles.name, kEvery.name, kThreads.name}) {
        if (name == option) {
            return true;
        }
    }
    return false;
}

} // namespace

// Works in two steps: the loop reads every argument, then the checks that involve several options
// run on the result. Options can therefore come in any order, with --large before or after
// --population. The first error found ends the parse.
bool ParseSimOptions(int argc, char** argv, SimOptions& options, std::string& error)
{
    ArgumentReader args(argc, argv);
    LaterOptions later;
    bool everyGiven = false;
    // Holds the names of the value options seen so far, as views into argv, so nothing is copied.
    // Switches and --at are never in it.
    std::vector<std::string_view> given;
    while (!args.AtEnd()) {
        const std::string_view name = args.Next();
        // options.every has a default, so its value alone cannot show whether the option was
        // given.
        everyGiven = everyGiven || name == kEvery.name;
        if (TakesValue(name)) {
            // Tested before ReadOption, so the second value is not read and the first is not
            // overwritten.
            if (std::find(given.begin(), given.end(), name) != given.end()) {
                error = std::string(name) + " is given twice";
                return false;
            }
            given.push_back(name);
        }
        if (!ReadOption(args, name, options, later, error)) {
            return false;
        }
    }
    if (later.populationGiven) {
        std::int64_t n = 0;
        if (!ReadInteger(options.large ? kLargePopulation : kPopulation, later.population, n, error)) {
            // The hint appears only where --large would help: 5000 without it is told of the
            // larger limit, while 40000 or 2 fails this second test too and gets the plain range.
            if (!options.large && ParseInteger(later.population, kLeastMembers, kMostLargeMembers).status == ParsedInteger::kOk) {
                error += " (--large allows up to " + std::to_string(kMostLargeMembers) + ")";
            }
            return false;
        }
        // Even the larger limit, 32767, fits 16 bits.
        options.population = static_cast<std::int16_t>(n);
    }
    if (everyGiven && !options.csv && !options.genomes) {
        error = "--every needs --csv or --genomes";
        return false;
    }
    if (options.load) {
        // A loaded world has its own members, brains and option.
        for (const char* option : {kPopulation.name, kNodes.name, "--intercourse"}) {
            // --intercourse takes no value and so is never in the list of given names; its flag is
            // tested instead. --large is not refused here, as it also applies to worlds that are
            // opened.
            if (std::find(given.begin(), given.end(), option) != given.end() ||
                (std::string_view(option) == "--intercourse" && options.intercourse)) {
                error = std::string(option) + " does not apply to a loaded world (--load is given)";
                return false;
            }
        }
    }
    return true;
}
