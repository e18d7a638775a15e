// The observers of one world: adding and removing them.
#include "world/observer_list.h"

#include <algorithm>

void ObserverList::Add(WorldObserver* observer)
{
    if (observer != nullptr && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        m_observers.push_back(observer);
    }
}

void ObserverList::Remove(WorldObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}
