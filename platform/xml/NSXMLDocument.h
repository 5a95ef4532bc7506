// An XML document of the system as an object tree (NSXMLNode): read leniently from a file or
// bytes (elements left open or closed out of order are kept as far as they parse; anything
// else broken is refused; external entities are never loaded), written back whole,
// pretty-printed with short empty elements, and replaced atomically on disk. The DOCTYPE's
// internal subset is kept for entity look-up.
#pragma once

#include "platform/xml/NSXMLElement.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace platform {

struct NSXMLEntityDeclaration {
    QString name;
    QString value;        // replacement text of an internal entity
    QString notationName; // NDATA notation of an unparsed external entity
};

class NSXMLDocument : public NSXMLNode {
public:
    // Files above this size are refused before reading.
    static constexpr qint64 kMaxFileBytes = 256ll * 1024 * 1024;

    NSXMLDocument() : NSXMLNode(Document) {}

    static std::unique_ptr<NSXMLDocument> fromData(const QByteArray& data);
    static std::unique_ptr<NSXMLDocument> fromFile(const QString& path);

    NSXMLElement* rootElement() const;
    // Replaces the root element (other top-level nodes stay).
    void setRootElement(std::unique_ptr<NSXMLElement> root);

    QString version = QStringLiteral("1.0");
    QString characterEncoding = QStringLiteral("UTF-8");
    // The DOCTYPE text without "<!DOCTYPE" and ">", empty when there is none.
    QString doctype;

    // The declaration of a general entity of the internal subset; false when there is none.
    bool entityDeclaration(const QString& name, NSXMLEntityDeclaration* out) const;
    // The same look-up in a DOCTYPE text kept apart from its document.
    static bool entityDeclarationIn(const QString& doctype, const QString& name, NSXMLEntityDeclaration* out);

    enum Format { Pretty, Plain };
    // The text with an XML declaration: pretty-printed with short empty elements, or plain
    // (no indentation, as documents handed between components travel).
    QByteArray xmlData(Format format = Pretty) const;
    QString xmlString(Format format = Plain) const { return QString::fromUtf8(xmlData(format)); }
    // Written to a temporary name beside the file and renamed over it.
    bool writeToFile(const QString& path, QString* error = nullptr) const;
};

// Bytes of one element subtree, pretty-printed, without declaration.
QByteArray xmlDataOfElement(const NSXMLElement& element);

} // namespace platform
