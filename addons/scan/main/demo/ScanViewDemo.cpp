// The scan add-on's screens in a window over a temporary scan folder of generated pages, for
// a look under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/addons/scan/main/demo/lumeno-scanview shots/
// writes thumbnails.png, detail.png, trimming.png, pdf.png, menu.png (the list's context menu)
// and save.png (the save dialog for two pages) into the folder.
#include "addons/scan/main/ScanControlViewController.h"
#include "addons/scan/main/ScanDetailModePDFView.h"
#include "addons/scan/main/ScanDetailModeView.h"
#include "addons/scan/main/ScanViewController.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Draws one page image and saves it in the format that the path's suffix selects, .jpg for the
// callers here. The 850 by 1100 pixels are a Letter page at 100 dots per inch.
void page(const QString& path, const QColor& colour, const QString& text)
{
    QImage image(850, 1100, QImage::Format_RGB32);
    image.fill(QColor(250, 248, 240));
    QPainter painter(&image);
    painter.fillRect(QRect(80, 120, 690, 420), colour);
    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setPixelSize(64);
    painter.setFont(font);
    painter.drawText(QRect(80, 600, 690, 120), Qt::AlignCenter, text);
    font.setPixelSize(22);
    // The painter keeps its own copy of the font, so the smaller size takes effect only once it is
    // set again.
    painter.setFont(font);
    for (int line = 0; line < 8; ++line)
        painter.drawText(QPoint(90, 780 + line * 34), QStringLiteral("Line %1 of the scanned page, some words to read.").arg(line + 1));
    // Painting must end before the image is saved; otherwise the painter would stay active on it
    // until the function returns.
    painter.end();
    image.save(path);
}

void shoot(QWidget* window, const QString& path)
{
    // Lets pending layout and paint events run first, so that the picture shows the state the
    // caller has just set.
    QApplication::processEvents();
    window->grab().save(path);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    QTemporaryDir dir;
    // Set before the first sharedController() call, so that the rotation made below is kept in the
    // temporary folder and not in the user's own settings.
    ScanViewController::setSettingsPathForTesting(dir.filePath(QStringLiteral("Scan.plist")));
    const QString folder = dir.filePath(QStringLiteral("Scans"));
    QDir().mkpath(folder);
    const QColor colours[] = { QColor(60, 120, 200), QColor(200, 80, 60), QColor(70, 160, 90), QColor(220, 180, 40),
                               QColor(140, 90, 170) };
    // The number is padded to four digits: i = 0 gives Scan_0001.jpg with the text "Page 1", i = 4
    // gives Scan_0005.jpg.
    for (int i = 0; i < 5; ++i)
        page(QStringLiteral("%1/Scan_%2.jpg").arg(folder).arg(i + 1, 4, 10, QLatin1Char('0')), colours[i],
             QStringLiteral("Page %1").arg(i + 1));
    {
        // A scanned document of three pages.
        QPdfWriter writer(folder + QStringLiteral("/Scan_0006.pdf"));
        writer.setPageSize(QPageSize(QPageSize::Letter));
        // A Letter page of 8.5 by 11 inches at this resolution measures 850 by 1100 units, the
        // pixel size of the images, so they are drawn unscaled.
        writer.setResolution(100);
        QPainter painter(&writer);
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                writer.newPage();
            // Reuses the images already written: i = 0 to 2 loads Scan_0003.jpg to Scan_0005.jpg.
            // The block's end destroys the painter before the writer, which completes the PDF
            // before the controller searches the folder.
            painter.drawImage(0, 0, QImage(QStringLiteral("%1/Scan_%2.jpg").arg(folder).arg(i + 3, 4, 10, QLatin1Char('0'))));
        }
    }

    QWidget window;
    window.resize(1100, 720);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    ScanViewController* controller = ScanViewController::sharedController();
    controller->setScanTemporaryPath(folder);
    controller->load();
    controller->searchTempFolder();
    layout->addWidget(controller->controlView());
    layout->addWidget(controller, 1);
    window.show();

    // The steps are nested timers, so the event loop runs between them and the views can catch up.
    // The lambdas may capture main's locals by reference because main stays in exec() until the
    // last step quits.
    QTimer::singleShot(800, [&] {
        controller->selectPages({ 1 });
        controller->rotate(90);
        QTimer::singleShot(800, [&] {
            shoot(&window, out + QStringLiteral("/thumbnails.png"));
            controller->changeMode(2);
            shoot(&window, out + QStringLiteral("/detail.png"));
            controller->changeMode(3);
            controller->detailView()->setTrimmingFrame(QRectF(60, 80, 600, 500));
            shoot(&window, out + QStringLiteral("/trimming.png"));
            controller->changeMode(1);
            // The PDF's row is looked up because the list has its own sort order; a fixed row
            // would depend on it.
            for (int row = 0; row < int(controller->pages().size()); ++row) {
                if (controller->pages().at(row)->isPdf())
                    controller->selectPages({ row });
            }
            controller->changeMode(2);
            controller->pdfDetailView()->moveNext();
            QTimer::singleShot(600, [&] {
                shoot(&window, out + QStringLiteral("/pdf.png"));
                controller->changeMode(1);
                controller->selectPages({ 0, 1 });
                controller->contextMenu()->popup(window.mapToGlobal(QPoint(200, 200)));
                QTimer::singleShot(400, [&] {
                    // The menu is a window of its own, which window.grab() would not include, so
                    // the whole screen is taken.
                    QApplication::primaryScreen()->grabWindow(0).save(out + QStringLiteral("/menu.png"));
                    controller->contextMenu()->hide();
                    std::unique_ptr<PDFSaveWindowController> dialog = controller->newSaveWindowController();
                    // Started before showWindow, because the shot and the click on Cancel have to
                    // happen while the dialog is open. The callback refers to the local dialog, so
                    // it relies on showWindow running events until the dialog closes.
                    QTimer::singleShot(600, [&] {
                        QApplication::primaryScreen()->grabWindow(0).save(out + QStringLiteral("/save.png"));
                        dialog->window()->cancelButton()->click();
                    });
                    if (dialog)
                        dialog->showWindow();
                    // Released while the application, the window and the temporary folder still
                    // exist; those go when main returns.
                    ScanViewController::sharedRelease();
                    app.quit();
                });
            });
        });
    });
    return app.exec();
}
