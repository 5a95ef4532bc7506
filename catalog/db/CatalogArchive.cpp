#include "catalog/db/CatalogArchive.h"

#include "platform/core/PropertyList.h"

#include <QRegularExpression>

#include <cmath>

namespace catalogarchive {

QByteArray encode(const platform::Archivable& object, const QString& rootKey)
{
    platform::KeyedArchiver root;
    root.encodeObject(rootKey, &object);
    if (root.failed())
        return QByteArray();
    const auto data = platform::PropertyList::toData(root.dictionary(), platform::PropertyList::Format::Binary);
    return data ? *data : QByteArray();
}

std::unique_ptr<platform::Object> decode(const QByteArray& data, const QString& rootKey, const QString& className)
{
    if (data.isEmpty())
        return nullptr;
    const auto value = platform::PropertyList::fromData(data);
    if (!value || value->metaType().id() != QMetaType::QVariantMap)
        return nullptr;
    const platform::KeyedUnarchiver root(value->toMap(), QStringList{className});
    return root.decodeAnyObject(rootKey);
}

QString pointString(float x, float y)
{
    return QStringLiteral("{%1, %2}").arg(QString::number(x, 'g', 9), QString::number(y, 'g', 9));
}

bool parsePoint(const QString& text, float* x, float* y)
{
    static const QRegularExpression pattern(QStringLiteral("^\\{\\s*([^,\\s}]+)\\s*,\\s*([^,\\s}]+)\\s*\\}$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    bool okX = false, okY = false;
    const float vx = m.captured(1).toFloat(&okX);
    const float vy = m.captured(2).toFloat(&okY);
    if (!okX || !okY || !std::isfinite(vx) || !std::isfinite(vy))
        return false;
    *x = vx;
    *y = vy;
    return true;
}

} // namespace catalogarchive
