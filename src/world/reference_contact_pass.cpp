// The contact pass of the straightforward cycle, pair by pair: the human
// glidon meets member j before any lower member does, the member of lower
// index is the first of each pair, and with births on contact the weakest
// member is bred at once. Both cycles use it: the reference cycle always,
// the fast one for worlds beyond its fast tests.
#include "animat/animat.h"
#include "glidon/human_glidon.h"
#include "world/quorvel_doc.h"

void CQuorvelDoc::ReferenceContactPass()
{
    for (int j = 0; j < m_count; j++) {
        CAnimat& second = *m_animats[j];
        if (HumanOn()) {
            m_human->Collide(second);
        }
        for (int k = 0; k < j; k++) {
            CAnimat& first = *m_animats[k];
            if (SensePair(first, second) && m_intercourse) {
                BreedMember(FindWeakest(), j, k, true);
            }
        }
    }
}
