#pragma once
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

#include "frame_parts.h"
#include "frame_recorder.h"
#include "world/lineage.h"
#include "world/phylogeny.h"
#include "world/settings_log.h"
#include "world/stats_recorder.h"
#include "world/world_observer.h"

class BrainDock;
class CQuorvelDoc;
class QAction;
class QLabel;
class QMenu;
class Selection;
class StatsDock;

// Everything the Observe menu adds to the main window: the statistics and
// brain windows, the selection they follow, Step, Draw Nothing, Follow
// Selected, the picture and film exports, and the status-bar pane with the
// cycle number, the living count and the cycles per second.
class ObserveController : public QObject {
    Q_OBJECT
public:
    explicit ObserveController(const FrameParts& parts);
    ~ObserveController() override;

    Selection& GetSelection() const { return *m_selection; }
    StatsRecorder& Recorder() { return m_recorder; }
    StatsDock* Statistics() const { return m_statsDock; }
    BrainDock* Brain() const { return m_brainDock; }
    FrameRecorder& Frames() { return m_frames; }
    const Lineage& GetLineage() const { return m_lineage; }
    // The run's phylogeny with the lineage's numbers (Observe > Export
    // Phylogeny), and the settings changed while it ran (File > Export
    // Settings Log).
    const Phylogeny& GetPhylogeny() const { return m_phylogeny; }
    const SettingsLog& GetSettingsLog() const { return m_settingsLog; }
    bool ColourByFamily() const { return m_colourByFamily; }
    void SetColourByFamily(bool on);
    QMenu* Menu() const { return m_menu; }
    QLabel* PacePane() const { return m_pacePane; }

    // Step: one cycle of a paused world, drawn as a running one would be.
    void OnStep();
    // Record Frames with the folder and K given, or stop when folder is empty.
    bool StartRecording(const QString& folder, int every, QString& error);
    void StopRecording();

    // The world's events, told by the world as they happen.
    void CycleDone();
    void NoteBirth(const Birth& birth);
    void PopulationReplaced();

    // Failures while recording go to the standard error instead of a
    // message box (for runs without a window).
    void SetQuiet(bool quiet) { m_quiet = quiet; }
    // Whether showing and hiding the windows is kept in the settings; runs
    // without a user (screenshots, recording) leave the settings alone.
    void SetRememberDocks(bool remember) { m_remember = remember; }

    // The statistics window's header states the world as it is now.
    void TellStatisticsNow();

    // The command states of the Observe menu.
    void UpdateStates();
    void UpdatePacePane();
    // The status bar's pace pane: the cycle, the living count, the speed
    // (or "Paused"), how often the world is drawn, and whether frames are
    // being recorded.
    static QString PaceText(std::int32_t cycle, int living, double cyclesPerSecond, bool paused, bool drawNothing,
                            int redrawEvery, bool recording);

private:
    // Hears the world and passes what it says on.
    class WorldWatch : public WorldObserver {
    public:
        explicit WorldWatch(ObserveController& owner) : m_owner(owner) {}
        void OnCycleDone(std::int32_t) override { m_owner.CycleDone(); }
        void OnBirth(const Birth& birth) override { m_owner.NoteBirth(birth); }
        void OnMembersReplaced() override { m_owner.PopulationReplaced(); }
        void OnMemberEdited(int) override { m_owner.TellStatisticsNow(); }
        void OnSettingsChanged() override { m_owner.m_settingsLog.SettingsChanged(m_owner.m_doc); }
        void OnRunStateChanged() override
        {
            m_owner.TellStatisticsNow();
            m_owner.UpdatePacePane();
        }

    private:
        ObserveController& m_owner;
    };

    QString LineageText(int index) const;
    void PaintFamily(int index);
    // The frame's action of a command, looked up once: the window's own
    // table is gone while the closing window hides its docks.
    QAction* Act(int id) const { return m_actions.value(id, nullptr); }
    void CreateMenu();
    void CreateDocks();
    void ConnectCommands();
    void CycleDrawn();
    void SelectAt(QPoint point);
    void OnExportPicture();
    void OnExportStatistics();
    void OnExportPhylogeny();
    void OnExportSettingsLog();
    void OnRecord(bool start);
    void RememberDocks();

    FrameParts m_parts;
    CQuorvelDoc& m_doc;
    QHash<int, QAction*> m_actions;
    Selection* m_selection = nullptr;
    WorldWatch m_watch{*this};
    StatsRecorder m_recorder;
    Lineage m_lineage;
    Phylogeny m_phylogeny;
    SettingsLog m_settingsLog;
    bool m_colourByFamily = false;
    std::uint64_t m_samplesShown = 0;
    StatsDock* m_statsDock = nullptr;
    BrainDock* m_brainDock = nullptr;
    FrameRecorder m_frames;
    QMenu* m_menu = nullptr;
    QLabel* m_pacePane = nullptr;
    QTimer m_paceTimer;
    QElapsedTimer m_paceClock;
    QElapsedTimer m_nowClock; // since the statistics header was last told the world
    std::int64_t m_paceCycles = 0;
    std::int64_t m_cyclesRun = 0;
    double m_cyclesPerSecond = 0.0;
    bool m_follow = false;
    bool m_restoring = false;
    bool m_quiet = false;
    bool m_remember = true;
};
