#pragma once
#include <string>

#include "cli/line_file.h"
#include "world/lineage.h"
#include "world/world_observer.h"

class CQuorvelDoc;

// quorvel-sim --genomes FILE --every K: every member's genome every K cycles,
// for analysis outside the program. One CSV row per member and sample:
//
//   cycle,member,genome,energy,age,generation,individual
//
// genome is the gene words in order, each as four lower-case hex digits,
// separated by spaces (word 0 is the mutation rate, 1-7 the senses, then
// the brain); individual is the member's number in the phylogeny and the
// lineage (the starting members are 1 .. N).
class GenomesReport : public WorldObserver {
public:
    ~GenomesReport() override;

    bool Open(const std::string& path, CQuorvelDoc& doc, std::string& error);
    bool IsOpen() const { return m_file.IsOpen(); }
    // The rows of the world as it is now.
    void Sample();
    bool Close(std::string& error);

    void OnBirth(const Birth& birth) override;
    void OnMembersReplaced() override;

private:
    CQuorvelDoc* m_doc = nullptr;
    LineFile m_file;
    Lineage m_lineage;
};

extern const char* const kGenomesCsvHeader;
