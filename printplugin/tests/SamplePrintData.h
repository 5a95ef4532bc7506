// A print project as the print-project editor will hand it over, until that editor exists:
// `pages` pages of a named content on a paper size, each a coloured sheet with its page
// number, drawn at the size asked for. It records the calls it gets.
//
// Header only; the tests and the dialog demo share it.
#pragma once

#include "common/contract/IPrintData.h"
#include "printplugin/content/PrintContentInfo.h"
#include "common/contract/PaperInfo.h"

#include "platform/core/Object.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

class SamplePrintData : public platform::Object, public IPrintData {
public:
    SamplePrintData(quint32 pages, const QString& paperSizeName, bool landscape = false)
        : m_pages(pages)
        , m_paperSizeName(paperSizeName)
        , m_landscape(landscape)
    {
    }

    quint32 initialize() override
    {
        calls << QStringLiteral("initialize");
        return kOK;
    }
    quint32 setPrintInfo(std::shared_ptr<IPrintInfo> info) override
    {
        calls << QStringLiteral("setPrintInfo");
        m_info = std::move(info);
        return kOK;
    }
    quint32 getContentInfo(std::shared_ptr<IPrintContentInfo>* info) override
    {
        if (!info)
            return kNullArgument;
        auto content = std::make_shared<PrintContentInfo>();
        content->initWithContentName(QStringLiteral("Sample project"), m_pages, m_paperSizeName, m_landscape,
                                     {QStringLiteral("Photo")}, 3, false);
        *info = content;
        return kOK;
    }
    quint32 makePrintpreview(quint32 page, quint32 longSideSize, QImage* preview) override
    {
        calls << QStringLiteral("makePrintpreview %1").arg(page);
        if (!preview)
            return kNullArgument;
        if (page < 1 || page > m_pages)
            return kPageOutOfRange;
        const double aspect = m_landscape ? 1.0 / 1.4142 : 1.4142;
        const int longSide = int(std::max(longSideSize, 16u));
        const QSize size = aspect > 1 ? QSize(int(longSide / aspect), longSide) : QSize(longSide, int(longSide * aspect));
        *preview = drawPage(page, size);
        return kOK;
    }
    quint32 makePage(quint32 page, QImage* printPage) override
    {
        calls << QStringLiteral("makePage %1").arg(page);
        if (!printPage)
            return kNullArgument;
        if (!m_info)
            return kNoPrintInfo;
        if (page < 1 || page > m_pages)
            return kPageOutOfRange;
        const PaperInfo* paper = m_info->paperAreaInfo();
        const QSizeF points = paper ? paper->imageableArea().size() : QSizeF(595, 842);
        // A fifth of the printer's resolution is plenty for test pages.
        const double dpi = paper && paper->resolutionX() > 0 ? paper->resolutionX() / 5 : 60;
        *printPage = drawPage(page, QSize(int(points.width() / 72 * dpi), int(points.height() / 72 * dpi)));
        return kOK;
    }
    void unInitialize() override { calls << QStringLiteral("unInitialize"); }

    // The colour of a page: page 1 red, 2 green, 3 blue, then round again.
    static QColor pageColour(quint32 page)
    {
        static const QColor colours[] = {QColor(220, 40, 40), QColor(40, 180, 60), QColor(40, 80, 220)};
        return colours[(page - 1) % 3];
    }

    QStringList calls;

private:
    QImage drawPage(quint32 page, QSize size) const
    {
        QImage image(size.expandedTo(QSize(8, 8)), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.fillRect(image.rect().adjusted(image.width() / 10, image.height() / 10, -image.width() / 10,
                                               -image.height() / 10),
                         pageColour(page));
        QFont font;
        font.setPixelSize(std::max(8, image.height() / 6));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(image.rect(), Qt::AlignCenter, QString::number(page));
        return image;
    }

    quint32 m_pages;
    QString m_paperSizeName;
    bool m_landscape;
    std::shared_ptr<IPrintInfo> m_info;
};
