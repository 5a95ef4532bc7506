/*
 * Turns a path argument into a file name and has the platform's XML reader parse that file.
 */
#include "common/util/NSXMLDocumentUtility.h"

#include <QDir>
#include <QFile>
#include <QUrl>

QString NSXMLDocumentUtility::filePathOf(const QString& path)
{
    if (path.isNull())
        return {};
    static const QString kLocalHost = QStringLiteral("file://localhost");
    if (path.startsWith(kLocalHost))
        return QUrl::fromPercentEncoding(path.mid(kLocalHost.size()).toUtf8());
    if (QDir::isAbsolutePath(path))
        return path;
    return QDir::currentPath() + QLatin1Char('/') + path;
}

std::unique_ptr<platform::XmlDocument> NSXMLDocumentUtility::xmlDocumentWithPath(const QString& path)
{
    const QString file = filePathOf(path);
    if (file.isEmpty())
        return nullptr;
    return platform::XmlDocument::readFile(file, platform::XmlDocument::Repair::UnclosedElements);
}
