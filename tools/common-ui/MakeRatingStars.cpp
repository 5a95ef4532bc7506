// Draws the two 16 x 16 star pictures of the rating images ("_N" state): a set star, gold
// with a darker rim, and an unset star, a grey outline. Written into the folder given as the
// only argument.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

QPolygonF star(const QPointF& centre, double outer, double inner)
{
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        const double angle = -std::numbers::pi / 2.0 + i * std::numbers::pi / 5.0;
        points << QPointF(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
    }
    return points;
}

bool draw(const QString& path, const QColor& fill, const QColor& rim)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(rim, 1.0));
    painter.setBrush(fill);
    painter.drawPolygon(star(QPointF(8.0, 8.6), 7.2, 2.9));
    painter.end();
    return image.save(path, "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder))
        return 1;
    const bool ok = draw(folder + QStringLiteral("/InformationView_Rating_Star_Enable_N.png"), QColor(250, 190, 40),
                         QColor(176, 120, 20))
        && draw(folder + QStringLiteral("/InformationView_Rating_Star_Disable_N.png"), QColor(0, 0, 0, 0),
                QColor(150, 150, 150));
    return ok ? 0 : 1;
}
