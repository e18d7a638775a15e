#pragma once
#include <vector>

#include "world/world_observer.h"

// The observers of one world, not owned, in the order they were added: each
// is told of changes until it is removed.
class ObserverList {
public:
    // Adds an observer once; a null one, or one already there, is not added.
    void Add(WorldObserver* observer);
    void Remove(WorldObserver* observer);
    void Clear() { m_observers.clear(); }

    // Calls call(observer) for each observer, in order.
    template <typename Call>
    void Notify(Call call) const
    {
        for (WorldObserver* observer : m_observers) {
            call(*observer);
        }
    }

private:
    std::vector<WorldObserver*> m_observers;
};
