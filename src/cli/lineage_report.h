#pragma once
#include <string>

#include "cli/line_file.h"
#include "world/lineage.h"
#include "world/world_observer.h"

class CQuorvelDoc;

// quorvel-sim --lineage FILE: one CSV row for every birth of the run (cycle,
// child, parent 1, parent 2, generation, the three lives by their individual
// numbers), enough to draw the family tree afterwards. The members of the
// world when the report opens are the founders 1 ... N.
class LineageReport : public WorldObserver {
public:
    ~LineageReport() override;

    // Opens the file and starts watching the world; false with the system's
    // message when the file cannot be made.
    bool Open(const std::string& path, CQuorvelDoc& doc, std::string& error);
    bool IsOpen() const { return m_file.IsOpen(); }
    // Stops watching and closes the file; the first write error met, if any.
    bool Close(std::string& error);

    void OnBirth(const Birth& birth) override;
    void OnMembersReplaced() override;

private:
    CQuorvelDoc* m_doc = nullptr;
    LineFile m_file;
    Lineage m_lineage;
};
