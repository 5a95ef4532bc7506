// Opens the PDF save dialog over one sample page and, when a file name is given, writes a
// screenshot of the screen (xwd and convert) a moment later and quits.
#include "controls/text/GXSaveFileNameTextField.h"
#include "pdfutility/dialogs/PDFSaveWindowController.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    GXSaveFileNameTextField keepLoaded; // the control library is loaded before the dialog
    QTemporaryDir dir;
    QImage page(850, 1100, QImage::Format_RGB32);
    page.fill(Qt::white);
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    const QString source = dir.filePath(QStringLiteral("Scan 2031-07-04.png"));
    page.save(source);
    PDFSaveSettings settings;
    settings.setFileKind(5);
    settings.setSearchablePDF(true);
    PDFSaveWindowController controller({PDFSaveInfo(source)}, &settings, dir.path());
    controller.setCentering(true);
    if (argc > 1) {
        const QString shot = QString::fromLocal8Bit(argv[1]);
        QTimer::singleShot(1500, [&controller, shot] {
            QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"),
                                                     QStringLiteral("xwd -root -silent | convert xwd:- '%1'").arg(shot)});
            controller.doCancel();
        });
    }
    controller.showWindow();
    return 0;
}
