// Loading an XML document of the system (layout, theme and information files) from a path, a
// path relative to the current folder, or a "file://localhost" address. Documents whose tags
// are left unclosed or mismatched are taken as far as they parse, as their writers expect;
// other malformed documents are refused. External entities are never loaded.
#pragma once

#include "platform/xml/XmlDocument.h"

#include <QString>

#include <memory>

class NSXMLDocumentUtility {
public:
    NSXMLDocumentUtility() = delete;

    static std::unique_ptr<platform::XmlDocument> xmlDocumentWithPath(const QString& path);
    // The file a path argument names, as xmlDocumentWithPath() reads it.
    static QString filePathOf(const QString& path);
};
