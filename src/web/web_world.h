#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "web/command_surface.h"
#include "web/form_host.h"
#include "view/world_picture.h"
#include "world/quorvel_doc.h"
#include "world/stats_recorder.h"
#include "world/world_observer.h"

// The world of the web page: the core's world, drawn on a surface whose
// calls the page replays on its canvas, with the statistics the charts show
// and the animat the page looks at. Everything the page does to the world
// goes through here, on the worker's thread.
class WebWorld : public WorldObserver {
public:
    WebWorld();
    ~WebWorld() override;
    WebWorld(const WebWorld&) = delete;
    WebWorld& operator=(const WebWorld&) = delete;

    void SetThreads(int threads);
    int Threads() const;

    // The three dialogs of a new world with the texts they show when they
    // open on this world's settings, their kinds and their ranges (JSON).
    std::string Forms() const;
    FormHost& Host() { return m_host; }
    // New from the form's entries with the generator seeded first, as the
    // headless runner makes it; the refusal ("dialog id message") or "".
    std::string NewWorld(std::uint32_t seed);
    // Open from a file's bytes with the generator seeded first; the
    // program's message or "".
    std::string Load(const std::vector<unsigned char>& bytes, std::uint32_t seed);
    // Save: the file's bytes, or the program's message in error.
    bool Save(std::vector<unsigned char>& bytes, std::string& error);

    // The canvas is width x height pixels: the mapping is fitted to it and
    // the world drawn on it whole.
    void SetView(int width, int height);
    // Moves the picture by a drag of dx, dy pixels since the drag began.
    void BeginPan();
    void PanBy(int dx, int dy);
    // Up to n idle-time steps (each a cycle unless paused; step runs them
    // even while paused), drawn as the redraw interval asks; the cycles run.
    int Advance(int n, bool step);
    // A command of the menus by its number; false for one not known.
    bool Command(int id);
    // Selects the member drawn nearest to the pixel (-1 when none is near).
    int Pick(int x, int y);
    void Select(int index);

    // The calls drawn since the last time they were taken.
    CommandSurface& Surface() { return m_surface; }
    // The state for the page: counters, options, the selected animat (JSON).
    std::string Status() const;
    // The samples of the charts after the first `from` of them (JSON).
    std::string Samples(std::uint64_t from) const;
    std::string Csv() const { return m_recorder.Csv(); }
    // The CSV row of the world as it stands, as the runner writes it.
    std::string CsvNow() const;

    void OnCycleDone(std::int32_t cycle) override;
    void OnBirth(const Birth& birth) override;
    void OnMembersReplaced() override;

private:
    void Fit();
    void DrawWhole();
    void DrawOver();
    void SetHighlight(bool on);

    CQuorvelDoc m_doc;
    // How the page's canvas last showed each glidon.
    WorldPicture m_picture{m_doc};
    CommandSurface m_surface;
    FormHost m_host;
    StatsRecorder m_recorder;
    std::int16_t m_populationSize = 25;
    int m_width = 0;
    int m_height = 0;
    // Where the picture is moved to, in world units, and from where a drag began.
    double m_panX = 0.0;
    double m_panY = 0.0;
    double m_panXFrom = 0.0;
    double m_panYFrom = 0.0;
    int m_selected = -1;
};
