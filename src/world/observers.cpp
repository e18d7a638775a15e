// The world's observers: registration and the notifications the layers
// above send through the world.
#include <algorithm>

#include "world/quorvel_doc.h"

void CQuorvelDoc::AddObserver(WorldObserver* observer)
{
    // The search compares pointers, so adding the same observer again does not make it hear each
    // change twice.
    if (observer != nullptr && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        m_observers.push_back(observer);
    }
}

void CQuorvelDoc::RemoveObserver(WorldObserver* observer)
{
    // The observers that stay keep their order, and an observer that is not in the list changes
    // nothing.
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void CQuorvelDoc::NotifyMembersReplaced() const
{
    Notify([](WorldObserver& o) { o.OnMembersReplaced(); });
}

void CQuorvelDoc::NotifyMemberEdited(int index) const
{
    // The index is captured by value and handed on as it came, so each observer gets the same
    // place number.
    Notify([index](WorldObserver& o) { o.OnMemberEdited(index); });
}

void CQuorvelDoc::NotifySettingsChanged() const
{
    Notify([](WorldObserver& o) { o.OnSettingsChanged(); });
}

void CQuorvelDoc::NotifyRunStateChanged() const
{
    Notify([](WorldObserver& o) { o.OnRunStateChanged(); });
}

void CQuorvelDoc::ModifiedChanged(bool modified)
{
    Notify([modified](WorldObserver& o) { o.OnModifiedChanged(modified); });
}
