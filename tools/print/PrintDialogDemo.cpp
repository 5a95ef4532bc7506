// A print dialog in a real window, as the host opens it:
//   lumeno-print-dialog [--backend fake|cups] [--mode image|pdf|project] [--shot file.png]
//                       [--thumbnails] [--bordered] [--date] [--zoom z] [--print] [files...]
// The image and PDF modes go through the plug-in's file entry point with the files given; the
// project mode prints a sample project of four pages. --shot saves the window after it showed
// and cancels; --print presses Print instead. Answers 0 when the dialog printed or was shot.
#include "printplugin/base/PrintDialogControllerBase.h"
#include "printplugin/base/PrintOrderManager.h"
#include "printplugin/tests/SamplePrintData.h"
#include "printplugin/tree/PrinterSettingTreeValue.h"

#include "printengine/mac/OMRAEngine.h"

#include "platform/core/CommandLine.h"
#include "platform/core/TemporaryFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QSlider>
#include <QTimer>
#include <QWidget>

#include <cstdio>

// Opens the real print dialog and drives it from a timer, as a user would. main reads the options,
// chooses the engine back end and the settings folder, starts the timer and then calls the print
// entry point for the chosen mode. While the dialog is open, the timer applies the options to its
// values and widgets and finally shoots and cancels it, or presses Print. The timer and main share
// the shot flag, which becomes part of the exit status.
const char* const kUsage =
    "usage: lumeno-print-dialog [--backend fake|cups] [--mode image|pdf|project] [--folder F] [--thumbnails]\n"
    "                           [--print] [--bordered] [--date] [--zoom 1-3] [--shot file.png] [file...]\n"
    "Shows the print dialog for the images or the PDF in a real window.\n";

int main(int argc, char** argv)
{
    // Runs before QApplication is built, so an option answered here needs no display; the value it
    // holds is the exit status.
    if (const auto answered = platform::CommandLine::answerStandardOptions("lumeno-print-dialog", argc, argv, kUsage))
        return *answered;
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("backend"), QStringLiteral("Engine back end."), QStringLiteral("name"), QStringLiteral("fake")});
    parser.addOption({QStringLiteral("mode"), QStringLiteral("image, pdf or project."), QStringLiteral("mode"), QStringLiteral("image")});
    parser.addOption({QStringLiteral("shot"), QStringLiteral("Screenshot file."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("thumbnails"), QStringLiteral("Show the thumbnail grid.")});
    parser.addOption({QStringLiteral("print"), QStringLiteral("Press Print.")});
    parser.addOption({QStringLiteral("bordered"), QStringLiteral("Print with a border.")});
    parser.addOption({QStringLiteral("date"), QStringLiteral("Stamp the shooting date.")});
    parser.addOption({QStringLiteral("zoom"), QStringLiteral("Zoom the slot's picture (1 to 3)."), QStringLiteral("zoom")});
    parser.addOption({QStringLiteral("folder"), QStringLiteral("Print-settings folder."), QStringLiteral("folder")});
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Images or a PDF."));
    // parse only reports errors, unlike process, which would print and exit by itself, so a bad
    // option can be refused together with the usage text.
    if (!parser.parse(QApplication::arguments()))
        return platform::CommandLine::refuse("lumeno-print-dialog", qPrintable(parser.errorText()), kUsage);

    // Chosen before any dialog opens, so the dialog meets the requested engine.
    OMRAEngine::shared().setBackendName(parser.value(QStringLiteral("backend")));
    const QString folder = parser.isSet(QStringLiteral("folder"))
        ? parser.value(QStringLiteral("folder"))
        : platform::TemporaryFolder::createFolder(QStringLiteral("print-dialog"));
    // Harmless for a folder that already exists, and creates one named by --folder when it does
    // not.
    QDir().mkpath(folder);

    bool shot = false;
    QTimer poll;
    poll.setInterval(200);
    // Counts polls that found the dialog visible; the early return below leaves it alone, so slow
    // start-up does not use up steps.
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        PrintDialogControllerBase* dialog = PrintDialogControllerBase::sharedInstance();
        if (!dialog || !dialog->window() || !dialog->window()->isVisible())
            return;
        // First visible poll: the options are applied once, so later polls do not overwrite what
        // the user changes.
        if (ticks == 0) {
            PrinterSettingTreeValue* values = dialog->sharedTreeValue();
            // The option is the reverse of the stored value: asking for a border turns
            // edge-to-edge printing off.
            if (parser.isSet(QStringLiteral("bordered")))
                values->setEnableEdgeToEdgeValue(false);
            if (parser.isSet(QStringLiteral("date")))
                values->setEnableDatePrintValue(true);
            // The slider works in hundredths, so --zoom 1.5 sets it to 150. A dialog without this
            // slider ignores the option.
            if (parser.isSet(QStringLiteral("zoom")))
                if (auto* slider = dialog->window()->findChild<QSlider*>(QStringLiteral("scaleSlider")))
                    slider->setValue(int(parser.value(QStringLiteral("zoom")).toDouble() * 100));
        }
        // The increment stands first in the condition so that it happens on each visible poll,
        // with or without --thumbnails; swapping the operands would stop the count. The box is
        // clicked on the second visible poll, and only when unchecked, since a click would
        // otherwise clear it.
        if (++ticks == 2 && parser.isSet(QStringLiteral("thumbnails"))) {
            if (auto* box = dialog->window()->findChild<QCheckBox*>(QStringLiteral("oSetCopiesPerImage")); box && !box->isChecked())
                box->click();
        }
        // The fifth visible poll comes about 800 ms after the first, which gives the dialog time
        // to redraw with the new values.
        if (ticks < 5)
            return;
        // Stopped before a button is pressed, so a later tick cannot press it again.
        poll.stop();
        // --shot wins when both options are given. With neither, the dialog stays open for the
        // user.
        if (parser.isSet(QStringLiteral("shot"))) {
            shot = dialog->window()->grab().save(parser.value(QStringLiteral("shot")));
            dialog->cancelButton();
        } else if (parser.isSet(QStringLiteral("print"))) {
            dialog->printButton();
        }
    });
    // main never calls app.exec(), so the timer can fire only in an event loop that runs while the
    // dialog is open. It therefore has to start before the calls below.
    poll.start();

    bool printed = false;
    const QString mode = parser.value(QStringLiteral("mode"));
    if (mode == QLatin1String("project")) {
        SamplePrintData data(4, QStringLiteral("A4"));
        printed = PrintOrderManager::workshopPrintDialogWithData(nullptr, folder, &data);
    } else {
        // Any mode other than "project" comes here, image and PDF alike. The paths are made
        // absolute, so they no longer depend on the current folder.
        QStringList files;
        for (const QString& file : parser.positionalArguments())
            files << QFileInfo(file).absoluteFilePath();
        printed = PrintOrderManager::filePrintDialogWithPaths(nullptr, folder, files, 0);
    }
    std::printf("%s\n", printed ? "printed" : "not printed");
    // A shot cancels the dialog, so it counts as success by itself.
    return printed || shot ? 0 : 1;
}
