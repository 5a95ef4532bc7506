/*
 * Takes the launch options, builds the edit view and supplies the calendar's own data manager and
 * icon. setExecParameters resets the data root, then goes by the function string: the scan keyword
 * hands the options to the base, the show case keyword stores the project path read from a list
 * file, and other functions are refused. createView lets the base build the view, then adds the
 * settings entry to its menu. Both record usage through count().
 */
#include "addons/calendarprint/main/CalendarPrintEditView.h"

#include "addons/calendarprint/main/CalendarPrintDataManager.h"
#include "addons/calendarprint/main/CalendarPrintTexts.h"

#include "common/counters/SurveyWrapper.h"
#include "common/launch/AnalyzeOption.h"
#include "controls/appearance/GXPartsImage.h"
#include "editor/main/PrintMainBase.h"
#include "editor/main/ShowCaseCheck.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/view/EditViewStatus.h"
#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>


LUMENO_REGISTER_CLASS(CalendarPrintEditView, EditViewBase)

namespace {

constexpr const char* kCounterFile = "CalendarPrint.srv";

// Runs a whole initialize, load, increment, write and terminate cycle for one event. If the
// wrapper can't initialize, the event is dropped and the caller isn't told.
void count(const char* counter)
{
    SurveyWrapper survey;
    if (!survey.initialize())
        return;
    survey.initializeCounterInfo(kCounterFile, nullptr, 0);
    survey.incrementCounterInfo(counter);
    survey.writeCounterInfo(kCounterFile);
    survey.terminate();
}

} // namespace

StatusCode CalendarPrintEditView::createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView,
                                             QMenu** menu)
{
    const StatusCode status = EditViewBase::createView(ownerWindow, addOnView, controlView, menu);
    if (status != kStatusOK)
        return status;
    count("LaunchWS05");
    auto* screen = dynamic_cast<EditViewBaseController*>(editViewBaseController());
    // The menu entry is optional: without a menu, or with a controller of another type, the view
    // is still delivered with kStatusOK.
    if (menu && *menu && screen) {
        QAction* settings = (*menu)->addAction(CalendarPrintTexts::text(QStringLiteral("CalendarSettingsMenu")));
        // With screen as the context object, Qt drops the connection when the controller is
        // destroyed, so the captured pointer can't dangle. The data manager is fetched at each
        // click, which gives the one current at that moment.
        QObject::connect(settings, &QAction::triggered, screen, [screen] {
            if (EditDataManagerBase* data = screen->dataManager())
                data->showDetailSettingsDialog();
        });
    }
    return status;
}

QString CalendarPrintEditView::showCaseRoot() const
{
    const auto files = projectFileManager();
    return files ? files->pathAddOnXPrintWork() : QString();
}

StatusCode CalendarPrintEditView::setExecParameters(const QString& launchOptions)
{
    if (initializeCounter() <= 0)
        return kStatusNotInitialized;
    if (launchOptions.isEmpty())
        return kStatusInvalidArgument;
    const QStringList items = AnalyzeOption::divideExecOption(launchOptions);
    const QString function = AnalyzeOption::optionParameter(items, QStringLiteral("f"));
    const auto files = projectFileManager();
    if (!files)
        return kStatusInvalidArgument;
    // Happens before the function is examined, so options refused further down have reset the data
    // root too.
    files->resetDataRoot();
    // The scanning program's return: the project it names and the photos of its list file,
    // both checked by the base before anything is read or deleted.
    if (function.startsWith(kScanKeyword))
        return setScannedParameters(launchOptions, kScanKeyword);
    if (AnalyzeOption::execOptionInFuntionString(function) == kShowCaseKeyword)
        count("FromWS01RW05");
    if (function != kShowCaseKeyword)
        return kStatusInvalidArgument;
    QFile list(AnalyzeOption::optionParameter(items, QStringLiteral("d")));
    // A missing d option, a folder and an unreadable file all end in the same status.
    if (list.fileName().isEmpty() || !QFileInfo(list.fileName()).isFile() || !list.open(QIODevice::ReadOnly))
        return kStatusInvalidArgument;
    // The 64 KiB limit bounds the read when the file has no line break. trimmed() also removes the
    // carriage return of a Windows line end: "work1\r\n" becomes "work1".
    const QString firstLine = QString::fromUtf8(list.readLine(64 * 1024)).section(u'\n', 0, 0).trimmed();
    PrintMainBase* main = printMain();
    if (!ShowCaseCheck::isOpenable(main ? main->diraVudeMessage() : nullptr, firstLine, showCaseRoot(), kShowCaseKeyword))
        return kStatusInvalidArgument;
    // Reached only once isOpenable has accepted the path against showCaseRoot().
    setShowCaseProjectPath(firstLine);
    return kStatusOK;
}

std::unique_ptr<EditDataManagerBase> CalendarPrintEditView::newAddOnDataManager()
{
    return std::make_unique<CalendarPrintDataManager>();
}

std::shared_ptr<GXPartsImage> CalendarPrintEditView::partsImageOfWorkshopIcon()
{
    return GXPartsImage::partsImageWithBaseFileName(QStringLiteral("GlobalMenu_Icon_CalendarPrint"), QStringLiteral("png"),
                                                    platform::Bundle::bundleForClass(QStringLiteral("CalendarPrintEditView")));
}
