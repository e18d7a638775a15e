/*
 * Runs one simulated world and records its births. Build prepares and starts the document, and
 * Step advances it. The document reports back through the observer methods, which number newborns
 * in the lineage and queue a row until TakeBirths collects it.
 */
#include "python/world_handle.h"

#include <utility>

#include "animat/animat.h"
#include "cli/sim_world.h"
#include "io/document_files.h"
#include "world/quorvel_doc.h"

WorldHandle::WorldHandle() : m_doc(std::make_unique<CQuorvelDoc>())
{
    m_doc->AddObserver(this);
}

WorldHandle::~WorldHandle()
{
    // The members are destroyed after this body, so the document still exists here.
    m_doc->RemoveObserver(this);
}

bool WorldHandle::Build(const SimOptions& options, std::string& error)
{
    m_doc->SetReferenceCycle(options.reference);
    m_doc->SetCycleThreads(options.threads);
    m_doc->AllowLargeWorlds(options.large);
    const bool built = PrepareWorld(*m_doc, options, WorldSettings{}, error);
    // Follows PrepareWorld, because the founders are numbered from the member count it leaves.
    m_lineage.Reset(m_doc->m_count);
    m_births.clear();
    StartWorld(*m_doc);
    return built;
}

void WorldHandle::Step() { AdvanceWorld(*m_doc); }

bool WorldHandle::Save(const std::string& path, std::string& error)
{
    return OnSaveDocument(*m_doc, path, error);
}

std::vector<BirthRecord> WorldHandle::TakeBirths()
{
    std::vector<BirthRecord> births;
    births.swap(m_births);
    return births;
}

void WorldHandle::OnBirth(const Birth& birth)
{
    // The child must already stand in its place, as its generation is read from there.
    const double generation = m_doc->m_animats[static_cast<std::size_t>(birth.child)]->m_generation;
    const Lineage::Birth row = m_lineage.NoteBirth(birth.child, birth.parent1, birth.parent2, birth.cycle, generation);
    m_births.push_back(BirthRecord{row.cycle, row.child, row.parent1, row.parent2, row.generation, birth.mating,
                                   birth.child});
}

void WorldHandle::OnMembersReplaced() { m_lineage.Resize(m_doc->m_count); }
