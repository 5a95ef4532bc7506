#include "printplugin/base/PrintDialogControllerBase.h"

#include "printplugin/base/PrintDialog.h"
#include "printplugin/base/PrintHelperBundle.h"
#include "printplugin/page/PageContentBase.h"
#include "printplugin/page/PrintPageBase.h"
#include "printplugin/tree/PrinterSettingTreeController.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "common/contract/PlaceHolderView.h"

#include "printengine/helper/OMRAManagerHelper.h"
#include "printengine/helper/OMRAPrinterHelper.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <mutex>
#include <utility>

namespace {

PrintDialogControllerBase* g_instance = nullptr;
std::mutex g_instanceLock;

constexpr int kBarHeight = 44;
constexpr int kTreeWidth = 284;

const char* const kButtonStyle =
    "QPushButton { color: #e8e8e8; background: #3a3a3a; border: 1px solid #6a6a6a; border-radius: 4px;"
    " padding: 3px 14px; }"
    "QPushButton:default { border-color: #d0b000; }"
    "QPushButton:disabled { color: #777777; }"
    "QPushButton:pressed { background: #555555; }";

// Gives the engine manager's use back on every way out of a run.
struct ManagerUse {
    OMRAManagerHelper* manager = OMRAManagerHelper::instance();
    ~ManagerUse() { OMRAManagerHelper::terminate(); }
};

} // namespace

PrintDialogControllerBase::PrintDialogControllerBase()
    : m_treeController(std::make_unique<PrinterSettingTreeController>())
{
}

PrintDialogControllerBase::~PrintDialogControllerBase()
{
    // The tree takes its view out of the holder while the window still exists.
    m_treeController.reset();
    PrintDialogUtility::freePowTable();
    if (IPrintDialog::shared() == this)
        IPrintDialog::setShared(nullptr);
}

PrintDialogControllerBase* PrintDialogControllerBase::initializeController(const Factory& make)
{
    std::lock_guard<std::mutex> lock(g_instanceLock);
    if (!g_instance && make) {
        g_instance = make().release();
        if (g_instance)
            IPrintDialog::setShared(g_instance);
    }
    return g_instance;
}

PrintDialogControllerBase* PrintDialogControllerBase::sharedInstance()
{
    return g_instance;
}

void PrintDialogControllerBase::terminate()
{
    PrintDialogControllerBase* instance = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_instanceLock);
        instance = g_instance;
        g_instance = nullptr;
    }
    delete instance;
}

namespace {

// Tells once when the window it watches has been drawn for the first time.
class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWidget* window, std::function<void()> drawn)
        : QObject(window)
        , m_drawn(std::move(drawn))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Paint && m_drawn) {
            // The next turn of the loop, after this paint has reached the screen.
            QTimer::singleShot(0, this, std::exchange(m_drawn, {}));
        }
        return false;
    }

private:
    std::function<void()> m_drawn;
};

} // namespace

bool PrintDialogControllerBase::showDialogWithDialogInfo(const Factory& make, const std::any& info,
                                                         QWidget* ownerWindow, const QString& directory)
{
    ManagerUse engine;
    PrintDialogControllerBase* controller = initializeController(make);
    if (!controller || !controller->loadWindow()) {
        PrintDialogUtility::showMessage(PrintDialogUtility::kPrintFailed);
        terminate();
        return false;
    }
    int status = controller->setDialogInfo(info);
    if (status != 1) {
        PrintDialogUtility::showMessage(status);
        terminate();
        return false;
    }
    controller->setUserSettingDirectory(directory);
    status = controller->m_treeController->initializeByMode(controller->printMode(), directory);
    if (status != 1) {
        PrintDialogUtility::showMessage(status);
        terminate();
        return false;
    }
    controller->initializeInEachMode();
    if (PrinterSettingTreeAvailability* availability = controller->m_treeController->treeAvailability()) {
        QObject::connect(availability, &PrinterSettingTreeAvailability::availabilityChanged, controller->m_printPushButton,
                         [controller] { controller->updatePrintButton(); });
    }
    controller->updatePrintButton();
    controller->setTotalNumCopiesText(0);
    if (controller->window()) {
        controller->m_waitForDrawing = true;
        new FirstPaintWatcher(controller->window(), [controller] { controller->runAfterShown(); });
    }
    controller->initializePreviewArea();
    controller->setParentWindow(ownerWindow);
    // A dialog of its owner window (the window system keeps it over it and places it there).
    if (ownerWindow && controller->window())
        controller->window()->setParent(ownerWindow->window(), controller->window()->windowFlags());
    controller->setCentering(true);
    controller->showWindow();
    const int code = controller->resultCode();
    controller->finalizeInEachMode();
    terminate();
    return code == kResultPrinted;
}

bool PrintDialogControllerBase::loadWindow()
{
    auto dialog = std::make_unique<PrintDialog>();
    // Titleless on screen, but named for the window list.
    dialog->setWindowTitle(PrintHelperBundle::localizedString(QStringLiteral("PrintOrderPrintButton")));
    // The labels' light grey comes from the palette and the buttons' look from their own style
    // sheet: a sheet on the window would have every widget of the settings tree and the preview
    // resolved against it again each time one of them moves into the window, which held the
    // dialog's opening.
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::WindowText, QColor(0xd8, 0xd8, 0xd8));
    dialog->setPalette(palette);
    auto* column = new QVBoxLayout(dialog.get());
    column->setContentsMargins(14, 14, 14, 8);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    QWidget* area = makeModeArea(dialog.get());
    if (!area)
        return false;
    row->addWidget(area, 1);
    m_printerSettingView = new PlaceHolderView(dialog.get());
    m_printerSettingView->setObjectName(QStringLiteral("printerSettingView"));
    m_printerSettingView->setFixedWidth(kTreeWidth);
    m_printerSettingView->setMinimumHeight(460);
    row->addWidget(m_printerSettingView);
    column->addLayout(row, 1);

    // The bar: total sheets on the left, the buttons on the right. Placed by hand so that the
    // total can grow to the left.
    auto* bar = new QWidget(dialog.get());
    bar->setFixedHeight(kBarHeight);
    m_totalTitle = new QLabel(PrintHelperBundle::localizedString(QStringLiteral("PrintOrderTotalCountTitle")), bar);
    m_totalTitle->setObjectName(QStringLiteral("totalNumCopiesTitle"));
    m_totalTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_totalTitle->setGeometry(40, 10, 110, 22);
    m_totalValue = new QLabel(bar);
    m_totalValue->setObjectName(QStringLiteral("totalNumCopiesValue"));
    m_totalValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_totalValue->setGeometry(160, 10, 80, 22);
    m_totalTitleRect = m_totalTitle->geometry();
    m_totalValueRect = m_totalValue->geometry();
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    m_cancelPushButton = new QPushButton(PrintHelperBundle::localizedString(QStringLiteral("PrintOrderCancelButton")), bar);
    m_cancelPushButton->setObjectName(QStringLiteral("cancelButton"));
    m_printPushButton = new QPushButton(PrintHelperBundle::localizedString(QStringLiteral("PrintOrderPrintButton")), bar);
    m_printPushButton->setObjectName(QStringLiteral("printButton"));
    m_printPushButton->setDefault(true);
    for (QPushButton* button : {m_cancelPushButton, m_printPushButton})
        button->setStyleSheet(QLatin1String(kButtonStyle));
    buttons->addWidget(m_cancelPushButton);
    buttons->addWidget(m_printPushButton);
    column->addWidget(bar);
    QObject::connect(m_printPushButton, &QPushButton::clicked, [this] { printButton(); });
    QObject::connect(m_cancelPushButton, &QPushButton::clicked, [this] { cancelButton(); });

    m_totalFormat = PrintHelperBundle::localizedString(QStringLiteral("PrintOrderTotalCountValue"), QStringLiteral("%1"));
    setWindow(std::move(dialog));
    return true;
}

void PrintDialogControllerBase::modalLoopDidStart()
{
    m_treeController->showPendingMessage();
}

void PrintDialogControllerBase::afterWindowShown(std::function<void()> work)
{
    if (m_windowDrawn || !m_waitForDrawing) {
        work();
        return;
    }
    m_afterShown.push_back(std::move(work));
}

void PrintDialogControllerBase::runAfterShown()
{
    m_windowDrawn = true;
    for (auto& work : std::exchange(m_afterShown, {}))
        work();
    runAfterPrinters();
}

void PrintDialogControllerBase::afterPrintersSettled(std::function<void()> work)
{
    m_afterPrinters.push_back(std::move(work));
    runAfterPrinters();
}

void PrintDialogControllerBase::runAfterPrinters()
{
    if (!m_printersSettled || (m_waitForDrawing && !m_windowDrawn))
        return;
    for (auto& work : std::exchange(m_afterPrinters, {}))
        work();
}

void PrintDialogControllerBase::printerSearchDidEnd()
{
    m_printersSettled = true;
    updatePrintButton();
    printerSettingsDidArrive();
    // In a turn of its own: the settings tree has just been filled in this one.
    if (QWidget* shown = window())
        QTimer::singleShot(0, shown, [this] { runAfterPrinters(); });
    else
        runAfterPrinters();
}

PrintDialog* PrintDialogControllerBase::printDialog() const
{
    return static_cast<PrintDialog*>(window());
}

QWidget* PrintDialogControllerBase::dialogWindow() const
{
    return window();
}

int PrintDialogControllerBase::setDialogInfo(const std::any&)
{
    return 1;
}

void PrintDialogControllerBase::getPageRange(int* location, int* length)
{
    *location = 1;
    *length = 1;
}

int PrintDialogControllerBase::prePrintAction()
{
    // A value being typed counts.
    if (QWidget* focus = window() ? window()->focusWidget() : nullptr)
        focus->clearFocus();
    const QString printer = m_treeController->treeValue()->printerNameValue();
    ManagerUse engine;
    int listed = OMRAResult::kSuccess;
    const QStringList printers = engine.manager ? engine.manager->enumPrinters(true, &listed) : QStringList();
    // A print system that did not answer (or whose wait was stopped) has not said that the
    // printer is gone.
    if (listed == OMRAResult::kNotAnswering)
        return PrintDialogUtility::kPrintSystemNotAnswering;
    if (listed == OMRAResult::kCancelled)
        return listed;
    if (!printers.contains(printer))
        return PrintDialogUtility::kPrinterDeleted;
    // A press that reaches here while printing is not allowed (by a key, say) is refused with
    // the reason: the printer, or the paper it does not have.
    if (!m_treeController->treeAvailability()->isAvailablePrint()) {
        const std::shared_ptr<OMRAPrinterHelper> helper = m_treeController->getCurrentPrinterHelper();
        const int ready = helper ? helper->prepare() : OMRAResult::kNoPrinter;
        return ready != OMRAResult::kSuccess ? ready : PrintDialogUtility::kPaperSizeNotSupported;
    }
    return 1;
}

void PrintDialogControllerBase::updatePrintButton()
{
    // The found printer's settings make printing available before the search has ended, and
    // a press before then is dropped: Print comes on with the search's end.
    if (m_printPushButton)
        m_printPushButton->setEnabled(hasSomethingToPrint() && !m_treeController->isLookingForPrinters()
                                      && m_treeController->treeAvailability()->isAvailablePrint());
}

int PrintDialogControllerBase::printAction(int status)
{
    if (status != 1)
        return status;
    PrintDialogUtility::showMessage(PrintDialogUtility::kPrintGuide);
    std::unique_ptr<PrintPageBase> page = makePrintPage();
    // A mode that has no page to print has not printed.
    if (!page)
        return PrintDialogUtility::kPrintFailed;
    const std::shared_ptr<OMRAPrinterHelper> helper = m_treeController->getCurrentPrinterHelper();
    if (!helper)
        return PrintDialogUtility::kPrintFailed;
    try {
        status = helper->startPrint(page.get());
    } catch (const std::exception&) {
        status = PrintDialogUtility::kPrintFailed;
    }
    if (status != 1 && !m_printExceptionName.isEmpty()) {
        status = m_printExceptionName == QLatin1String(PageContentBase::kMemoryExceptionName)
            ? PrintDialogUtility::kOutOfMemory
            : PrintDialogUtility::kPrintFailed;
        m_printExceptionName.clear();
    }
    page.reset();
    if (status == 1)
        m_treeController->treeValue()->saveUserSettings();
    return status;
}

void PrintDialogControllerBase::postPrintAction(int status)
{
    if (status == 1) {
        stopModalWithCode(kResultPrinted);
    } else if (status == PrintDialogUtility::kTargetFileBroken) {
        stopModalWithCode(kResultError);
    } else if (PrintDialogUtility::showMessage(status)) {
        stopModalWithCode(kResultError);
    }
    deleteTemporaryPageImage();
}

void PrintDialogControllerBase::deleteTemporaryPageImage() const
{
    if (m_userSettingDirectory.isEmpty())
        return;
    const QString path = m_userSettingDirectory + QLatin1Char('/') + QLatin1String(kTemporaryPageImageName);
    if (QFile::exists(path))
        QFile::remove(path);
}

void PrintDialogControllerBase::printButton()
{
    // Nothing to print on yet (a key that reached the button while the printers are looked for).
    if (m_treeController->isLookingForPrinters())
        return;
    int status = prePrintAction();
    status = printAction(status);
    postPrintAction(status);
}

void PrintDialogControllerBase::cancelButton()
{
    stopModalWithCode(kResultCancelled);
}

int PrintDialogControllerBase::totalNumCopiesShift(unsigned total)
{
    int digits = 0;
    for (unsigned rest = total; rest > 0; rest /= 10)
        ++digits;
    return 9 * digits;
}

void PrintDialogControllerBase::setTotalNumCopiesText(unsigned total)
{
    if (m_totalValue)
        m_totalValue->setText(m_totalFormat.arg(total));
}

void PrintDialogControllerBase::moveTotalNumCopies(unsigned total)
{
    setTotalNumCopiesText(total);
    if (!m_totalTitle || !m_totalValue)
        return;
    const int shift = totalNumCopiesShift(total);
    m_totalTitle->setGeometry(m_totalTitleRect.translated(-shift, 0));
    m_totalValue->setGeometry(m_totalValueRect.adjusted(-shift, 0, 0, 0));
}
