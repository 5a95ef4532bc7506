#include "app/folderview/FolderViewOrder.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

int sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

QString extensionOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QString();
}

QString baseNameOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

int compareText(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return 0;
    return sign(QString::compare(a, b, Qt::CaseInsensitive));
}

int undirected(const QString& path1, const QDateTime& date1, const QString& path2, const QDateTime& date2, int type)
{
    if (type < FolderViewOrder::kDate || type > FolderViewOrder::kName)
        return 0;
    if (type == FolderViewOrder::kKind) {
        if (const int kind = compareText(extensionOf(path1), extensionOf(path2)))
            return kind;
    }
    if ((type == FolderViewOrder::kDate || type == FolderViewOrder::kKind) && date1.isValid() && date2.isValid()) {
        if (date1 != date2)
            return date1 < date2 ? -1 : 1;
    }
    if (const int name = compareText(baseNameOf(path1), baseNameOf(path2)))
        return name;
    return compareText(extensionOf(path1), extensionOf(path2));
}

} // namespace

int FolderViewOrder::compare(const QString& path1, const QDateTime& date1, const QString& path2, const QDateTime& date2,
                             int type, int direction)
{
    const int result = undirected(path1, date1, path2, date2, type);
    return direction == kDescending ? -result : result;
}

double FolderViewOrder::zoomInValue(double value, double maximum)
{
    const double a = value * 10.0;
    long b = long(std::ceil(a - 1e-9));
    if (b == 0 || b % 2 != 0 || std::abs(a / double(b) - 1.0) < 1e-9) {
        b += 2;
        if (b % 2 != 0)
            b -= 1;
    }
    return std::min(double(b) / 10.0, maximum);
}

double FolderViewOrder::zoomOutValue(double value, double minimum)
{
    const double a = value * 10.0;
    long b = long(std::floor(a + 1e-9));
    if (b == 0 || b % 2 != 0 || std::abs(a / double(b) - 1.0) < 1e-9) {
        b -= 2;
        if (b % 2 == 1)
            b += 1;
    }
    return std::max(double(b) / 10.0, minimum);
}

double FolderViewOrder::scaleForZoom(double value, double padding)
{
    return (std::pow(2.0, value) * 72.0 + padding) / (padding + 72.0);
}
