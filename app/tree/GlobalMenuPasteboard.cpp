/*
 * Translates between QMimeData and the values the tree works with: payload maps and path lists are
 * stored as XML property lists under private types, and files as URLs. The readers answer with an
 * empty optional when the data are null or do not fit, so callers need one test only. fileNames()
 * is the shared way in for dragged files: the type check, the conversion to a payload and the
 * reduced copy of a foreign drag all build on it.
 */
#include "app/tree/GlobalMenuPasteboard.h"

#include "platform/core/PropertyList.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

const QString GlobalMenuPasteboard::kPasteboardType = QStringLiteral("application/x-lumeno-pasteboard");
const QString GlobalMenuPasteboard::kGMenuType = QStringLiteral("application/x-lumeno-gmenu");
const QString GlobalMenuPasteboard::kGlobalMenuClipType = QStringLiteral("application/x-lumeno-globalmenu");
const QString GlobalMenuPasteboard::kFolderViewClipType = QStringLiteral("application/x-lumeno-folderview");
const QString GlobalMenuPasteboard::kFileNamesType = QStringLiteral("text/uri-list");

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// Holds only for a path already in its cleaned form: "/a/b" passes, while "/a/../b" and "/a/" fail
// because cleanPath turns them into "/b" and "/a".
bool isPlainAbsolutePath(const QString& path)
{
    return path.startsWith(QLatin1Char('/')) && !path.contains(QChar(0)) && QDir::cleanPath(path) == path;
}

} // namespace

// The payload wins when both are present. Only its format is looked for here, so readPayload() can
// still come back empty after the answer Payload.
GlobalMenuPasteboard::AvailableType GlobalMenuPasteboard::firstAvailableType(const QMimeData* data)
{
    if (!data)
        return AvailableType::None;
    if (data->hasFormat(kGMenuType))
        return AvailableType::Payload;
    if (fileNames(data))
        return AvailableType::FileNames;
    return AvailableType::None;
}

std::optional<QVariantMap> GlobalMenuPasteboard::readPayload(const QMimeData* data)
{
    if (!data || !data->hasFormat(kGMenuType))
        return std::nullopt;
    const std::optional<QVariant> root = platform::PropertyList::fromData(data->data(kGMenuType));
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    QVariantMap payload = root->toMap();
    // A missing key yields an invalid QVariant, whose type is not QString, so this one test covers
    // both an absent and a mistyped source.
    if (payload.value(key(kSource)).typeId() != QMetaType::QString)
        return std::nullopt;
    return payload;
}

void GlobalMenuPasteboard::writePayload(QMimeData* data, const QVariantMap& payload)
{
    if (!data)
        return;
    const std::optional<QByteArray> bytes = platform::PropertyList::toData(payload, platform::PropertyList::Format::Xml);
    data->setData(kGMenuType, bytes.value_or(QByteArray()));
}

std::optional<QStringList> GlobalMenuPasteboard::fileNames(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        // Remote URLs are skipped one by one, so a mixed drag still gives its local files. The
        // result is empty only when none is left.
        if (!url.isLocalFile())
            continue;
        const QString path = QDir::cleanPath(url.toLocalFile());
        if (path.startsWith(QLatin1Char('/')) && !path.contains(QChar(0)))
            paths.append(path);
    }
    if (paths.isEmpty())
        return std::nullopt;
    return paths;
}

void GlobalMenuPasteboard::setFileNames(QMimeData* data, const QStringList& paths)
{
    if (!data)
        return;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
}

// The caller owns the new object; `data` is left as it was. Null means there was no local file to
// convert.
std::unique_ptr<QMimeData> GlobalMenuPasteboard::changeGMenuPboardWithFilenamesPboard(const QMimeData* data)
{
    const std::optional<QStringList> paths = fileNames(data);
    if (!paths)
        return nullptr;
    const QVariantMap entry { { key(kType), key(kTypePathList) },
                              { key(kContent), QVariant(*paths) },
                              { key(kOperation), key(kOperationCopyOrMove) } };
    const QVariantMap payload { { key(kSource), key(kSourceFinder) }, { key(kTypeInfoList), QVariantList { entry } } };
    auto converted = std::make_unique<QMimeData>();
    writePayload(converted.get(), payload);
    return converted;
}

void GlobalMenuPasteboard::writePathList(QMimeData* data, const QString& type, const QStringList& paths)
{
    if (!data)
        return;
    const std::optional<QByteArray> bytes
        = platform::PropertyList::toData(QVariant(paths), platform::PropertyList::Format::Xml);
    data->setData(type, bytes.value_or(QByteArray()));
}

std::optional<QStringList> GlobalMenuPasteboard::readPathList(const QMimeData* data, const QString& type)
{
    if (!data || !data->hasFormat(type))
        return std::nullopt;
    const std::optional<QVariant> root = platform::PropertyList::fromData(data->data(type));
    if (!root || root->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList paths;
    for (const QVariant& item : root->toList()) {
        // Unlike fileNames(), which drops what it cannot use, one bad entry refuses the whole
        // list, so a copy is never carried out in part.
        if (item.typeId() != QMetaType::QString || !isPlainAbsolutePath(item.toString()))
            return std::nullopt;
        paths.append(item.toString());
    }
    if (paths.isEmpty())
        return std::nullopt;
    return paths;
}

// Builds a new object from the file names instead of removing formats, so no other format can slip
// through. It never returns null: without files, or for null data, the result is simply empty.
std::unique_ptr<QMimeData> GlobalMenuPasteboard::foreignView(const QMimeData* data)
{
    auto view = std::make_unique<QMimeData>();
    if (const std::optional<QStringList> paths = fileNames(data))
        setFileNames(view.get(), *paths);
    return view;
}
