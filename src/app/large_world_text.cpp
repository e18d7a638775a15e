/*
 * Builds the refusal message for a world with too many members, filling in the native path, the
 * world's member count and the limit, in that order.
 */
#include "large_world_text.h"

#include <QCoreApplication>
#include <QDir>

#include "base/world_limits.h"

QString LargeWorldText(const QString& path, int members)
{
    return QCoreApplication::translate("LargeWorld",
                                       "Cannot open %1.\nThe world has %2 members; this program shows worlds of up "
                                       "to %3 members. Run it with quorvel-sim --large.")
        .arg(QDir::toNativeSeparators(path))
        .arg(members)
        .arg(kMostMembers);
}
