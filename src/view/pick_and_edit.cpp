/*
 * Finds the glidon drawn nearest to a window point, opens its edit dialog and tells the world
 * about the outcome. PickAndEdit lets PickNearest choose between the members and the human glidon,
 * then hands over to one of two highlighting editors. Both editors run their dialog between two
 * forced redraws, the first with the highlight flag set and the second with it cleared.
 */
#include "view/pick_and_edit.h"

#include "animat/animat.h"
#include "glidon/human_glidon.h"
#include "view/animat_dialogs.h"
#include "view/animat_drawing.h"
#include "view/glidon_dialogs.h"
#include "view/glidon_drawing.h"
#include "view/world_picture.h"
#include "world/quorvel_doc.h"

// Call only while HumanOn() holds, as PickAndEdit does, since m_human is dereferenced at once.
std::int16_t EditHumanHighlighted(WorldPicture& picture, DrawSurface& surface, DialogHost& host)
{
    CHumanGlidon& human = *picture.Doc().m_human;
    CDrawnGlidon& drawn = picture.HumanDrawn();
    drawn.m_highlight = 1;
    Redraw(human, drawn, picture.DrawParams(), picture.m_maxima, surface, 1);
    EditGlidon(human, host, &picture.m_maxima);
    drawn.m_highlight = 0;
    Redraw(human, drawn, picture.DrawParams(), picture.m_maxima, surface, 1);
    return 0;
}

std::int16_t EditHighlighted(WorldPicture& picture, int index, DrawSurface& surface, DialogHost& host)
{
    CAnimat& animat = *picture.Doc().m_animats[index];
    CDrawnGlidon& drawn = picture.Drawn(index);
    DrawnVision& vision = picture.Vision(index);
    drawn.m_highlight = 1;
    Redraw(animat, drawn, vision, picture.DrawParams(), picture.m_maxima, surface, 1);
    const std::int16_t result = EditAnimat(animat, host, &picture.m_maxima);
    // The flag must drop before the second redraw, or the glidon would be painted highlighted
    // again.
    drawn.m_highlight = 0;
    Redraw(animat, drawn, vision, picture.DrawParams(), picture.m_maxima, surface, 1);
    return result;
}

int PickNearest(WorldPicture& picture, WindowPoint point, bool& human)
{
    double distance = 0.0;
    const int nearest = picture.FindNearest(point, distance);
    const CQuorvelDoc& doc = picture.Doc();
    // With no member found there is no distance to compare, so that case is tested first.
    human = doc.HumanOn() && (nearest < 0 || picture.HumanDrawn().WindowDistance(point) < distance);
    return nearest;
}

std::int16_t PickAndEdit(WorldPicture& picture, WindowPoint point, DrawSurface& surface, DialogHost& host)
{
    bool human = false;
    const int nearest = PickNearest(picture, point, human);
    std::int16_t result = 0;
    if (human) {
        result = EditHumanHighlighted(picture, surface, host);
    } else if (nearest >= 0) {
        result = EditHighlighted(picture, nearest, surface, host);
    }
    if (result != 0) {
        CQuorvelDoc& doc = picture.Doc();
        // The human branch yields 0, so a nonzero result means a member was edited and nearest is
        // a valid index.
        doc.SetModifiedFlag();
        doc.NotifyMemberEdited(nearest);
    }
    return result;
}
