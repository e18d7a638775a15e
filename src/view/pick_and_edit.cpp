#include "view/pick_and_edit.h"

#include "animat/animat.h"
#include "glidon/human_glidon.h"
#include "view/animat_dialogs.h"
#include "view/animat_drawing.h"
#include "view/glidon_dialogs.h"
#include "view/glidon_drawing.h"
#include "world/quorvel_doc.h"

std::int16_t EditHighlighted(CDrawnGlidon& glidon, DrawSurface& surface, DialogHost& host)
{
    glidon.m_highlight = 1;
    Redraw(glidon, surface, 1);
    EditGlidon(glidon, host);
    glidon.m_highlight = 0;
    Redraw(glidon, surface, 1);
    return 0;
}

std::int16_t EditHighlighted(CAnimat& animat, DrawSurface& surface, DialogHost& host)
{
    animat.m_highlight = 1;
    Redraw(animat, surface, 1);
    const std::int16_t result = EditAnimat(animat, host);
    animat.m_highlight = 0;
    Redraw(animat, surface, 1);
    return result;
}

std::int16_t PickAndEdit(CQuorvelDoc& doc, WindowPoint point, DrawSurface& surface, DialogHost& host)
{
    double distance = 0.0;
    const int nearest = doc.FindNearest(point, distance);
    std::int16_t result = 0;
    const bool humanNearer = doc.HumanOn() && (nearest < 0 || doc.m_human->WindowDistance(point) < distance);
    if (humanNearer) {
        result = EditHighlighted(static_cast<CDrawnGlidon&>(*doc.m_human), surface, host);
    } else if (nearest >= 0) {
        result = EditHighlighted(*doc.m_animats[nearest], surface, host);
    }
    if (result != 0) {
        doc.SetModifiedFlag();
        doc.NotifyMemberEdited(nearest);
    }
    return result;
}
