// Any bytes opened as a world: a refused file leaves an empty world; a loaded
// one can be drawn and run, the fast cycle gives the reference cycle's bits,
// and saving it, loading that and saving again gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "animat/animat.h"
#include "checking_surface.h"
#include "fuzz_check.h"
#include "glidon/glidon.h"
#include "glidon/glidon_params.h"
#include "glidon/human_glidon.h"
#include "glidon/random.h"
#include "io/archive_error.h"
#include "io/document_files.h"
#include "io/world_bytes.h"
#include "base/window_geometry.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"
#include "world/quorvel_doc.h"

namespace {

// The bytes are opened the way Open opens a file, through a file in memory.
class MemoryFile {
public:
    MemoryFile() : m_fd(memfd_create("quorvel-fuzz", MFD_CLOEXEC)), m_path("/proc/self/fd/" + std::to_string(m_fd))
    {
        FUZZ_CHECK(m_fd >= 0);
    }

    const std::string& Hold(const std::uint8_t* data, std::size_t size)
    {
        FUZZ_CHECK(ftruncate(m_fd, 0) == 0);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = pwrite(m_fd, data + done, size - done, static_cast<off_t>(done));
            FUZZ_CHECK(n > 0);
            done += static_cast<std::size_t>(n);
        }
        return m_path;
    }

private:
    int m_fd;
    std::string m_path;
};

constexpr int kMostMembersCompared = 250;
constexpr std::int16_t kWidth = 96;
constexpr std::int16_t kHeight = 72;

// Every input starts from the state of a freshly started program.
void FreshProgram(CQuorvelDoc& doc)
{
    doc.m_random = RandomGenerator{};
    doc.m_nextId = 0;
}

void ExpectEmpty(const CQuorvelDoc& doc)
{
    FUZZ_CHECK(doc.m_count == 0);
    FUZZ_CHECK(doc.m_animats.empty());
    FUZZ_CHECK(doc.m_human == nullptr);
    FUZZ_CHECK(doc.m_humanOn == 0);
}

// The world drawn whole in each style, as the view does after a resize.
void DrawInEveryStyle(WorldPicture& picture, CheckingSurface& surface)
{
    CQuorvelDoc& doc = picture.Doc();
    doc.m_glidonParams.FitToWindow(WindowRect{0, 0, kWidth, kHeight});
    const int styles[] = {
        STYLE_ARROW | STYLE_COLOUR_ENERGY,
        STYLE_CIRCLE | STYLE_COLOUR_AGE,
        STYLE_SOLID | STYLE_COLOUR_ENERGY | STYLE_TRAILS,
        0,
    };
    for (int i = 0; i < doc.m_count; i++) {
        doc.m_animats[i]->m_showVision = static_cast<std::int16_t>(i % 2);
    }
    for (const int style : styles) {
        doc.m_glidonParams.style = static_cast<std::int16_t>(style);
        DrawAll(picture, surface, 1);
        FUZZ_CHECK(surface.Balanced());
    }
}

std::vector<unsigned char> Saved(CQuorvelDoc& doc)
{
    std::vector<unsigned char> bytes;
    FUZZ_CHECK(WorldToBytes(doc, bytes) == 0);
    return bytes;
}

// Opens the input as a freshly started program would, then draws the world
// and runs four cycles through the step the program uses, with the fast or
// the reference cycle. False when the file is refused.
bool OpenDrawAndRun(CQuorvelDoc& doc, MemoryFile& file, const std::uint8_t* data, std::size_t size,
                    bool reference)
{
    FreshProgram(doc);
    std::string error;
    if (!OnOpenDocument(doc, file.Hold(data, size), error)) {
        FUZZ_CHECK(error == kUnexpectedFileFormat);
        ExpectEmpty(doc);
        return false;
    }
    FUZZ_CHECK(doc.m_count >= 0 && doc.m_count <= 1000);
    doc.SetReferenceCycle(reference);
    // Inputs of odd length (a whole world is of even length: they have a
    // byte beyond it) get the human glidon, as the user may switch it on.
    if (size % 2 == 1) {
        doc.m_human = std::make_unique<CHumanGlidon>(&doc.m_glidonParams, doc.m_random, doc.m_nextId);
        doc.m_humanOn = 1;
    }
    CheckingSurface surface(kWidth, kHeight);
    WorldPicture picture(doc);
    DrawInEveryStyle(picture, surface);
    doc.m_paused = 0;
    for (int cycle = 0; cycle < 4; cycle++) {
        AdvanceAndDraw(picture, surface);
        FUZZ_CHECK(surface.Balanced());
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file;
    CQuorvelDoc doc;
    if (!OpenDrawAndRun(doc, file, data, size, false)) {
        return 0;
    }
    const std::vector<unsigned char> first = Saved(doc);

    // The fast cycle gives the reference cycle's bits. (Checked up to a few
    // hundred members: the reference meets every pair, and larger worlds
    // would take most of the fuzzer's time.)
    if (doc.m_count <= kMostMembersCompared) {
        CQuorvelDoc reference;
        FUZZ_CHECK(OpenDrawAndRun(reference, file, data, size, true));
        FUZZ_CHECK(Saved(reference) == first);
    }

    CQuorvelDoc again; // a new world: a fresh generator and counter
    std::string error;
    FUZZ_CHECK(OnOpenDocument(again, file.Hold(first.data(), first.size()), error));
    FUZZ_CHECK(again.m_count == doc.m_count);
    FUZZ_CHECK(Saved(again) == first);
    return 0;
}
