// New: a fresh world in the same document object.
#include "world/quorvel_doc.h"

namespace {

// What the framework does before every new world: empty it and forget its
// file.
void ResetDocument(CQuorvelDoc& doc)
{
    doc.DeleteContents();
    doc.SetPathName(std::string());
    doc.SetModifiedFlag(false);
}

void RestartCounters(CQuorvelDoc& doc)
{
    doc.m_cycle = 0;
}

} // namespace

void CQuorvelDoc::ResetForNew()
{
    ResetDocument(*this);
    RestartCounters(*this);
    Notify([](WorldObserver& o) { o.OnNewWorld(); });
}

void CQuorvelDoc::NewWorld(int populationSize)
{
    ResetForNew();
    NoteSeed();
    SetPopulation(populationSize);
}
