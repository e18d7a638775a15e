#pragma once
#include <QString>

class CQuorvelView;

// The view's picture as a file: PNG is the canvas as it stands; SVG draws
// the whole world afresh in vector shapes, as a printed page is drawn (the
// canvas is then drawn whole again, so that both agree). The format follows
// the name's suffix: .svg for SVG, anything else PNG.
bool ExportViewPicture(CQuorvelView& view, const QString& path, QString& error);
// The same in the format given, whatever the name.
enum class PictureFormat { kPng, kSvg };
bool ExportViewPicture(CQuorvelView& view, const QString& path, PictureFormat format, QString& error);
// The format a name's suffix asks for: .svg for SVG, anything else PNG.
PictureFormat PictureFormatOf(const QString& path);
