#include "common/util/NSXMLDocumentUtility.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <pugixml.hpp>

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

std::unique_ptr<pugi::xml_document> NSXMLDocumentUtility::xmlDocumentWithPath(const QString& path)
{
    const QString file = filePathOf(path);
    if (file.isEmpty())
        return nullptr;
    auto document = std::make_unique<pugi::xml_document>();
    const QByteArray native = QFile::encodeName(file);
    const pugi::xml_parse_result result = document->load_file(native.constData(), pugi::parse_default, pugi::encoding_auto);
    if (result)
        return document;
    // What tidying would repair: elements left open at the end, or closed out of order. The
    // parser has kept everything up to that point.
    const bool repairable = result.status == pugi::status_end_element_mismatch;
    if (repairable && document->document_element())
        return document;
    return nullptr;
}
