/*
 * Runs one world for the web page, joining the document, the picture of it, the command surface
 * and the statistics recorder. Calls from the page change the document, then draw through
 * m_picture into m_surface, whose list the page fetches afterwards. Replies go back as hand-built
 * JSON or plain text. The object also observes its document, so cycles, births and replaced
 * members reach the recorder without the callers' help. The pan is kept here in world units and
 * laid over the document's own mapping at each whole draw, and the selection is an index that must
 * be checked against the member count.
 */
#include "web/web_world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "animat/animat.h"
#include "io/document_files.h"
#include "view/animat_dialogs.h"
#include "view/brain_layout.h"
#include "view/glidon_dialogs.h"
#include "view/view_mapping.h"
#include "view/welcome_data.h"
#include "view/world_dialogs.h"
#include "view/world_drawing.h"
#include "world/settings_table.h"
#include "world/world_stats.h"

namespace {

// Where Open and Save put the file in the module's own memory file system,
// so that the desktop's own Open and Save read and write it.
const char* const kOpenPath = "/tmp/open.sim";
const char* const kSavePath = "/tmp/save.sim";

// Commands of the menus, by the program's command numbers.
enum : int {
    kSimulationPause = 32774,
    kStyleArrow = 32777,
    kStyleCircle = 32778,
    kColourEnergy = 32779,
    kStyleSolid = 32780,
    kColourAge = 32781,
    kScaleZoomIn = 32783,
    kScaleZoomOut = 32784,
    kScaleReset = 32785,
    kSimulationPlay = 32789,
    kSpeedFaster = 32803,
    kSpeedSlower = 32804,
    kSpeedSlowest = 32805,
    kEffectsTrails = 32814,
    kEffectsVision = 32820,
};

// A picked member must be drawn within this many pixels of the click.
constexpr double kPickReach = 24.0;

// Appends v as a JSON number. JSON has no infinity or NaN, so those become null; 17 significant
// digits let a double be read back exactly.
void Number(std::string& out, double v)
{
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    out += buffer;
}

void Text(std::string& out, const std::string& s)
{
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += c;
        }
    }
    out += '"';
}

const char* KindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Int16: return "int16";
    case FieldKind::Int32: return "int32";
    case FieldKind::Double: return "double";
    case FieldKind::Float: return "float";
    case FieldKind::Check: return "check";
    }
    return "";
}

// The setting a dialog's field edits, from the table of settings.
const Setting* SettingOf(SettingsDialog dialog, int control)
{
    for (const Setting* s : DialogSettings(dialog)) {
        if (s->control == control) {
            return s;
        }
    }
    return nullptr;
}

// Appends the fields as a JSON array in form order. Name and offset appear only for a field found
// in the settings table, and the range entries only for a field that has one.
void FormJson(std::string& out, const DialogForm& form, SettingsDialog dialog)
{
    out += '[';
    bool first = true;
    for (const DialogField& f : form.Fields()) {
        if (!first) {
            out += ',';
        }
        first = false;
        out += "{\"id\":" + std::to_string(f.id) + ",\"kind\":\"" + KindName(f.kind) + "\",";
        // Its name and the offset between the setting and what the field
        // shows, as the table of settings has them.
        if (const Setting* setting = SettingOf(dialog, f.id)) {
            out += "\"name\":";
            Text(out, setting->name);
            out += ",\"offset\":" + std::to_string(setting->shownOffset) + ",";
        }
        out += "\"enabled\":";
        out += f.enabled ? "true" : "false";
        if (f.hasRange) {
            out += ",\"low\":";
            Number(out, f.low);
            out += ",\"high\":";
            Number(out, f.high);
            // The message the range refuses with, as the dialog words it.
            out += ",\"rangeMessage\":";
            // The limits are written as numbers above whatever the kind, but an integer field's
            // message needs them as 32-bit integers.
            Text(out, f.kind == FieldKind::Double || f.kind == FieldKind::Float
                          ? NumberRangeMessage(f.low, f.high)
                          : IntegerRangeMessage(static_cast<std::int32_t>(f.low), static_cast<std::int32_t>(f.high)));
        }
        out += ",\"text\":";
        Text(out, f.text);
        out += ",\"checked\":";
        out += f.checked ? "true" : "false";
        out += '}';
    }
    out += ']';
}

} // namespace

WebWorld::WebWorld()
{
    // From here on the document calls back into this object, which is why the destructor must take
    // it off the list again.
    m_doc.AddObserver(this);
    m_recorder.Reset(m_doc);
}

WebWorld::~WebWorld() { m_doc.RemoveObserver(this); }

void WebWorld::SetThreads(int threads) { m_doc.SetCycleThreads(std::max(threads, 1)); }

int WebWorld::Threads() const { return m_doc.CycleThreads(); }

// The three dialogs as they would open now, filled from the document's present settings. Nothing
// is changed and m_host is not consulted.
std::string WebWorld::Forms() const
{
    WelcomeData welcome;
    welcome.m_population = m_populationSize;
    welcome.m_intercourseCheck = m_doc.m_intercourse;
    welcome.m_cycleShown = 0;
    welcome.Show();
    AnimatPropertiesData animat;
    animat.Load(m_doc.m_animatParams);
    animat.Show();
    GlidonPropertiesData glidon;
    glidon.CopyFrom(m_doc.m_glidonParams);
    glidon.Show();
    std::string out = "{\"welcome\":";
    FormJson(out, welcome.form, SettingsDialog::None);
    out += ",\"animat\":";
    FormJson(out, animat.form, SettingsDialog::Animat);
    out += ",\"glidon\":";
    FormJson(out, glidon.form, SettingsDialog::Glidon);
    out += ",\"enterInteger\":";
    Text(out, kEnterInteger);
    out += ",\"enterNumber\":";
    Text(out, kEnterNumber);
    out += '}';
    return out;
}

// Returns an empty string when the world was made, otherwise the refusal as dialog number, field
// id and message with spaces between: "1 12 text" is field 12 of the Animat dialog. A refusal
// without details gives "0 0 ".
std::string WebWorld::NewWorld(std::uint32_t seed)
{
    // The entries are tried on an empty world first, so that a refused form
    // leaves the world that runs as it is.
    {
        CQuorvelDoc trial;
        // A copy, so that a refused form leaves the stored size alone.
        std::int16_t size = m_populationSize;
        // A refusal left from an earlier run would make every dialog fail at once.
        m_host.ClearFailure();
        if (!EditPopulation(trial, false, size, m_host)) {
            std::string refusal;
            if (const auto& failure = m_host.Failure()) {
                refusal = std::to_string(static_cast<int>(failure->dialog)) + " " + std::to_string(failure->id) + " "
                    + failure->message;
            }
            m_host.ClearFailure();
            return refusal.empty() ? std::string("0 0 ") : refusal;
        }
    }
    // Must come before m_selected is reset, since SetHighlight finds the record to unmark through
    // it.
    SetHighlight(false);
    m_selected = -1;
    // Seeded before the world is made, so that random numbers drawn in the making follow from the
    // page's seed.
    m_doc.m_random.state = seed;
    OnNewDocument(m_doc, m_populationSize, m_host);
    m_host.ClearFailure();
    DrawWhole();
    return "";
}

// Returns an empty string on success, otherwise a message. Once the bytes are written, the
// selection and random state are replaced and the world is redrawn whether or not the open
// succeeds.
std::string WebWorld::Load(const std::vector<unsigned char>& bytes, std::uint32_t seed)
{
    {
        std::ofstream file(kOpenPath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            return "The file could not be read.";
        }
    }
    SetHighlight(false);
    m_selected = -1;
    m_doc.m_random.state = seed;
    std::string error;
    const bool done = OnOpenDocument(m_doc, kOpenPath, error);
    std::remove(kOpenPath);
    if (done) {
        m_populationSize = m_doc.PopulationSizeAfterOpen(m_populationSize);
    }
    DrawWhole();
    return done ? std::string() : (error.empty() ? std::string("Unexpected file format.") : error);
}

// On failure bytes is left untouched and error is the document's to fill; on success bytes holds
// the whole file and the temporary copy is gone.
bool WebWorld::Save(std::vector<unsigned char>& bytes, std::string& error)
{
    if (!OnSaveDocument(m_doc, kSavePath, error)) {
        return false;
    }
    std::ifstream file(kSavePath, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    std::remove(kSavePath);
    return true;
}

// Sets the mapping for the present canvas, then moves its centre by the pan. With a scale of 400
// and a pan of 0.5 in x, the centre goes 200 pixels left; the same pan in y moves it 200 pixels
// down.
void WebWorld::Fit()
{
    GlidonParams& params = m_doc.m_glidonParams;
    params.FitToWindow(WindowRect{0, 0, static_cast<std::int16_t>(std::clamp(m_width, 0, 32767)),
                                  static_cast<std::int16_t>(std::clamp(m_height, 0, 32767))});
    auto shifted = [](std::int16_t centre, double by) {
        const double v = centre - std::trunc(by);
        // Clamped while still a double, because converting a value outside the 16-bit range would
        // be undefined.
        return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
    };
    if (std::isfinite(m_panX * params.scale) && std::isfinite(m_panY * params.scale)) {
        params.centreX = shifted(params.centreX, m_panX * params.scale);
        params.centreY = shifted(params.centreY, -m_panY * params.scale);
    }
}

// Anything that changes the mapping must end here rather than in DrawOver, as only this runs Fit
// again and blanks the images drawn at the old one.
void WebWorld::DrawWhole()
{
    Fit();
    DrawAll(m_picture, m_surface, 1);
}

void WebWorld::DrawOver() { DrawAll(m_picture, m_surface, 0); }

void WebWorld::SetView(int width, int height)
{
    m_width = width;
    m_height = height;
    m_surface.Resize(width, height);
    // Whatever was listed for the old canvas no longer applies.
    m_surface.Clear();
    DrawWhole();
}

void WebWorld::BeginPan()
{
    m_panXFrom = m_panX;
    m_panYFrom = m_panY;
}

// dx and dy are the whole drag since BeginPan, not the step since the last call, so rounding does
// not build up. At a scale of 400, dragging 100 pixels right lowers the pan by 0.25, and Fit then
// moves the centre 100 pixels right with the pointer.
void WebWorld::PanBy(int dx, int dy)
{
    const double scale = m_doc.m_glidonParams.scale;
    // Written this way round so that a NaN scale is refused as well as zero or less.
    if (!(scale > 0.0)) {
        return;
    }
    // The pan point stays within a world unit of the origin, well beyond
    // where gravity lets glidons go, and within the 16-bit coordinates.
    const double reach = std::min(1.0, 16000.0 / scale);
    m_panX = std::clamp(m_panXFrom - dx / scale, -reach, reach);
    m_panY = std::clamp(m_panYFrom + dy / scale, -reach, reach);
    DrawWhole();
}

// Runs up to n cycles, stopping at the first call that runs none, and returns how many ran. With
// step set the pause is lifted for these cycles only and put back afterwards.
int WebWorld::Advance(int n, bool step)
{
    const std::int16_t paused = m_doc.m_paused;
    if (step) {
        m_doc.m_paused = 0;
    }
    int ran = 0;
    for (int i = 0; i < n; ++i) {
        if (!AdvanceAndDraw(m_picture, m_surface)) {
            break;
        }
        ++ran;
    }
    m_doc.m_paused = paused;
    // Members may have gone during the cycles, leaving the index past the end.
    if (m_selected >= m_doc.m_count) {
        Select(-1);
    }
    return ran;
}

// False only for an id not listed here; a known command that needs no drawing still returns true.
bool WebWorld::Command(int id)
{
    RedrawNeed need = RedrawNeed::kNone;
    bool zoom = false;
    switch (id) {
    case kSimulationPause: m_doc.OnSimulationPause(); break;
    case kSimulationPlay: m_doc.OnSimulationPlay(); break;
    case kSpeedFaster: m_doc.OnSpeedFaster(); break;
    case kSpeedSlower: m_doc.OnSpeedSlower(); break;
    case kSpeedSlowest: m_doc.OnSpeedSlowest(); break;
    case kStyleArrow: need = m_doc.OnStyleArrow(); break;
    case kStyleCircle: need = m_doc.OnStyleCircle(); break;
    case kStyleSolid: need = m_doc.OnStyleSolid(); break;
    case kColourEnergy: need = m_doc.OnColourEnergy(); break;
    case kColourAge: need = m_doc.OnColourAge(); break;
    case kEffectsTrails: need = m_doc.OnEffectsTrails(); break;
    case kEffectsVision: need = m_doc.OnEffectsVision(); break;
    case kScaleZoomIn: need = m_doc.OnScaleZoomIn(); zoom = true; break;
    case kScaleZoomOut: need = m_doc.OnScaleZoomOut(); zoom = true; break;
    case kScaleReset:
        need = m_doc.OnScaleReset();
        zoom = true;
        // The pan is dropped only when the reset asks for a redraw, so the stored pan never
        // differs from what is on the canvas.
        if (need != RedrawNeed::kNone) {
            m_panX = 0.0;
            m_panY = 0.0;
        }
        break;
    default: return false;
    }
    // After a zoom even a kOver need is drawn whole, because Fit has to apply the pan at the new
    // scale.
    if (zoom && need != RedrawNeed::kNone) {
        // The zoom keeps the pan point where it stands.
        DrawWhole();
    } else if (need == RedrawNeed::kCleared) {
        DrawWhole();
    } else if (need == RedrawNeed::kOver) {
        DrawOver();
    }
    return true;
}

// Marks the selected member's drawing record without drawing it. An index that no longer names a
// member is ignored.
void WebWorld::SetHighlight(bool on)
{
    if (m_selected >= 0 && m_selected < m_doc.m_count) {
        m_picture.Drawn(m_selected).m_highlight = on ? 1 : 0;
    }
}

void WebWorld::Select(int index)
{
    if (index == m_selected) {
        return;
    }
    SetHighlight(false);
    // Any index outside the population means no selection. The old mark is cleared before this
    // line and the new one set after it, as both go through m_selected.
    m_selected = index >= 0 && index < m_doc.m_count ? index : -1;
    SetHighlight(true);
    DrawOver();
}

int WebWorld::Pick(int x, int y)
{
    double distance = 0.0;
    // The page's 32-bit coordinates are clamped into the 16-bit window point; a plain cast could
    // wrap a far point round to a near one.
    const WindowPoint point{static_cast<std::int16_t>(std::clamp(x, -32768, 32767)),
                            static_cast<std::int16_t>(std::clamp(y, -32768, 32767))};
    const int nearest = m_picture.FindNearest(point, distance);
    // The index is tested first: for an empty world distance stays 0 and would pass the reach
    // test. A click out of reach clears the selection.
    Select(nearest >= 0 && distance <= kPickReach ? nearest : -1);
    return m_selected;
}

std::string WebWorld::Status() const
{
    const GlidonParams& g = m_doc.m_glidonParams;
    std::string out = "{\"cycle\":" + std::to_string(m_doc.m_cycle) + ",\"members\":" + std::to_string(m_doc.m_count)
        + ",\"paused\":" + (m_doc.m_paused ? "true" : "false") + ",\"redrawEvery\":"
        + std::to_string(m_doc.m_redrawEvery) + ",\"style\":" + std::to_string(g.style) + ",\"zoom\":"
        + std::to_string(g.zoom) + ",\"intercourse\":" + (m_doc.m_intercourse ? "true" : "false")
        + ",\"nodeCount\":" + std::to_string(m_doc.m_animatParams.nodeCount) + ",\"threads\":"
        + std::to_string(m_doc.CycleThreads()) + ",\"vision\":";
    // True as soon as one member shows its vision.
    bool vision = false;
    for (int i = 0; i < m_doc.m_count; ++i) {
        vision = vision || m_doc.m_animats[i]->m_showVision != 0;
    }
    out += vision ? "true" : "false";
    out += ",\"selected\":";
    if (m_selected < 0 || m_selected >= m_doc.m_count) {
        out += "null}";
        return out;
    }
    const CAnimat& a = *m_doc.m_animats[m_selected];
    out += "{\"index\":" + std::to_string(m_selected) + ",\"id\":" + std::to_string(a.m_id) + ",\"energy\":";
    Number(out, a.m_energy);
    out += ",\"age\":" + std::to_string(a.m_age) + ",\"generation\":";
    Number(out, a.m_generation);
    out += ",\"mutation\":";
    // A member without a genome reports 0, and its mutation gene is not asked for. The const_cast
    // is there only to call MutationGene from this const method.
    Number(out, a.m_genome.empty() ? 0.0 : MutationFraction(const_cast<CAnimat&>(a).MutationGene()));
    const BrainPicture brain = PictureOfBrain(a.m_brain);
    out += ",\"nodes\":[";
    for (std::size_t i = 0; i < brain.nodes.size(); ++i) {
        const BrainPicture::Node& n = brain.nodes[i];
        if (i > 0) {
            out += ',';
        }
        out += '[';
        Number(out, n.x);
        out += ',';
        Number(out, n.y);
        // Each node is an array of x, y, role, lit and threshold; each link below is source,
        // target, weight and whether its source is lit. The page must read them by position.
        out += ',' + std::to_string(static_cast<int>(n.role)) + ',' + (n.lit ? "1" : "0") + ','
            + std::to_string(n.threshold) + ']';
    }
    out += "],\"links\":[";
    for (std::size_t i = 0; i < brain.links.size(); ++i) {
        const BrainPicture::Link& l = brain.links[i];
        if (i > 0) {
            out += ',';
        }
        out += '[' + std::to_string(l.source) + ',' + std::to_string(l.target) + ',' + std::to_string(l.weight) + ','
            + (l.sourceLit ? "1" : "0") + ']';
    }
    out += "]}}";
    return out;
}

// from is the sample count the page already has. With 120 samples, 120 gives an empty bucket list,
// while 119 gives all the buckets and not just the latest. Zero always asks for the full list, and
// count and width are sent in every case.
std::string WebWorld::Samples(std::uint64_t from) const
{
    const StatsRecorder::History& history = m_recorder.GetHistory();
    std::string out = "{\"count\":" + std::to_string(m_recorder.SampleCount()) + ",\"width\":"
        + std::to_string(history.Width()) + ",\"buckets\":[";
    if (m_recorder.SampleCount() > from || from == 0) {
        bool first = true;
        for (const StatsRecorder::History::Bucket& b : history.Buckets()) {
            if (!first) {
                out += ',';
            }
            first = false;
            out += '[' + std::to_string(b.lastCycle);
            for (double v : b.last) {
                out += ',';
                Number(out, v);
            }
            out += ']';
        }
    }
    out += "]}";
    return out;
}

// The row is computed from the world as it stands, without the recorder.
std::string WebWorld::CsvNow() const { return CsvRow(ComputeStats(m_doc)); }

// The cycle number passed in is not needed, as the recorder is handed the document itself.
void WebWorld::OnCycleDone(std::int32_t) { m_recorder.CycleDone(m_doc); }

void WebWorld::OnBirth(const Birth&) { m_recorder.Birth(); }

void WebWorld::OnMembersReplaced() { m_recorder.MembersReplaced(m_doc); }
