#pragma once
#include <QObject>

#include "frame_parts.h"
#include "world/stop_condition.h"
#include "world/world_observer.h"

class CQuorvelDoc;
class FamilyTreeWindow;
class ObserveController;
class PopulationWindow;

// The bench's commands beside the Observe menu: Zoom to Fit, Zoom to
// Selection and Refresh, the ring that marks the selected animat, Run Until
// with its stop conditions, the notice that an Intercourse world has died
// out, and the Family Tree and Population windows.
class WorldTools : public QObject {
    Q_OBJECT
public:
    WorldTools(const FrameParts& parts, ObserveController& observe);
    ~WorldTools() override;

    // Runs the world until the condition holds, then pauses it and says why
    // in the status bar. A condition the world already meets only says so.
    void RunUntil(const StopCondition& condition);
    const StopCondition& Until() const { return m_until; }
    // Zoom to Selection: false when nothing is selected.
    bool ZoomToSelection();

    // World Info: the seed, the settings that make the world and its figures.
    QString WorldInfoText() const;

    FamilyTreeWindow* FamilyTree() const { return m_familyTree; }
    PopulationWindow* Population() const { return m_population; }

    // The zoom level Zoom to Selection comes in to, at least.
    static constexpr std::int16_t kSelectionZoom = 8;

private:
    class Watch : public WorldObserver {
    public:
        explicit Watch(WorldTools& owner) : m_owner(owner) {}
        void OnCycleDone(std::int32_t) override { m_owner.CycleDone(); }
        void OnMembersReplaced() override { m_owner.MembersReplaced(); }

    private:
        WorldTools& m_owner;
    };

    void CycleDone();
    void MembersReplaced();
    void OnRunUntil();
    void OnWorldInfo();
    QString StopText(const StopCondition& condition) const;

    FrameParts m_parts;
    ObserveController& m_observe;
    CQuorvelDoc& m_doc;
    Watch m_watch{*this};
    StopCondition m_until;
    FamilyTreeWindow* m_familyTree = nullptr;
    PopulationWindow* m_population = nullptr;
    bool m_diedOutTold = false;
};
