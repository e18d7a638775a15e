// The C functions the web page's worker calls. Texts are returned as
// pointers to strings that stay valid until the next call that returns one;
// byte buffers likewise, with their length from the call after.
#include <cstdint>
#include <string>
#include <vector>

#include <emscripten/emscripten.h>

#include "web/web_world.h"

namespace {

WebWorld& World()
{
    static WebWorld world;
    return world;
}

const char* Keep(std::string text)
{
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

std::vector<unsigned char> g_bytes;

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void qv_set_threads(int threads) { World().SetThreads(threads); }

EMSCRIPTEN_KEEPALIVE const char* qv_forms() { return Keep(World().Forms()); }

// One entry of the Welcome form: dialog 0 Welcome, 1 Animat, 2 Glidon.
EMSCRIPTEN_KEEPALIVE void qv_form_set(int dialog, int id, const char* text, int checked)
{
    if (dialog < 0 || dialog > 2) {
        return;
    }
    World().Host().Set(static_cast<FormHost::Dialog>(dialog), id, text != nullptr ? text : "", checked != 0);
}

EMSCRIPTEN_KEEPALIVE void qv_form_clear() { World().Host().ClearEntries(); }

EMSCRIPTEN_KEEPALIVE const char* qv_new_world(std::uint32_t seed) { return Keep(World().NewWorld(seed)); }

// A buffer of length bytes for the page to write a file into.
EMSCRIPTEN_KEEPALIVE unsigned char* qv_buffer(int length)
{
    g_bytes.assign(static_cast<std::size_t>(length > 0 ? length : 0), 0);
    return g_bytes.data();
}

EMSCRIPTEN_KEEPALIVE const char* qv_load(std::uint32_t seed) { return Keep(World().Load(g_bytes, seed)); }

// The saved file in the buffer (its length from qv_buffer_length), or the
// program's message.
EMSCRIPTEN_KEEPALIVE const char* qv_save()
{
    std::string error;
    if (!World().Save(g_bytes, error)) {
        g_bytes.clear();
        return Keep(error.empty() ? std::string("The world could not be saved.") : error);
    }
    return Keep(std::string());
}

EMSCRIPTEN_KEEPALIVE unsigned char* qv_buffer_data() { return g_bytes.data(); }
EMSCRIPTEN_KEEPALIVE int qv_buffer_length() { return static_cast<int>(g_bytes.size()); }

EMSCRIPTEN_KEEPALIVE void qv_set_view(int width, int height) { World().SetView(width, height); }
EMSCRIPTEN_KEEPALIVE void qv_begin_pan() { World().BeginPan(); }
EMSCRIPTEN_KEEPALIVE void qv_pan_by(int dx, int dy) { World().PanBy(dx, dy); }

EMSCRIPTEN_KEEPALIVE int qv_advance(int n, int step) { return World().Advance(n, step != 0); }
EMSCRIPTEN_KEEPALIVE int qv_command(int id) { return World().Command(id) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int qv_pick(int x, int y) { return World().Pick(x, y); }
EMSCRIPTEN_KEEPALIVE void qv_select(int index) { World().Select(index); }

// The drawing calls since the last qv_commands_clear.
EMSCRIPTEN_KEEPALIVE const std::int32_t* qv_commands() { return World().Surface().Commands().data(); }
EMSCRIPTEN_KEEPALIVE int qv_commands_length() { return static_cast<int>(World().Surface().Commands().size()); }
EMSCRIPTEN_KEEPALIVE void qv_commands_clear() { World().Surface().Clear(); }

EMSCRIPTEN_KEEPALIVE const char* qv_status() { return Keep(World().Status()); }
EMSCRIPTEN_KEEPALIVE const char* qv_samples(double from) { return Keep(World().Samples(static_cast<std::uint64_t>(from))); }
EMSCRIPTEN_KEEPALIVE const char* qv_csv() { return Keep(World().Csv()); }
EMSCRIPTEN_KEEPALIVE const char* qv_csv_now() { return Keep(World().CsvNow()); }

} // extern "C"
