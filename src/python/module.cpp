// The Python module `quorvel`: worlds for notebooks and scripts, with numpy
// views of the population. A thin layer over the same core, built and run
// the way quorvel-sim builds and runs a world, so a world made here has the
// bytes quorvel-sim gives for the same options.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "animat/animat.h"
#include "base/world_limits.h"
#include "python/world_handle.h"
#include "python/world_settings.h"
#include "world/quorvel_doc.h"
#include "world/world_stats.h"
#include "world/worker_pool.h"

namespace py = pybind11;

namespace {

// One member's state, as a row of World.members().
struct MemberRow {
    // The numpy dtype registered in the module's init reads these rows in place, with each field
    // at its C++ offset. Where doubles align to 8 bytes, age sits at 48 and four bytes of padding
    // put generation at 56, which makes a row 80 bytes. A field added here must also be named in
    // that registration and filled in Members().
    double x;
    double y;
    double vx;
    double vy;
    double heading;
    double energy;
    std::int32_t age;
    double generation;
    std::int64_t individual;
    std::int32_t id;
};

// One incoming link of a brain's node, as a row of World.brain(i)["links"].
struct LinkRow {
    // Target and source are node indices, the row and column of the link's cell in the weights
    // matrix. A source outside the brain's nodes still gets its row here, though it has no cell
    // there.
    std::int16_t target;
    std::int16_t source;
    std::int16_t weight;
};

// Empty until the module's init stores the exception class in it. RaiseFileError needs it filled.
py::object g_fileError;

// Sets Python's error indicator and then throws error_already_set, which picks the indicator up
// and carries it to the caller. Both steps touch the interpreter, so the GIL must be held: Load
// and Save call this only after their release scope has ended.
[[noreturn]] void RaiseFileError(const std::string& path, const std::string& message)
{
    PyErr_SetString(g_fileError.ptr(), (path + ": " + message).c_str());
    throw py::error_already_set();
}

// An integer argument within its range, with the runner's wording.
std::int64_t InRange(const char* name, std::int64_t value, std::int64_t least, std::int64_t most)
{
    // Both ends are allowed, and the value comes back unchanged so that a call can sit inside a
    // narrowing cast. A seed of -1 gives "seed must be between 0 and 4294967295, not -1".
    if (value < least || value > most) {
        throw py::value_error(std::string(name) + " must be between " + std::to_string(least) + " and " +
                              std::to_string(most) + ", not " + std::to_string(value));
    }
    return value;
}

// Turns Python's None into the core's 0 and passes 1 to 1024 through. A 0 given from Python is
// refused, so None is the one way to ask for all cores; Threads() makes the reverse translation.
int ThreadsOption(const py::object& threads)
{
    if (threads.is_none()) {
        return 0; // all cores
    }
    return static_cast<int>(InRange("threads", threads.cast<std::int64_t>(), 1, 1024));
}

// The longest the world runs between two looks at Python's signals (and, with
// a callback, its births).
constexpr auto kSignalInterval = std::chrono::milliseconds(20);

// Declared ahead because the settings view and the world refer to each other. The members of
// SettingsView that need the whole class are defined after it.
class PyWorld;

// World.settings: the settings by name. It holds on to its world, which
// lives as long as any view of its settings.
class SettingsView {
public:
    // Takes the Python object of the world, not a C++ pointer, so the reference it holds counts in
    // Python and the world cannot be collected under the view.
    explicit SettingsView(py::object world) : m_world(std::move(world)) {}
    py::object Get(const std::string& name) const;
    void Set(const std::string& name, const py::object& value);
    std::vector<std::string> Keys() const { return python_settings::Names(); }
    py::dict AsDict() const;

private:
    PyWorld& World() const;

    py::object m_world;
};

// Owns one world and keeps Python threads from using it at the same time. Run and Save let go of
// the GIL and hold m_busy through a Guard while they do; the other methods that touch the world
// keep the GIL and first call CheckIdle, mostly by way of World(). A new method must do one or the
// other.
class PyWorld {
public:
    // Gives a handle whose world is not built yet, which lets New apply settings first. Python
    // cannot reach this constructor: it gets its worlds from New and Load.
    PyWorld() : m_handle(std::make_unique<WorldHandle>()) {}

    // Arguments arrive as 64-bit integers and are checked before they are narrowed. Without that
    // order a population of 65561 would wrap to 25 in an int16_t and pass for a good value.
    static std::unique_ptr<PyWorld> New(std::int64_t population, std::int64_t seed, std::int64_t nodes,
                                        bool intercourse, std::int64_t initialMutation, const py::object& threads,
                                        bool reference, bool large, const py::kwargs& settings)
    {
        SimOptions options;
        // Catches only the populations that large=True would allow, to name that option in the
        // message. 2000 without large stops here, while 40000 is too many either way and gets the
        // plain range message from InRange below.
        if (!large && population > kMostMembers && population <= kMostLargeMembers) {
            throw py::value_error("population must be between 3 and 1000, not " + std::to_string(population) +
                                  " (large=True allows up to " + std::to_string(kMostLargeMembers) + ")");
        }
        options.population = static_cast<std::int16_t>(
            InRange("population", population, kLeastMembers, large ? kMostLargeMembers : kMostMembers));
        options.large = large;
        options.seed = static_cast<std::uint32_t>(InRange("seed", seed, 0, 4294967295LL));
        options.nodes = static_cast<std::int16_t>(InRange("nodes", nodes, kLeastNodes, kMostNodes));
        options.intercourse = intercourse;
        // The lower bound is kRandomMutation, which is also the argument's default, so the default
        // passes this same check.
        options.initialMutation =
            static_cast<std::int32_t>(InRange("initial_mutation", initialMutation, kRandomMutation, kMostGeneWord));
        options.threads = ThreadsOption(threads);
        options.reference = reference;
        auto world = std::make_unique<PyWorld>();
        // As the settings dialogs before New: the world is built with them.
        world->ApplySettings(settings, "World()");
        std::string error;
        // A setting refused above throws before this point, and a failed build throws here; in
        // both cases the unique_ptr frees the world and Python never sees a half-made one.
        if (!world->m_handle->Build(options, error)) {
            throw std::runtime_error(error);
        }
        return world;
    }

    static std::unique_ptr<PyWorld> Load(const std::filesystem::path& path, std::int64_t seed,
                                         const py::object& threads, bool reference, bool large,
                                         const py::kwargs& settings)
    {
        SimOptions options;
        options.large = large;
        options.seed = static_cast<std::uint32_t>(InRange("seed", seed, 0, 4294967295LL));
        options.load = true;
        options.loadPath = path.string();
        options.threads = ThreadsOption(threads);
        options.reference = reference;
        auto world = std::make_unique<PyWorld>();
        std::string error;
        bool loaded = false;
        {
            // No Guard is needed while the GIL is released, because no Python object refers to
            // this world yet. The scope ends before the result is looked at, since raising the
            // error needs the GIL back.
            py::gil_scoped_release release;
            loaded = world->m_handle->Build(options, error);
        }
        if (!loaded) {
            RaiseFileError(options.loadPath, error);
        }
        // As quorvel-sim's settings after a load.
        world->ApplySettings(settings, "World.load()");
        return world;
    }

    void Save(const std::filesystem::path& path)
    {
        std::string error;
        bool saved = false;
        {
            // The order of these two lines matters. Locals are destroyed in reverse, so the GIL is
            // taken back first and the busy mark is cleared under it. If another thread is already
            // running the world, the Guard throws before the GIL is released.
            Guard guard(*this);
            py::gil_scoped_release release;
            saved = m_handle->Save(path.string(), error);
        }
        if (!saved) {
            RaiseFileError(path.string(), error);
        }
    }

    // Runs cycles without the GIL, looking at Python's signals between
    // cycles: Ctrl-C ends the run after the cycle that was running, with the
    // world whole, and raises KeyboardInterrupt.
    void Run(std::int64_t cycles, const py::object& onBirth)
    {
        // Refused before anything changes, so a bad count leaves the births of the last run in
        // place. A count of 0 is allowed: it empties the births and runs nothing.
        if (cycles < 0) {
            throw py::value_error("cycles must be 0 or more, not " + std::to_string(cycles));
        }
        CheckIdle();
        // A fresh list, not a cleared one: a script may still hold the list it got from
        // World.births after an earlier run, and that one must keep its contents.
        m_births = py::list();
        const bool tell = !onBirth.is_none();
        std::int64_t done = 0;
        while (done < cycles) {
            {
                // The world is held for one batch of cycles only. Between batches it is idle and
                // the GIL is held, so the callback may read the world or change its settings
                // without being told that it is busy.
                Guard guard(*this);
                py::gil_scoped_release release;
                const auto until = std::chrono::steady_clock::now() + kSignalInterval;
                // The test stands at the end so that each batch runs at least one cycle; if a
                // cycle takes 50 ms, batches are one cycle long and the run still advances. With a
                // callback, a batch also ends at the first cycle that had births, so that they are
                // told before the next cycle changes the world.
                do {
                    m_handle->Step();
                    ++done;
                } while (done < cycles && !(tell && m_handle->HasBirths()) &&
                         std::chrono::steady_clock::now() < until);
            }
            // Births are told before signals are looked at, so when Ctrl-C ends the run,
            // World.births already has those of the cycles that were completed.
            TellBirths(onBirth);
            // The GIL is held again here, as this call needs. It runs the pending Python signal
            // handlers, and a nonzero result means that one of them raised; the exception is then
            // already set and only has to be passed on.
            if (PyErr_CheckSignals() != 0) {
                throw py::error_already_set();
            }
        }
    }

    std::int32_t Cycle() const { return World().m_cycle; }
    int Count() const { return World().m_count; }

    py::dict Stats() const
    {
        // ComputeStats runs with the GIL held, so no other Python thread can start a run while it
        // reads the members.
        const WorldStats s = ComputeStats(World());
        py::dict d;
        // Python dicts keep the order of insertion, and the docstring promises this one. A new
        // figure belongs at the end.
        d["cycle"] = s.cycle;
        d["members"] = s.members;
        d["living"] = s.living;
        d["mean_energy"] = s.meanEnergy;
        d["max_generation"] = s.maxGeneration;
        d["homogenesis"] = s.homogenesis;
        d["non_finite"] = s.nonFinite;
        d["distinct_genomes"] = s.distinctGenomes;
        d["mean_hamming"] = s.meanHamming;
        d["mean_generation"] = s.meanGeneration;
        return d;
    }

    py::array_t<MemberRow> Members() const
    {
        const CQuorvelDoc& doc = World();
        py::array_t<MemberRow> rows(static_cast<py::ssize_t>(doc.m_count));
        MemberRow* out = rows.mutable_data();
        for (int i = 0; i < doc.m_count; ++i) {
            const CAnimat& a = *doc.m_animats[static_cast<std::size_t>(i)];
            // The values go in by position, so they must follow the order of the fields in
            // MemberRow. The individual number comes from the handle's record of lives, asked by
            // the same member index, and not from the animat itself.
            out[i] = MemberRow{a.m_x,   a.m_y,          a.m_vx, a.m_vy, a.m_heading, a.m_energy,
                               a.m_age, a.m_generation, m_handle->Lives().IndividualAt(i), a.m_id};
        }
        return rows;
    }

    py::array_t<std::uint16_t> Genomes() const
    {
        const CQuorvelDoc& doc = World();
        // The first member sets the row length. An empty world gives 0 words and an array of shape
        // (0, 0).
        const std::size_t words = doc.m_count > 0 ? doc.m_animats[0]->m_genome.size() : 0;
        for (int i = 0; i < doc.m_count; ++i) {
            // All lengths are checked before the array is made, because a numpy matrix has one row
            // length and the copy below reads exactly that many words from each genome.
            if (doc.m_animats[static_cast<std::size_t>(i)]->m_genome.size() != words) {
                throw py::value_error("the members' genomes differ in length");
            }
        }
        py::array_t<std::uint16_t> genomes({static_cast<py::ssize_t>(doc.m_count), static_cast<py::ssize_t>(words)});
        std::uint16_t* out = genomes.mutable_data();
        for (int i = 0; i < doc.m_count; ++i) {
            const auto& genome = doc.m_animats[static_cast<std::size_t>(i)]->m_genome;
            // Genomes without words are skipped, since data() of an empty vector may be null and
            // memcpy must not be given a null pointer even for 0 bytes.
            if (words > 0) {
                std::memcpy(out + static_cast<std::size_t>(i) * words, genome.data(), words * sizeof(std::uint16_t));
            }
        }
        return genomes;
    }

    py::dict Brain(std::int64_t index) const
    {
        const CQuorvelDoc& doc = World();
        // Negative indices count from the end as in a Python list: in a world of 25, -1 becomes
        // 24, while -26 becomes -1 and is refused below.
        if (index < 0) {
            index += doc.m_count;
        }
        if (index < 0 || index >= doc.m_count) {
            throw py::index_error("no member " + std::to_string(index) + " in a world of " +
                                  std::to_string(doc.m_count));
        }
        const CBrain& brain = doc.m_animats[static_cast<std::size_t>(index)]->m_brain;
        // Sizes come from the nodes the brain really holds, not from its m_nodeCount, so the loop
        // below stays inside both the brain and the arrays.
        const auto n = static_cast<py::ssize_t>(brain.m_nodes.size());
        py::array_t<std::int16_t> thresholds(n);
        py::array_t<std::int16_t> outputs(n);
        py::array_t<std::int32_t> sums(n);
        py::array_t<std::int32_t> weights({n, n});
        // New numpy arrays are not cleared, and the loop only adds to the cells that have links.
        // Without this fill the other cells would hold whatever the memory had.
        std::fill_n(weights.mutable_data(), static_cast<std::size_t>(n * n), 0);
        std::vector<LinkRow> links;
        for (py::ssize_t t = 0; t < n; ++t) {
            const BrainNode& node = brain.m_nodes[static_cast<std::size_t>(t)];
            thresholds.mutable_data()[t] = node.threshold;
            outputs.mutable_data()[t] = node.output;
            sums.mutable_data()[t] = node.sum;
            // The count is held to the size of the node's link storage, so a larger linkCount
            // cannot make the loop read past it. A negative one gives no links.
            const int count = std::min<int>(node.linkCount, static_cast<int>(node.links.size()));
            for (int k = 0; k < count; ++k) {
                const BrainLink& link = node.links[static_cast<std::size_t>(k)];
                links.push_back(LinkRow{static_cast<std::int16_t>(t), link.source, link.weight});
                if (link.source >= 0 && link.source < n) {
                    // The matrix is stored row by row: with 8 nodes, target 5 and source 2 fall on
                    // element 42. Two links from the same source add up, 300 and -100 giving 200,
                    // and the cells are 32 bits wide because such a sum can leave the 16-bit range
                    // of a single weight.
                    weights.mutable_data()[t * n + link.source] += link.weight;
                }
            }
        }
        // The number of links is known only after the walk over the nodes, so they are gathered in
        // a vector first and copied into an array of the right size.
        py::array_t<LinkRow> linkArray(static_cast<py::ssize_t>(links.size()));
        std::copy(links.begin(), links.end(), linkArray.mutable_data());
        py::dict d;
        d["node_count"] = brain.m_nodeCount;
        d["input_count"] = brain.m_inputCount;
        d["hidden_count"] = brain.m_hiddenCount;
        d["output_count"] = brain.m_outputCount;
        d["thresholds"] = thresholds;
        d["outputs"] = outputs;
        d["sums"] = sums;
        d["links"] = linkArray;
        d["weights"] = weights;
        return d;
    }

    // Hands out the list itself, not a copy, and does not check for a run. Another thread that
    // asks during a run gets the births told so far, and its list grows as the run goes on.
    py::list Births() const { return m_births; }

    py::object Threads() const
    {
        // The core's 0 goes back to None, so a value read here can be assigned to World.threads
        // again unchanged.
        const int threads = World().CycleThreads();
        return threads == 0 ? py::object(py::none()) : py::object(py::int_(threads));
    }
    void SetThreads(const py::object& threads)
    {
        // The thread count must not change while another thread is inside a cycle, so this is
        // refused during a run.
        CheckIdle();
        m_handle->World().SetCycleThreads(ThreadsOption(threads));
    }

    std::uint32_t RandomState() const { return World().m_random.state; }
    void SetRandomState(std::int64_t state)
    {
        CheckIdle();
        // The argument is 64 bits wide so that -1 or 4294967296 is refused instead of wrapping
        // round to another valid state.
        m_handle->World().m_random.state = static_cast<std::uint32_t>(InRange("random_state", state, 0, 4294967295LL));
    }

    bool Intercourse() const { return World().m_intercourse != 0; }

    std::string Repr() const
    {
        return "<quorvel.World cycle=" + std::to_string(World().m_cycle) + " members=" +
               std::to_string(World().m_count) + ">";
    }

    // The way in for the readers above. The check holds only as long as the GIL is kept, so use
    // the reference at once and do not keep it across a release.
    const CQuorvelDoc& World() const
    {
        CheckIdle();
        return m_handle->World();
    }

    // A setting by name, refused with the dialog's message.
    void SetSetting(const std::string& name, const py::object& value)
    {
        CheckIdle();
        // The name is looked up before the value, so an unknown name gives KeyError whatever value
        // comes with it.
        if (!python_settings::Has(name)) {
            throw py::key_error("no setting named '" + name + "'");
        }
        CQuorvelDoc& doc = m_handle->World();
        if (name == "nodeCount" && doc.m_count > 0) {
            // Members carry genomes of their node count, and the file
            // records them by it: changed under them, a save would lose them.
            throw py::value_error("nodeCount is fixed while the world has members; make a new world with nodes=");
        }
        std::string message;
        bool set = false;
        // Text goes to the overload that parses it, while the branches below pass a number. Both
        // fill message when they refuse a value, and that text becomes the ValueError.
        if (py::isinstance<py::str>(value)) {
            // Python's bool is a kind of int, so it has to be turned away before the number
            // branches; otherwise True would be taken as 1. Numpy scalars are no subclass of int
            // in general, and they get through by their __float__.
            set = python_settings::Set(doc, name, value.cast<std::string>(), message);
        } else if (py::isinstance<py::bool_>(value) || !(py::isinstance<py::int_>(value) || py::isinstance<py::float_>(value) ||
                                                         py::hasattr(value, "__float__"))) {
            throw py::type_error("setting '" + name + "' takes a number, not " +
                                 std::string(py::str(py::type::of(value).attr("__name__"))));
        } else if (py::isinstance<py::int_>(value) && python_settings::IsInteger(name)) {
            set = python_settings::Set(doc, name, static_cast<double>(value.cast<long long>()), message);
        } else {
            set = python_settings::Set(doc, name, py::float_(value).cast<double>(), message);
        }
        if (!set) {
            throw py::value_error(message);
        }
    }

private:
    // Refuses a second use of the world while a run in another Python thread
    // holds it (the run lets go of the GIL).
    class Guard {
    public:
        explicit Guard(PyWorld& world) : m_world(world)
        {
            // The exchange marks the world busy and tells in the same step whether it already was,
            // so two threads cannot both take it. When this throws, the destructor does not run,
            // and the mark of the thread that holds the world stays set.
            if (m_world.m_busy.exchange(true)) {
                throw std::runtime_error("the world is busy in another thread");
            }
        }
        ~Guard() { m_world.m_busy.store(false); }
        // A copy would clear the mark a second time, perhaps after another thread had taken the
        // world.
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        PyWorld& m_world;
    };

    void CheckIdle() const
    {
        // Looks at the mark without taking it. That is enough for a caller that keeps the GIL
        // until it is done, because a run or a save has to hold the GIL to begin.
        if (m_busy.load()) {
            throw std::runtime_error("the world is busy in another thread");
        }
    }

    void ApplySettings(const py::kwargs& settings, const char* caller)
    {
        for (const auto& [key, value] : settings) {
            const std::string name = py::str(key);
            // These two have arguments of their own, which New passes through the options. The
            // message points to them, so that one value cannot be given in two ways.
            if (name == "nodeCount" || name == "initialMutation") {
                throw py::type_error(std::string(caller) + ": give " + name + " as " +
                                     (name == "nodeCount" ? "nodes=" : "initial_mutation="));
            }
            // Tested here although SetSetting tests it too: a wrong keyword in a call should be a
            // TypeError as for any Python function, where SetSetting would raise KeyError.
            if (!python_settings::Has(name)) {
                throw py::type_error(std::string(caller) + " got an unexpected keyword argument '" + name + "'");
            }
            // Settings take effect one by one, so those before a refused one are already set. Both
            // callers then drop the new world with the exception.
            SetSetting(name, py::reinterpret_borrow<py::object>(value));
        }
    }

    // Moves the births of the cycles just run into the list of the run, and
    // hands each to the callback, whose exception ends the run.
    void TellBirths(const py::object& onBirth)
    {
        // Takes the records out of the handle before any Python code runs, so the loop walks a
        // local vector that the callback cannot disturb.
        const std::vector<BirthRecord> births = m_handle->TakeBirths();
        for (const BirthRecord& b : births) {
            // The cast copies the record into the Python object, which therefore outlives the
            // vector. The list and the callback share that one object.
            py::object record = py::cast(b);
            // Added before the callback is called, so a birth whose callback raises is still in
            // World.births.
            m_births.append(record);
            if (!onBirth.is_none()) {
                onBirth(record);
            }
        }
    }

    std::unique_ptr<WorldHandle> m_handle;
    // Touched only with the GIL held, which is why it needs no mark of its own.
    py::list m_births;
    // True while a batch of cycles or a save works without the GIL. It is atomic because taking it
    // must be one step.
    mutable std::atomic<bool> m_busy{false};
};

// Stands after PyWorld because the cast needs the complete class.
PyWorld& SettingsView::World() const { return m_world.cast<PyWorld&>(); }

py::object SettingsView::Get(const std::string& name) const
{
    if (!python_settings::Has(name)) {
        throw py::key_error("no setting named '" + name + "'");
    }
    // Asking for the world checks that it is idle, so reading a setting during a run in another
    // thread raises instead of returning a value that may be in use.
    const double value = python_settings::Get(World().World(), name);
    // Values come from the core as doubles. The whole-number settings are turned back into Python
    // ints, so nodeCount reads as 8 and not 8.0.
    if (python_settings::IsInteger(name)) {
        return py::int_(static_cast<long long>(value));
    }
    return py::float_(value);
}

void SettingsView::Set(const std::string& name, const py::object& value) { World().SetSetting(name, value); }

py::dict SettingsView::AsDict() const
{
    py::dict d;
    // Goes through Get for each name, so the dict has the same int and float types as single
    // reads.
    for (const std::string& name : Keys()) {
        d[py::str(name)] = Get(name);
    }
    return d;
}

} // namespace

PYBIND11_MODULE(quorvel, m)
{
    // Has to run before the first array of either row type is made. The names given here are the
    // field names that scripts use, as in members()["energy"].
    PYBIND11_NUMPY_DTYPE(MemberRow, x, y, vx, vy, heading, energy, age, generation, individual, id);
    PYBIND11_NUMPY_DTYPE(LinkRow, target, source, weight);

    m.doc() = R"(Quorvel worlds in Python.

A world holds a population of animats: gliding vehicles steered by small
recurrent networks of threshold neurons read from their own genomes. This
module runs the same core as the desktop program and quorvel-sim: a world
built here with the same options gives the same bytes as quorvel-sim.

    import quorvel
    w = quorvel.World(population=100, seed=7)
    w.run(1000)
    w.stats()["mean_energy"]
    w.members()["energy"]      # numpy arrays of the population
    w.save("seven.sim")
)";
    m.attr("__version__") = QUORVEL_VERSION;

    // The call returns a new reference, which steal takes over without counting it again. The
    // class derives from OSError, so a script that catches OSError catches it too.
    g_fileError = py::reinterpret_steal<py::object>(
        PyErr_NewExceptionWithDoc("quorvel.FileError",
                                  "A world file could not be read or written, or holds no world "
                                  "(\"Unexpected file format.\"). The message names the file and the reason.",
                                  PyExc_OSError, nullptr));
    m.attr("FileError") = g_fileError;

    // TellBirths can hand records to Python only because this type is registered. The fields are
    // read-only, so a script cannot alter the births that a list shares with others.
    py::class_<BirthRecord>(m, "Birth", R"(One birth, as a row of quorvel-sim --lineage.

cycle: the world's cycle counter while the cycle ran; child, parent1,
parent2: individual numbers (the members a world starts with, or is loaded
with, are the founders 1 ... N; every birth gives the child the next
number); generation: the child's generation; mating: True for two members
that touched, False for a dead member replaced; place: the member index the
child took.)")
        .def_readonly("cycle", &BirthRecord::cycle)
        .def_readonly("child", &BirthRecord::child)
        .def_readonly("parent1", &BirthRecord::parent1)
        .def_readonly("parent2", &BirthRecord::parent2)
        .def_readonly("generation", &BirthRecord::generation)
        .def_readonly("mating", &BirthRecord::mating)
        .def_readonly("place", &BirthRecord::place)
        .def("__repr__",
             [](const BirthRecord& b) {
                 // The generation is printed by Python's float, which shows 12 as 12.0, where
                 // std::to_string would pad a double to six decimals.
                 return "Birth(cycle=" + std::to_string(b.cycle) + ", child=" + std::to_string(b.child) +
                        ", parent1=" + std::to_string(b.parent1) + ", parent2=" + std::to_string(b.parent2) +
                        ", generation=" + std::string(py::str(py::float_(b.generation))) +
                        ", mating=" + (b.mating ? "True" : "False") + ", place=" + std::to_string(b.place) + ")";
             })
        .def("__eq__", [](const BirthRecord& a, const BirthRecord& b) {
            // Compares values, not identity, so the births of two runs that went the same way are
            // equal even though they are separate objects.
            return a.cycle == b.cycle && a.child == b.child && a.parent1 == b.parent1 && a.parent2 == b.parent2 &&
                   a.generation == b.generation && a.mating == b.mating && a.place == b.place;
        });

    // Registered without a constructor: scripts get a view only from World.settings, so the object
    // inside it is always a world.
    py::class_<SettingsView>(m, "Settings", R"(The world's settings by name.

Every physics setting of Glidon Properties and every animat setting of
Animat Properties: radius, impact, drag, batteryDrain, gravity, thrustDrain,
thrust, turnDrain, turn, nodeCount, initialMutation, visualRange,
breedingAge, brainDrain. Read and written as a mapping (settings["drag"])
or as attributes (settings.drag). A value is checked as the dialog checks
its field: a refused one raises ValueError with the dialog's message, for
instance "Please enter a number between 0 and 1.", and leaves the world as
it was. A text is read as the dialog reads it. nodeCount is fixed while the
world has members.)")
        .def("__getitem__", &SettingsView::Get)
        .def("__setitem__", &SettingsView::Set)
        .def("__getattr__",
             [](const SettingsView& s, const std::string& name) {
                 // Python calls this only when the ordinary lookup has found nothing, so methods
                 // such as keys come first. An unknown name must be an AttributeError here, not
                 // the KeyError of Get, for hasattr and getattr with a default to work.
                 if (!python_settings::Has(name)) {
                     throw py::attribute_error("no setting named '" + name + "'");
                 }
                 return s.Get(name);
             })
        .def("__setattr__", &SettingsView::Set)
        .def("__contains__", [](const SettingsView&, const std::string& name) { return python_settings::Has(name); })
        .def("__iter__", [](const SettingsView& s) { return py::iter(py::cast(s.Keys())); })
        .def("__len__", [](const SettingsView& s) { return s.Keys().size(); })
        .def("__dir__", &SettingsView::Keys)
        .def("__repr__", [](const SettingsView& s) { return "quorvel.Settings(" + std::string(py::repr(s.AsDict())) + ")"; })
        .def("keys", &SettingsView::Keys, "The settings' names.")
        .def("items", [](const SettingsView& s) { return s.AsDict().attr("items")(); })
        .def("values", [](const SettingsView& s) { return s.AsDict().attr("values")(); })
        .def("update",
             [](SettingsView& s, const py::kwargs& values) {
                 // Values are set in the order given. When one is refused, those before it keep
                 // their new values and those after it are not tried.
                 for (const auto& [key, value] : values) {
                     s.Set(py::str(key), py::reinterpret_borrow<py::object>(value));
                 }
             },
             "Sets several settings by keyword, each checked in turn.")
        .def("to_dict", &SettingsView::AsDict, "Every setting and its value, as a dict.");

    // The constructor is the factory New, whose unique_ptr passes the world to the Python object.
    // New and Load take the free keywords as their last parameter, so any name that is not a
    // declared argument reaches ApplySettings.
    py::class_<PyWorld>(m, "World", R"(A Quorvel world.

World(population=25, seed=1, nodes=8, intercourse=False, initial_mutation=-1,
      threads=None, reference=False, large=False, **settings)

builds a new world exactly as quorvel-sim does with --population, --seed,
--nodes, --intercourse and --initial-mutation, with the settings given by
name (see World.settings) in place before it is built. threads is the
number of threads of the cycle (None: all the process's cores); reference
runs the straightforward cycle. Both give the same bits. large=True allows
worlds of up to 32,767 members, as quorvel-sim --large.

Each world has its own random generator and identity counter: worlds in one
process do not change each other. Arguments out of range raise ValueError
with the runner's wording.)")
        .def(py::init(&PyWorld::New), py::arg("population") = kDefaultMembers, py::arg("seed") = 1,
             py::arg("nodes") = kLeastNodes, py::arg("intercourse") = false,
             py::arg("initial_mutation") = kRandomMutation, py::arg("threads") = py::none(),
             py::arg("reference") = false, py::arg("large") = false)
        .def_static("load", &PyWorld::Load, py::arg("path"), py::arg("seed") = 1, py::arg("threads") = py::none(),
                    py::arg("reference") = false, py::arg("large") = false,
                    R"(Opens a saved world (.sim) as quorvel-sim --load does: as Open does on a freshly
started program, with the generator at seed, then the settings given by
name; large=True opens worlds of more than 1000 members. Raises quorvel.FileError with the file's name and the program's
message ("Unexpected file format." or the system's) when it cannot.)")
        .def("save", &PyWorld::Save, py::arg("path"),
             R"(Saves the world to a .sim file with the careful save: the bytes go to a
temporary file beside it, which replaces the file only once every byte is
written. Raises quorvel.FileError when it fails; the old file is then
left as it was.)")
        .def("run", &PyWorld::Run, py::arg("cycles"), py::arg("on_birth") = py::none(),
             R"(Runs the world for a number of cycles through the step quorvel-sim uses.

The cycles run without the GIL. Ctrl-C (or any signal whose handler raises)
stops the run between two cycles, leaving the world whole, and raises
KeyboardInterrupt. The births of the run are in World.births afterwards;
on_birth, if given, is called with each Birth as it happens (after the cycle
it happened in); an exception it raises ends the run.)")
        .def("step", [](PyWorld& w) { w.Run(1, py::none()); }, "Runs one cycle (see run).")
        .def_property_readonly("cycle", &PyWorld::Cycle, "Cycles run in this world (the file's counter).")
        .def("__len__", &PyWorld::Count, "The number of members.")
        .def_property_readonly("intercourse", &PyWorld::Intercourse,
                               "Whether touching members breed (and the dead stay dead).")
        .def_property_readonly(
            "settings", [](py::object self) { return SettingsView(std::move(self)); },
            "The settings by name (see quorvel.Settings).")
        .def("stats", &PyWorld::Stats,
             R"(The figures of quorvel-sim --stats, as a dict, in its order: cycle,
members, living, mean_energy, max_generation, homogenesis, non_finite,
distinct_genomes, mean_hamming; then mean_generation, a column of its
--csv.)")
        .def("members", &PyWorld::Members,
             R"(Every member's state as a numpy structured array, one row per member in
member order, with the fields x, y, vx, vy, heading, energy, age,
generation, individual (the individual number of --lineage) and id (the
body's identity number). A copy: changing it changes nothing in the world.)")
        .def("genomes", &PyWorld::Genomes,
             "Every member's genome as a uint16 array of shape (members, genome words).")
        .def("brain", &PyWorld::Brain, py::arg("index"),
             R"(Member index's brain as a dict: node_count, input_count, hidden_count,
output_count; per node thresholds, outputs (0 or 1) and sums; links, a
structured array of (target, source, weight) for every link; weights, a
(nodes, nodes) int32 matrix with weights[target, source]. Negative indices
count from the end; an index out of range raises IndexError.)")
        .def_property_readonly("births", &PyWorld::Births,
                               "The births of the last run or step, as a list of quorvel.Birth.")
        .def_property("threads", &PyWorld::Threads, &PyWorld::SetThreads,
                      "Threads of the cycle, 1 to 1024, or None for all the process's cores.")
        .def_property("random_state", &PyWorld::RandomState, &PyWorld::SetRandomState,
                      "The state of the world's own random generator (0 to 4294967295).")
        .def("__repr__", &PyWorld::Repr);

    // Needs no world. It is how a script learns the actual number, since World.threads answers
    // None when all cores are in use.
    m.def("all_cores", &WorkerPool::AllCores, "The threads that threads=None gives.");
}
