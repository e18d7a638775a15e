#pragma once
#include <QString>

// The message of the desktop program for a file that holds a whole world of
// more members than it shows (more than 1000): the world is not opened.
QString LargeWorldText(const QString& path, int members);
