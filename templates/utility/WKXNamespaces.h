// The namespaces of the layout format: its own URI (the default namespace of every document,
// and the extension a render layer's placeholders require), the slot namespace bound to the
// prefix "tqv", and XLink for "xlink:href".
#pragma once

#include <QString>

namespace WKXNamespaces {

inline const QString kFormatURI = QStringLiteral("http://lumeno.org/ns/wkx/1.0");
inline const QString kSlotURI = QStringLiteral("http://lumeno.org/ns/wkx/tqv/1.0");
inline const QString kXLinkURI = QStringLiteral("http://www.w3.org/1999/xlink");

} // namespace WKXNamespaces
