/*
 * Writes a colour as a property list of four sRGB components and reads such a list back.
 * kComponents fixes the component order for both directions, and colorFromArchive insists on the
 * class and space strings that archivedData writes, so the two must change together.
 */
#include "editor/model/SolidColorArchive.h"

#include "platform/core/PropertyList.h"

#include <QVariantMap>

namespace {

const QString kClass = QStringLiteral("$class");
const QString kClassName = QStringLiteral("NSColor");
const QString kSpace = QStringLiteral("NSColorSpace");
const QString kSRGB = QStringLiteral("sRGB");
const char* const kComponents[] = { "red", "green", "blue", "alpha" };

} // namespace

QByteArray SolidColorArchive::archivedData(const QColor& color)
{
    const QColor rgb = color.toRgb();
    const float values[] = { rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF() };
    QVariantMap archive { { kClass, kClassName }, { kSpace, kSRGB } };
    for (int i = 0; i < 4; ++i)
        archive.insert(QLatin1String(kComponents[i]), double(values[i]));
    // Empty bytes stand for a list that could not be written, so callers have to check for them.
    return platform::PropertyList::toData(archive).value_or(QByteArray());
}

std::optional<QColor> SolidColorArchive::colorFromArchive(const QByteArray& data)
{
    const auto value = platform::PropertyList::fromData(data);
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap archive = value->toMap();
    if (archive.value(kClass).toString() != kClassName || archive.value(kSpace).toString() != kSRGB)
        return std::nullopt;
    float components[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const double v = archive.value(QLatin1String(kComponents[i])).toDouble(&ok);
        // A missing key or a value that is no number clears ok. The negated range test also turns
        // away NaN, which v < 0 || v > 1 would let through.
        if (!ok || !(v >= 0 && v <= 1))
            return std::nullopt;
        components[i] = float(v);
    }
    return QColor::fromRgbF(components[0], components[1], components[2], components[3]);
}

QByteArray SolidColorArchive::white()
{
    return archivedData(QColor(255, 255, 255));
}
