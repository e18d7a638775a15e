#include "animat/animat.h"
#include "animat/animat_dialogs.h"
#include "glidon/glidon_dialogs.h"
#include "glidon/human_glidon.h"
#include "world/quorvel_doc.h"

// Double-click editing: the glidon drawn nearest to the pointer is shown in
// blue while its edit dialog is open.

std::int16_t CDrawnGlidon::EditHighlighted(DrawSurface& surface)
{
    m_highlight = 1;
    Redraw(surface, 1);
    EditGlidon(*this);
    m_highlight = 0;
    Redraw(surface, 1);
    return 0;
}

std::int16_t CAnimat::EditHighlighted(DrawSurface& surface)
{
    m_highlight = 1;
    Redraw(surface, 1);
    const std::int16_t result = EditAnimat(*this);
    m_highlight = 0;
    Redraw(surface, 1);
    return result;
}

std::int16_t CQuorvelDoc::PickAndEdit(WindowPoint point, DrawSurface& surface)
{
    double distance = 0.0;
    const int nearest = FindNearest(point, distance);
    std::int16_t result = 0;
    const bool humanNearer = m_humanOn && m_human != nullptr
        && (nearest < 0 || m_human->WindowDistance(point) < distance);
    if (humanNearer) {
        result = m_human->EditHighlighted(surface);
    } else if (nearest >= 0) {
        result = m_animats[nearest]->EditHighlighted(surface);
    }
    if (result != 0) {
        SetModifiedFlag();
    }
    return result;
}
