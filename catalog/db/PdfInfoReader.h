// The page count and the password type of a PDF, as detail registration stores them.
//
// STAND-IN: detail registration reads these through these two functions until the PDF
// reading utility is in the tree; then they are to be replaced by its page-count and
// password-type operations and this reader removed. Not part of the library's interface.
#pragma once

#include <QString>

namespace catalogmedia {

// The number of pages; -1 when the PDF cannot be opened.
int pdfPageNum(const QString& path);
// 0 when the PDF is not protected, positive when it is; -1 when it cannot be read at all.
int pdfPasswordType(const QString& path);

} // namespace catalogmedia
