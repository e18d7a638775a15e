/*
 * Passes the rows a Phylogeny produces to one of two files: m_whole after Open, m_file after
 * Create or Resume. Rows arrive through the sink during the run, and Close asks for the rest; both
 * go through Line, which picks the open file.
 */
#include "cli/phylogeny_report.h"

PhylogenyReport::PhylogenyReport(CQuorvelDoc& doc, Phylogeny::Form form) : m_phylogeny(form), m_watch(m_phylogeny, doc)
{
    m_phylogeny.SetSink([this](const std::string& row) { Line(row); });
}

void PhylogenyReport::Line(const std::string& row)
{
    if (m_whole.IsOpen()) {
        m_whole.Line(row);
    } else {
        m_file.Line(row);
    }
}

bool PhylogenyReport::Open(const std::string& path, std::string& error)
{
    if (!m_whole.Open(path, error)) {
        return false;
    }
    // Written before the watch is attached, so the header precedes any row the sink delivers.
    m_whole.Line(kPhylogenyCsvHeader);
    m_watch.Attach(true);
    return true;
}

bool PhylogenyReport::Create(const std::string& path, std::string& error)
{
    if (!m_file.Create(path, error)) {
        return false;
    }
    m_file.Line(kPhylogenyCsvHeader);
    m_watch.Attach(true);
    return true;
}

bool PhylogenyReport::Resume(const std::string& path, std::uint64_t bytes, const std::string& state,
                             std::string& error)
{
    // The state is tried first, so one that does not fit leaves the file uncut.
    if (!m_phylogeny.RestoreState(state) || !m_file.Reopen(path, bytes, error)) {
        return false;
    }
    m_watch.Attach(false);
    return true;
}

bool PhylogenyReport::Checkpoint(std::uint64_t& bytes, std::string& state, std::string& error)
{
    state = m_phylogeny.SaveState();
    return m_file.Flush(bytes, error);
}

bool PhylogenyReport::Close(std::string& error)
{
    m_watch.Detach();
    m_phylogeny.WriteRemaining([this](const std::string& row) { Line(row); });
    return m_whole.IsOpen() ? m_whole.Close(error) : m_file.Close(error);
}
