/*
 * Keeps what has been learned of each file in one mutex-guarded table, keyed by path and valid
 * only while the file's size and times stay the same. inspect reads a file and fills the table,
 * known looks it up, and factsOf tries the table before reading. inspectInBackground sends the
 * unknown paths through inspect on a pool thread while the caller runs a nested event loop with
 * input held back, so a later factsOf for an unchanged file finds its answer ready. Batch has a
 * separate table of admission answers, unlocked and emptied when the outermost batch ends.
 */
#include "addons/pdfedit/PDFEditFileCheck.h"

#include "addons/pdfedit/PDFEditBundle.h"

#include "common/image/CGImageUtility.h"
#include "common/ui/ModalWindowController.h"
#include "pdfutility/capture/DRFCaptureUtility.h"
#include "pdfutility/reading/VWNWUtility.h"

#include "platform/core/QuitOnSignals.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>
#include <mutex>

namespace {

// The default size of -1 stands for a file that does not exist. inspect keeps nothing under such
// an identity, so a missing file is never known and is looked at afresh on each request.
struct Identity {
    qint64 size = -1;
    QDateTime modified, changed;
    bool operator==(const Identity&) const = default;
};

Identity identityOf(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return {};
    return { file.size(), file.lastModified(), file.metadataChangeTime() };
}

struct Kept {
    Identity identity;
    PDFEditFileCheck::Facts facts;
};

// Guards g_kept, which the pool thread fills through inspect while the main thread looks answers
// up.
std::mutex g_keptLock;
QHash<QString, Kept> g_kept;
// A user adds files by the handful; the bound only keeps a long session's table small.
constexpr qsizetype kKeptLimit = 4096;

void keep(const QString& path, const Identity& identity, const PDFEditFileCheck::Facts& facts)
{
    std::lock_guard guard(g_keptLock);
    // The whole table goes at once, with no order of age to maintain: with 4096 entries held, the
    // next keep leaves just its own. A dropped answer costs one more reading and nothing else.
    if (g_kept.size() >= kKeptLimit)
        g_kept.clear();
    g_kept.insert(path, { identity, facts });
}

std::mutex g_observerLock;
// Lets noteReading return without the lock while no observer is set. The flag is only a hint, so
// the observer itself is tested again under the lock.
std::atomic<bool> g_observed { false };
PDFEditFileCheck::ReadingObserver g_observer;

// Swallows the input meant for the program's windows while the files are read, so that no
// click lands on a screen that is being replaced; the wait window itself takes its own.
class InputHold : public QObject {
public:
    // Takes the address of the caller's pointer because the wait window does not exist yet when
    // the hold begins. The filter sees the window as soon as the caller stores it there, and that
    // pointer must outlive the hold.
    explicit InputHold(QPointer<QWidget>* allowed)
        : m_allowed(allowed)
    {
        qApp->installEventFilter(this);
    }
    ~InputHold() override { qApp->removeEventFilter(this); }

protected:
    // Installed on the application, so it sees events before their receivers do; returning true
    // drops the event. Paint, timer and other types fall to the default and pass, which keeps the
    // windows drawing.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return !isInWaitWindow(watched);
        case QEvent::Close: {
            // A window's close box waits; a quit the system asked for ends the wait itself, and
            // tool tips and pop-ups close as ever.
            auto* widget = qobject_cast<QWidget*>(watched);
            const bool userWindow = widget && widget->isWindow()
                && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog);
            return userWindow && !isInWaitWindow(watched) && !platform::QuitOnSignals::wasAsked();
        }
        default:
            return false;
        }
    }

private:
    bool isInWaitWindow(QObject* watched) const
    {
        QWidget* window = m_allowed->data();
        // Until the wait window is up, input for every widget is held back.
        if (!window)
            return false;
        // Climbs the parents so that the window's children count as part of it: a click on the
        // Cancel button reaches the dialog after one step.
        for (QObject* o = watched; o; o = o->parent())
            if (o == window)
                return true;
        // The wait window's own QWindow.
        if (QObject* handle = window->windowHandle(); handle && watched == handle)
            return true;
        return false;
    }

    QPointer<QWidget>* m_allowed;
};

// The window that says the files are being read, with Cancel (Escape too).
std::unique_ptr<QDialog> makeWaitWindow(QWidget* parent, const std::function<void()>& cancel)
{
    auto dialog = std::make_unique<QDialog>(parent ? parent->window() : nullptr);
    dialog->setObjectName(QStringLiteral("PDFEditFileCheckWindow"));
    dialog->setWindowTitle(PDFEditBundle::localizedString(QStringLiteral("PDFEdit_CheckingTitle")));
    dialog->setWindowModality(Qt::ApplicationModal);
    auto* column = new QVBoxLayout(dialog.get());
    auto* text = new QLabel(PDFEditBundle::localizedString(QStringLiteral("PDFEdit_CheckingFiles")), dialog.get());
    text->setObjectName(QStringLiteral("checkingText"));
    column->addWidget(text);
    auto* bar = new QProgressBar(dialog.get());
    bar->setObjectName(QStringLiteral("checkingIndicator"));
    bar->setAccessibleName(text->text());
    // An empty range makes the bar a busy indicator, since the worker reports no progress.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    column->addWidget(bar);
    auto* button = new QPushButton(PDFEditBundle::localizedString(QStringLiteral("IDS_ZNVEX_MSG_18")), dialog.get());
    button->setObjectName(QStringLiteral("cancelButton"));
    button->setAccessibleName(button->text());
    button->setDefault(true);
    column->addWidget(button, 0, Qt::AlignRight);
    QObject::connect(button, &QPushButton::clicked, dialog.get(), cancel);
    // Escape rejects the dialog, so it takes the same path as the button. Cancel may run more than
    // once without harm: it only sets flags and quits the loop.
    QObject::connect(dialog.get(), &QDialog::rejected, dialog.get(), cancel);
    dialog->setFixedWidth(360);
    return dialog;
}

} // namespace

bool PDFEditFileCheck::isPDFPath(const QString& path)
{
    return QFileInfo(path).suffix().toLower() == QLatin1String("pdf");
}

// Each step depends on the ones before it, and a skipped step leaves its default. A PDF that does
// not open is only asked for its password type, so pageCount stays 0; one that opens with a
// nonzero pdfImage gets a page count but no size check, so its size of 0 does not mean that the
// check was passed.
PDFEditFileCheck::Facts PDFEditFileCheck::inspect(const QString& path, const std::atomic<bool>* stop)
{
    const auto stopped = [stop] { return stop && stop->load(); };
    const Identity identity = identityOf(path);
    noteReading(path);
    Facts facts;
    facts.pdf = isPDFPath(path);
    if (facts.pdf) {
        facts.opens = VWNWUtility::isDRFPDF(path);
        if (!facts.opens && !stopped())
            facts.locked = VWNWUtility::pdfPasswordType(path) > 0;
        if (facts.opens && !stopped())
            facts.pdfImage = DRFCaptureUtility::isValidPdfImage(path);
        if (facts.opens && facts.pdfImage == 0 && !stopped())
            facts.size = DRFCaptureUtility::isValidSizeAtPath(path, true);
        if (facts.opens && !stopped())
            facts.pageCount = VWNWUtility::pdfPageNum(path);
    } else {
        facts.decodes = CGImageUtility::tryDecode(path);
        if (facts.decodes && !stopped())
            facts.size = DRFCaptureUtility::isValidSizeAtPath(path, true);
        facts.pageCount = 1;
    }
    // Kept only when whole, and against the file as it was before the reading began.
    if (!stopped() && identity.size >= 0 && identity == identityOf(path))
        keep(path, identity, facts);
    // Returned even when not kept: a file rewritten during the reading yields these facts once,
    // and the next request reads it again.
    return facts;
}

std::optional<PDFEditFileCheck::Facts> PDFEditFileCheck::known(const QString& path)
{
    // Taken before the lock, so that a slow disk does not make the worker wait in keep.
    Identity now = identityOf(path);
    std::lock_guard guard(g_keptLock);
    const auto it = g_kept.constFind(path);
    if (it == g_kept.cend() || !(it->identity == now))
        return std::nullopt;
    return it->facts;
}

PDFEditFileCheck::Facts PDFEditFileCheck::factsOf(const QString& path)
{
    if (std::optional<Facts> facts = known(path))
        return *facts;
    return inspect(path);
}

void PDFEditFileCheck::forgetAll()
{
    std::lock_guard guard(g_keptLock);
    g_kept.clear();
}

bool PDFEditFileCheck::inspectInBackground(const QStringList& paths, QWidget* window)
{
    // Duplicates and known files drop out: for a, b, a with b known, only a is read, once.
    QStringList unknown;
    for (const QString& path : paths)
        if (!unknown.contains(path) && !known(path))
            unknown.append(path);
    if (unknown.isEmpty())
        return true;

    // Shared with the worker, which may outlive this wait (a cancel does not wait for it).
    struct State {
        std::atomic<bool> stop { false };
        std::atomic<bool> done { false };
        QPointer<QEventLoop> loop; // main thread only
    };
    auto state = std::make_shared<State>();
    QEventLoop loop;
    state->loop = &loop;
    bool cancelled = false;
    // Writes to a local of this call through a reference, so it must run only while the call
    // lasts. The worker therefore shares just the state, never this function.
    const auto cancel = [&cancelled, state] {
        cancelled = true;
        state->stop = true;
        if (state->loop)
            state->loop->quit();
    };

    QThreadPool::globalInstance()->start([state, unknown] {
        for (const QString& path : unknown) {
            if (state->stop)
                break;
            inspect(path, &state->stop);
        }
        // A pool thread may outlive the PDF engine: it keeps no file open.
        VWNWUtility::closeThreadReader();
        // Set before the quit is posted. If the caller still sees it false just before exec, the
        // quit arrives inside the running loop; if it sees it true, it skips the loop.
        state->done = true;
        // Queued to the main thread, the only one that may touch the loop. When the wait is
        // already over the pointer is null and nothing happens.
        QMetaObject::invokeMethod(qApp, [state] {
            if (state->loop)
                state->loop->quit();
        }, Qt::QueuedConnection);
    });

    QPointer<QWidget> shown;
    // Declared after the pointer it watches, so it is destroyed first.
    InputHold hold(&shown);
    QObject context;
    platform::QuitOnSignals::whenAsked(&context, cancel);
    std::unique_ptr<QDialog> dialog;
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, &context, [&] {
        // The timeout may be handled after the end was reached but before the loop has returned;
        // no window should appear then.
        if (state->done || cancelled)
            return;
        QWidget* owner = window && window->isVisible() ? window->window() : ModalWindowController::applicationMainWindow();
        dialog = makeWaitWindow(owner, cancel);
        shown = dialog.get();
        dialog->show();
    });
    later.start(kWindowDelayMs);
    if (!state->done)
        loop.exec();
    later.stop();
    state->loop = nullptr;
    // Ended by the program's quit, or cancelled: the worker stops at its next step.
    if (!state->done)
        state->stop = true;
    if (dialog)
        dialog->hide();
    shown = nullptr;
    // Both are tested because a cancel can come just as the worker finishes: the call then returns
    // false, though the facts stay kept.
    return !cancelled && state->done;
}

namespace {

// Counts nested batches. An inner one takes it from 1 to 2 and back, which keeps the answers; they
// are cleared when it falls to 0.
int g_batchDepth = 0;
QHash<QString, bool> g_batchAnswers;

} // namespace

PDFEditFileCheck::Batch::Batch()
{
    ++g_batchDepth;
}

PDFEditFileCheck::Batch::~Batch()
{
    if (--g_batchDepth == 0)
        g_batchAnswers.clear();
}

// An empty result means not yet decided, which differs from false, a file that was refused.
std::optional<bool> PDFEditFileCheck::Batch::answer(const QString& path)
{
    if (g_batchDepth == 0)
        return std::nullopt;
    const auto it = g_batchAnswers.constFind(path);
    return it == g_batchAnswers.cend() ? std::nullopt : std::optional<bool>(*it);
}

void PDFEditFileCheck::Batch::remember(const QString& path, bool admitted)
{
    if (g_batchDepth > 0)
        g_batchAnswers.insert(path, admitted);
}

void PDFEditFileCheck::setReadingObserver(ReadingObserver observer)
{
    std::lock_guard guard(g_observerLock);
    g_observer = std::move(observer);
    g_observed = bool(g_observer);
}

void PDFEditFileCheck::noteReading(const QString& path)
{
    if (!g_observed.load(std::memory_order_relaxed))
        return;
    // Held during the call, so once setReadingObserver returns the former observer is no longer
    // running. An observer must not call back into either function, as the mutex is not recursive.
    std::lock_guard guard(g_observerLock);
    if (g_observer)
        g_observer(path);
}
