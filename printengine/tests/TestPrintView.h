// What the engine's tests share: a print view of `pages` pages of one sheet, each drawn with
// its page number (optionally throwing while it draws one page, taking its time, and on any
// thread), and readers of the engine's
// dictionaries and of PDF files.
#pragma once

#include "printengine/interface/OMRAPrintView.h"

#include <QPainter>
#include <QProcess>
#include <QVariantList>
#include <QVariantMap>
#include <QRegularExpression>
#include <QThread>

#include <atomic>

#include <stdexcept>

class TestPrintView : public OMRAPrintView {
public:
    TestPrintView(int pages, QSizeF sheet, int throwOnPage = 0)
        : m_pages(pages)
        , m_sheet(sheet)
        , m_throwOnPage(throwOnPage)
    {
    }

    bool knowsPageRange(int* firstPage, int* pageCount) override
    {
        *firstPage = 1;
        *pageCount = m_pages;
        return true;
    }
    QRectF rectForPage(int page) override
    {
        m_current = page;
        return QRectF(QPointF(0, 0), m_sheet);
    }
    void drawPage(QPainter& painter, const QRectF& rect) override
    {
        drawnOn = QThread::currentThread();
        if (m_current == m_throwOnPage)
            throw std::runtime_error("page failed");
        painter.fillRect(rect.adjusted(20, 20, -20, -20), Qt::lightGray);
        painter.drawText(rect, Qt::AlignCenter, QStringLiteral("Page %1").arg(m_current));
        if (pageMsec > 0)
            QThread::msleep(unsigned(pageMsec));
        ++drawn;
    }
    QString printJobTitle() const override { return QStringLiteral("Test View"); }
    void recommendColorSpace(const QColorSpace& space) override { recommended = space; }
    bool drawsOnAnyThread() const override { return anyThread; }

    std::atomic_int drawn {0};
    QColorSpace recommended;
    // Drawn on any thread, each page taking this long; the thread of the last page drawn.
    bool anyThread = false;
    int pageMsec = 0;
    std::atomic<QThread*> drawnOn {nullptr};

private:
    int m_pages;
    QSizeF m_sheet;
    int m_throwOnPage;
    int m_current = 0;
};

// The "ItemID"s of a range dictionary's "IDArray".
inline QList<quint32> rangeIDs(const QVariantMap& range)
{
    QList<quint32> out;
    for (const QVariant& entry : range.value(QStringLiteral("IDArray")).toList())
        out.append(entry.toMap().value(QStringLiteral("ItemID")).toUInt());
    return out;
}

// An area (x, y, width, height) of a preview-information dictionary.
inline QRectF previewArea(const QVariantMap& info, const char* key)
{
    const QVariantList v = info.value(QLatin1String(key)).toList();
    return QRectF(v.value(0).toDouble(), v.value(1).toDouble(), v.value(2).toDouble(), v.value(3).toDouble());
}

// Page count and the first page's MediaBox of a PDF, read by Poppler's pdfinfo.
struct PdfFacts {
    int pages = 0;
    QRectF mediaBox;
};

inline PdfFacts pdfFacts(const QString& path)
{
    PdfFacts facts;
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-box"), path});
    if (!info.waitForFinished(10000))
        return facts;
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    if (pages.hasMatch())
        facts.pages = pages.captured(1).toInt();
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("MediaBox:\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)")).match(text);
    if (box.hasMatch()) {
        const double x0 = box.captured(1).toDouble(), y0 = box.captured(2).toDouble();
        facts.mediaBox = QRectF(x0, y0, box.captured(3).toDouble() - x0, box.captured(4).toDouble() - y0);
    }
    return facts;
}
