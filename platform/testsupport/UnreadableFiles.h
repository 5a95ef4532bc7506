// Files the program meets under the names of the kinds it shows but cannot use, made in a
// few milliseconds: PDFs cut short, of a page count no reader should walk, locked by a
// password, and a picture whose header reads well over content that does not decode.
#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// A one-page PDF whose page draws at least `drawingBytes` of lines; its page tree, catalog
// and cross-reference table come after the drawing, as most writers put them.
QByteArray onePagePdf(int drawingBytes = 0);
// The first 30,000 bytes of a one-page PDF of some 60,000: the drawing is cut in the middle
// and nothing of the page tree is left to rebuild it from.
QByteArray cutPdf();
// A PDF of `pages` pages whose page tree repeats one page object: 200,000 pages take some
// 1.2 MB.
QByteArray manyPagePdf(int pages);
// A one-page PDF encrypted by qpdf with the user password "user-secret" (empty: locked only
// against changes); false when qpdf cannot do it here.
bool writeLockedPdf(const QString& path, const char* userPassword = "user-secret");
// A PNG whose header declares 64 x 48 pixels with an alpha channel and whose pixel data is
// no deflate stream.
QByteArray undecodableAlphaPng();

} // namespace testsupport
