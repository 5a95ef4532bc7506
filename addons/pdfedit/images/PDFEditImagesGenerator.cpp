// Draws the add-ons' own five-state button images ("<base>_N.png" ... "_D.png") into a
// bundle's resource folder at build time: a symbol on a flat key whose shade marks the state.
//   lumeno-pdfedit-images <folder> <base>=<symbol>[@<width>x<height>] ...
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <cstdio>

namespace {

// The look of one button state: the suffix of the file name, the colour of the key and the colour
// of the symbol on it.
struct State {
    const char* suffix;
    QColor key;
    QColor symbol;
};

// Draws a known symbol as lines around the centre of the box. Any other string is drawn as text,
// so a misspelt symbol name gives a lettered button and no error.
void drawSymbol(QPainter& painter, const QString& symbol, const QRectF& box, const QColor& colour)
{
    painter.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    // Half the symbol's extent, taken from the shorter side: a 32x28 box gives 28 * 0.28 = 7.84,
    // so the lines stay well inside the key.
    const double s = std::min(box.width(), box.height()) * 0.28;
    // A direction of 1 points right and -1 left. The bar stands half of s beyond the tip: with the
    // centre at x 16 and s 7.84 the tip is at 19.92 and the bar at 23.84.
    auto arrow = [&](double direction, bool bar) {
        QPainterPath path;
        path.moveTo(c.x() - direction * s * 0.5, c.y() - s);
        path.lineTo(c.x() + direction * s * 0.5, c.y());
        path.lineTo(c.x() - direction * s * 0.5, c.y() + s);
        painter.drawPath(path);
        if (bar)
            painter.drawLine(QPointF(c.x() + direction * s, c.y() - s), QPointF(c.x() + direction * s, c.y() + s));
    };
    if (symbol == QLatin1String("head"))
        arrow(-1, true);
    else if (symbol == QLatin1String("back"))
        arrow(-1, false);
    else if (symbol == QLatin1String("forward"))
        arrow(1, false);
    else if (symbol == QLatin1String("tail"))
        arrow(1, true);
    else if (symbol == QLatin1String("add")) {
        painter.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
        painter.drawLine(QPointF(c.x(), c.y() - s), QPointF(c.x(), c.y() + s));
    } else if (symbol == QLatin1String("delete")) {
        painter.drawLine(QPointF(c.x() - s, c.y() - s), QPointF(c.x() + s, c.y() + s));
        painter.drawLine(QPointF(c.x() + s, c.y() - s), QPointF(c.x() - s, c.y() + s));
    } else if (symbol == QLatin1String("rotate") || symbol == QLatin1String("undo")) {
        const bool clockwise = symbol == QLatin1String("rotate");
        const QRectF ring(c.x() - s, c.y() - s, 2 * s, 2 * s);
        // Qt counts arcs in sixteenths of a degree, with 0 at three o'clock and positive values
        // counterclockwise. Both arcs start at the top; -270 degrees ends at the left and +270 at
        // the right, which is where `tip` lies.
        painter.drawArc(ring, clockwise ? 90 * 16 : 90 * 16, clockwise ? -270 * 16 : 270 * 16);
        const QPointF tip = clockwise ? QPointF(c.x() - s, c.y()) : QPointF(c.x() + s, c.y());
        painter.drawLine(tip, tip + QPointF(-s * 0.45, -s * 0.45));
        painter.drawLine(tip, tip + QPointF(s * 0.45, -s * 0.45));
    } else if (symbol == QLatin1String("grid")) {
        // The squares are 0.85 s wide and 1.1 s apart, which leaves a gap of a quarter of s
        // between them.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                painter.drawRect(QRectF(c.x() - s + x * s * 1.1, c.y() - s + y * s * 1.1, s * 0.85, s * 0.85));
    } else if (symbol == QLatin1String("page")) {
        painter.drawRect(QRectF(c.x() - s * 0.75, c.y() - s, s * 1.5, s * 2));
    } else {
        QFont font = painter.font();
        font.setPixelSize(int(box.height() * 0.42));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(box, Qt::AlignCenter, symbol);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object is built, since its constructor picks the platform
    // plugin. It lets the tool run on a build machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: lumeno-pdfedit-images <folder> <base>=<symbol>[@WxH] ...\n");
        return 2;
    }
    const QString folder = arguments.at(1);
    const State states[] = {
        { "_N", QColor(78, 78, 78), QColor(225, 225, 225) },
        { "_R", QColor(98, 98, 98), QColor(255, 255, 255) },
        { "_C", QColor(46, 46, 46), QColor(255, 255, 255) },
        { "_H", QColor(62, 110, 170), QColor(255, 255, 255) },
        { "_D", QColor(70, 70, 70), QColor(130, 130, 130) },
    };
    for (int i = 2; i < arguments.size(); ++i) {
        QString request = arguments.at(i);
        // Set anew for each request, so a size given for one button does not carry over to the
        // next.
        QSize size(32, 28);
        // For "plus=add@40x30" this gives 40x30 and leaves "plus=add". A size that is not two
        // parts is cut off as well, but the default stays.
        if (const qsizetype at = request.indexOf(QLatin1Char('@')); at > 0) {
            const QStringList wh = request.mid(at + 1).split(QLatin1Char('x'));
            if (wh.size() == 2)
                size = QSize(wh[0].toInt(), wh[1].toInt());
            request.truncate(at);
        }
        const qsizetype eq = request.indexOf(QLatin1Char('='));
        // A request without "=" or with nothing before it is skipped, and the exit code does not
        // change.
        if (eq <= 0)
            continue;
        const QString base = request.left(eq);
        const QString symbol = request.mid(eq + 1);
        for (const State& state : states) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, and the corners outside the rounded key are not
            // painted later.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor(30, 30, 30), 1));
            painter.setBrush(state.key);
            // The half pixel puts the one-pixel outline on whole pixels: at width 32 it runs from
            // 0.5 to 31.5, inside the image.
            painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
            drawSymbol(painter, symbol, QRectF(0, 0, size.width(), size.height()), state.symbol);
            // The painter has to let go of the image before it is saved, and it would otherwise
            // live on to the end of the loop body.
            painter.end();
            const QString file = folder + QLatin1Char('/') + base + QLatin1String(state.suffix) + QStringLiteral(".png");
            // The first file that cannot be written ends the run with 1, which a build can tell
            // from the 2 for wrong usage. Files written before it stay.
            if (!image.save(file, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
