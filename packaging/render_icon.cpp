// Renders the program's scalable icon into square PNG files for the icon
// theme: render_icon SOURCE.svg SIZE OUTPUT.png [SIZE OUTPUT.png ...]
#include <cstdio>
#include <cstdlib>

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

int main(int argc, char* argv[])
{
    // Program name, source and n pairs make 2 + 2n arguments: even, and at least 4.
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: render_icon SOURCE.svg SIZE OUTPUT.png [SIZE OUTPUT.png ...]\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; i += 2) {
        // atoi gives 0 for text that is no number, which the range check then refuses.
        const int side = std::atoi(argv[i]);
        if (side < 1 || side > 4096) {
            std::fprintf(stderr, "render_icon: bad size %s\n", argv[i]);
            return 2;
        }
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, and the drawing covers only the icon's shapes.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        renderer.render(&painter, QRectF(0, 0, side, side));
        // Finishes the drawing before the image is saved.
        painter.end();
        // A failure stops the run; files written for earlier pairs remain.
        if (!image.save(QString::fromLocal8Bit(argv[i + 1]), "PNG")) {
            std::fprintf(stderr, "render_icon: cannot write %s\n", argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
