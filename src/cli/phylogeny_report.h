#pragma once
#include <cstdint>
#include <string>

#include "cli/line_file.h"
#include "cli/report_file.h"
#include "world/phylogeny.h"
#include "world/phylogeny_watch.h"

class CQuorvelDoc;

// quorvel-sim --phylogeny FILE (--phylogeny-living FILE for the pruned form)
// and a manifest row's phylogeny.csv: the run's phylogeny table, the rows of
// ended lives written as they end (whole form) and the rest when the run
// closes the report. A checkpoint keeps the file's length and the
// phylogeny's state, from which a resumed run writes the same bytes.
class PhylogenyReport {
public:
    PhylogenyReport(CQuorvelDoc& doc, Phylogeny::Form form);

    // The single-world form's file (or "-" for standard output), put in
    // place whole when it closes; false with the system's message. The
    // world's members are the founders.
    bool Open(const std::string& path, std::string& error);
    // A row's file, written as it goes so that a checkpoint can take it up
    // again; false with the path and the system's message.
    bool Create(const std::string& path, std::string& error);
    // The file of a stopped run cut back to bytes and the phylogeny as the
    // checkpoint left it; false (error empty) when they do not fit.
    bool Resume(const std::string& path, std::uint64_t bytes, const std::string& state, std::string& error);
    bool IsOpen() const { return m_file.IsOpen() || m_whole.IsOpen(); }
    // What a checkpoint keeps: the length written so far and the state.
    bool Checkpoint(std::uint64_t& bytes, std::string& state, std::string& error);
    // Writes the remaining rows, stops watching and closes the file.
    bool Close(std::string& error);

    const Phylogeny& GetPhylogeny() const { return m_phylogeny; }

private:
    void Line(const std::string& row);

    Phylogeny m_phylogeny;
    PhylogenyWatch m_watch;
    LineFile m_whole;  // Open
    ReportFile m_file; // Create, Resume
};
