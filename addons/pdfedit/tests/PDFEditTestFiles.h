// The real input files of the PDF edit tests: a plain picture and a PDF of text pages.
#pragma once

#include "tools/pdf/PdfFixtures.h"

#include "platform/testsupport/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace pdfedittest {

inline QString image(testsupport::TempHome& home, const QString& name, QSize size = QSize(60, 40))
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    const QString path = home.file(name);
    EXPECT_TRUE(picture.save(path));
    return path;
}

// Each page holds a line of text near its top left corner.
inline QString pdf(testsupport::TempHome& home, const QString& name, int pages, QSizeF sizePt = QSizeF(200, 200))
{
    const QString path = home.file(name);
    EXPECT_TRUE(pdffixtures::writePlainPdf(path, pages, sizePt, QStringLiteral("Other")));
    return path;
}

} // namespace pdfedittest
