// What the dialog tests share: acting on the print dialog once its window shows (the dialog
// runs modally, so the test's steps run from inside its loop), fixture files of every kind,
// and the pages of a received PDF as pictures.
#pragma once

#include "printplugin/base/PrintDialogControllerBase.h"

#include <QColor>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

// Runs `action` once the shared dialog's window is visible, then stops watching. The action
// ends the dialog itself (print or cancel); a dialog still open after `msec` is cancelled.
class DialogDriver {
public:
    explicit DialogDriver(std::function<void(PrintDialogControllerBase*)> action, int msec = 20000)
        : m_action(std::move(action))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this, msec] {
            PrintDialogControllerBase* dialog = PrintDialogControllerBase::sharedInstance();
            // Acts once the window has been drawn and its printer has come, as a person does
            // who sees them.
            if (!dialog || !dialog->window() || !dialog->window()->isVisible() || !dialog->windowWasShown()
                || !(m_beforePrinters || dialog->printersSettled())) {
                if (dialog == nullptr && m_ran)
                    m_timer.stop();
                return;
            }
            if (!m_ran) {
                m_ran = true;
                m_action(dialog);
                return;
            }
            if ((m_waited += 20) > msec) {
                timedOut = true;
                dialog->cancelButton();
            }
        });
        m_timer.start();
    }
    bool ran() const { return m_ran; }
    // Acts as soon as the window has been drawn, before the printers have come.
    void actBeforePrinters() { m_beforePrinters = true; }
    bool timedOut = false;

private:
    std::function<void(PrintDialogControllerBase*)> m_action;
    bool m_beforePrinters = false;
    QTimer m_timer;
    bool m_ran = false;
    int m_waited = 0;
};

// Calls `atPaint` when the shared dialog's window is drawn for the first time, as it stands
// then (before that drawing reaches the screen).
class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(std::function<void(PrintDialogControllerBase*)> atPaint)
        : m_atPaint(std::move(atPaint))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint) {
            PrintDialogControllerBase* dialog = PrintDialogControllerBase::sharedInstance();
            if (dialog && watched == dialog->window()) {
                m_seen = true;
                m_atPaint(dialog);
            }
        }
        return false;
    }

private:
    std::function<void(PrintDialogControllerBase*)> m_atPaint;
    bool m_seen = false;
};

// A picture of `size` whose halves along its longer side are `first` (left or top) and
// `second`, saved as `path` (the format from the suffix); with `exifOrientation` the file says
// how it is to be turned.
inline bool writeHalvesImage(const QString& path, QSize size, QColor first, QColor second, int exifOrientation = 0)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    if (size.width() >= size.height()) {
        painter.fillRect(QRect(0, 0, size.width() / 2, size.height()), first);
        painter.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), second);
    } else {
        painter.fillRect(QRect(0, 0, size.width(), size.height() / 2), first);
        painter.fillRect(QRect(0, size.height() / 2, size.width(), size.height() - size.height() / 2), second);
    }
    painter.end();
    QImageWriter writer(path);
    writer.setQuality(95);
    if (exifOrientation == 6)
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
    return writer.write(image);
}

// A PDF whose pages have the given sizes (points), each filled with its colour.
inline bool writePdf(const QString& path, const QList<QSizeF>& pages, const QList<QColor>& colours)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(pages.first(), QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(QPageSize(pages.at(i), QPageSize::Point, QString(), QPageSize::ExactMatch));
            writer.newPage();
        }
        painter.fillRect(QRectF(QPointF(0, 0), pages.at(i)), colours.at(i));
    }
    return painter.end();
}

// Page `page` of a PDF rendered at `dpi` by Poppler's pdftoppm; null on failure.
inline QImage pdfPageImage(const QString& pdf, int page, int dpi = 24)
{
    QTemporaryDir dir;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                               QString::number(page), QStringLiteral("-l"), QString::number(page),
                                               QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("page"))});
    if (!render.waitForFinished(20000))
        return {};
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("page*.png")});
    return files.isEmpty() ? QImage() : QImage(dir.filePath(files.first()));
}

// Whether `actual` is near `expected` (JPEG and scaling blur colours a little).
inline bool near(QColor actual, QColor expected, int tolerance = 40)
{
    return std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// Turns the event loop until `condition` holds (pictures made on workers come in by it); false
// when it still does not after `msec`.
inline bool turnUntil(const std::function<bool()>& condition, int msec = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > msec)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}
