// The small XML steps every side file and page document of the template utility shares:
// lenient reading, the walk over the nodes after the root element, the namespace
// declarations of the side files, plain text for handing documents on, and the pretty,
// atomic write. The utility keeps no state: each call reads its own documents.
#pragma once

#include "platform/xml/NSXMLDocument.h"

#include <QString>

#include <functional>
#include <memory>

class TemplateXML {
public:
    TemplateXML() = delete;

    // Leniently read; none for a missing or unparsable file (or an empty path).
    static std::unique_ptr<platform::NSXMLDocument> read(const QString& path);
    static std::unique_ptr<platform::NSXMLDocument> parse(const QString& text);
    // Every element after the root element in document order (the root itself left out),
    // until `visit` answers false. Iterative: documents may be deep.
    static void forEachElementBelowRoot(const platform::NSXMLDocument& document,
                                        const std::function<bool(platform::NSXMLElement*)>& visit);
    // Every element below `root` in document order, the same way.
    static void forEachElementBelow(platform::NSXMLElement* root, const std::function<bool(platform::NSXMLElement*)>& visit);
    // A new document (version 1.0, the given encoding) whose root is `root`.
    static std::unique_ptr<platform::NSXMLDocument> documentWithRoot(std::unique_ptr<platform::NSXMLElement> root,
                                                                     const QString& encoding = QStringLiteral("UTF-8"));
    // The side files' root declarations: the slot namespace as default, and xlink.
    static void declareSideFileNamespaces(platform::NSXMLElement* root);
    // Pretty-printed, short empty elements, written to a temporary name and renamed over.
    static bool write(const platform::NSXMLDocument& document, const QString& path);
    // Removes an attribute and adds it again with a value, so it becomes the last one.
    static void replaceAttribute(platform::NSXMLElement* element, const QString& name, const QString& value);
    // The last path component of a path or reference ("a/b/c.jpg" gives "c.jpg").
    static QString lastPathComponent(const QString& path);
    // Everything before the last "/" ("a/b/c.jpg" gives "a/b"; "c.jpg" gives "").
    static QString deletingLastPathComponent(const QString& path);
};
