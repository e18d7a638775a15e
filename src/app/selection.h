#pragma once
#include <cstdint>

#include <QObject>

class CAnimat;
class CQuorvelDoc;

// The animat the observation windows look at: the one last picked with a
// double-click, with a single click while the world is paused, or by Select
// Fittest and Select Oldest. It is held by its place in the population; a
// birth into that place is remembered, so the brain view can say that the
// body now carries another life.
class Selection : public QObject {
    Q_OBJECT
public:
    explicit Selection(CQuorvelDoc& doc, QObject* parent = nullptr);

    // The member's place, or -1.
    int Index() const { return m_index; }
    // The member, or null when nothing is selected or the place is gone.
    CAnimat* Animat() const;
    // True once a birth reused the selected body; the cycle it happened in.
    bool BodyReused() const { return m_reused; }
    std::int64_t ReusedAtCycle() const { return m_reusedAt; }

    void Select(int index);
    void Clear();
    // The living member with the most energy, and the one of the greatest
    // age; the lowest place wins a tie. Nothing is selected in an empty world.
    void SelectFittest();
    void SelectOldest();

    // A birth into a place; called for every birth of the world.
    void NoteBirth(int child, std::int64_t cycle);
    // The population was replaced wholesale (New, Open, a new size).
    void NotePopulationReplaced();

signals:
    void Changed();

private:
    CQuorvelDoc& m_doc;
    int m_index = -1;
    bool m_reused = false;
    std::int64_t m_reusedAt = 0;
};
