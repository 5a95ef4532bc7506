/*
 * Builds the dialog in the constructor, then fills and runs it in showModalWelcomeWindow() until
 * an answer comes. The add and remove buttons change the list model, which reports back through
 * the delegate so that the remove button follows the list; only okButton() writes the settings.
 * The dialog owns the model, the list and the buttons, so the raw pointers to them are valid only
 * while it lives. A timer restarts the modal run while the window has not reached the screen.
 */
#include "app/welcome/WelcomeWindowController.h"

#include "app/common/DialogLook.h"
#include "app/common/HostBundle.h"
#include "app/controller/DiraVudeController.h"
#include "common/ui/InterfaceFont.h"

#include "common/settings/PreferenceSettings.h"
#include "common/ui/ModalWindowController.h"
#include "platform/core/QuitOnSignals.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

Q_DECLARE_LOGGING_CATEGORY(lcLaunch)

namespace {

constexpr int kRemapAfterMs = 4000;

// Hands a close to the controller, which ends the run with 1. QDialog::reject() would end it with
// 0, the code that stands for OK here.
class WelcomeDialog : public QDialog {
public:
    explicit WelcomeDialog(WelcomeWindowController* owner)
        : m_owner(owner)
    {
    }

    void reject() override
    {
        // Closing the window (its close button, Escape) keeps the folders as they were.
        m_owner->windowWillClose();
    }

private:
    WelcomeWindowController* m_owner;
};

// Whether a window has been on screen once (the window manager mapped it).
class ExposeWatch : public QObject {
public:
    explicit ExposeWatch(QWindow* window)
        : QObject(window)
        , m_window(window)
    {
        // The present state is read first, because a window that is already exposed may send no
        // further expose event.
        m_seen = window && window->isExposed();
        if (window)
            window->installEventFilter(this);
    }
    bool seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Once set, the flag stays set, so covering or minimising the window later does not count
        // as never shown. The filter returns false so that the event still reaches the window.
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed())
            m_seen = true;
        return false;
    }

private:
    QWindow* m_window;
    bool m_seen = false;
};

} // namespace

WelcomeWindowController::WelcomeWindowController(DiraVudeController& host)
    : m_host(host)
{
    auto* window = new WelcomeDialog(this);
    m_window = window;
    window->setObjectName(QStringLiteral("WelcomeWindow"));
    window->setWindowTitle(HostBundle::text("WelcomeWindowTitle"));
    DialogLook::apply(window);
    window->resize(560, 400);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(24, 20, 24, 18);
    layout->setSpacing(10);
    auto* heading = new QLabel(HostBundle::text("WelcomeWindowHeading"), window);
    QFont big = interfaceFont(18);
    big.setBold(true);
    heading->setFont(big);
    layout->addWidget(heading);
    auto* message = new QLabel(HostBundle::text("WelcomeWindowMessage"), window);
    message->setWordWrap(true);
    layout->addWidget(message);

    m_arrayController = new AnalyzeFolderArrayController(window);
    m_listView = new QListView(window);
    m_listView->setObjectName(QStringLiteral("folderList"));
    // The text loses its colons and outer spaces, which would otherwise be part of the name given
    // to a screen reader.
    m_listView->setAccessibleName(HostBundle::text("Preference_ManagedFolders").remove(QLatin1Char(':')).trimmed());
    m_listView->setModel(m_arrayController);
    m_listView->setTextElideMode(Qt::ElideMiddle);
    m_listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listView->setUniformItemSizes(true);
    layout->addWidget(m_listView, 1);

    auto* buttons = new QHBoxLayout;
    m_addButton = new QPushButton(QStringLiteral("+"), window);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setToolTip(HostBundle::text("WelcomeWindowAddToolTip"));
    // Read by what they do, not as "plus" and "minus".
    m_addButton->setAccessibleName(m_addButton->toolTip());
    m_addButton->setFixedWidth(36);
    m_removeButton = new QPushButton(QStringLiteral("\u2212"), window);
    m_removeButton->setObjectName(QStringLiteral("oRemoveButton"));
    m_removeButton->setToolTip(HostBundle::text("WelcomeWindowRemoveToolTip"));
    m_removeButton->setAccessibleName(m_removeButton->toolTip());
    m_removeButton->setFixedWidth(36);
    m_okButton = new QPushButton(HostBundle::text("DiraVude_00185"), window);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_removeButton);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    layout->addLayout(buttons);

    QObject::connect(m_addButton, &QPushButton::clicked, window, [this] { m_arrayController->add(m_window); });
    QObject::connect(m_removeButton, &QPushButton::clicked, window, [this] {
        // The row numbers are collected before anything is removed, since each removal changes the
        // selection; their order does not matter to remove().
        QList<int> rows;
        for (const QModelIndex& index : m_listView->selectionModel()->selectedRows())
            rows.append(index.row());
        m_arrayController->remove(rows);
    });
    QObject::connect(m_okButton, &QPushButton::clicked, window, [this] { okButton(); });
}

WelcomeWindowController::~WelcomeWindowController()
{
    // Takes the model, list, buttons and timer with it as children. The QPointer is null if the
    // dialog has already gone, and the delete then does nothing.
    delete m_window.data();
}

void WelcomeWindowController::initializeAnalyzeFolder(const QStringList& paths)
{
    // Appends to what the list already holds, without looking for duplicates. A path that no
    // longer exists is skipped, and pressing OK then stores the list without it.
    for (const QString& path : paths) {
        if (const auto info = AnalyzeFolderInfo::initWithPath(path))
            m_arrayController->addObject(*info);
    }
}

int WelcomeWindowController::showModalWelcomeWindow()
{
    m_arrayController->setDelegate(this);
    std::unique_ptr<PreferenceSettings> copy;
    // If the preferences or their view settings can't be had, the window still opens, with nothing
    // added to the list.
    if (m_host.getPreferences(&copy) == kStatusOK && copy && copy->viewSettings())
        initializeAnalyzeFolder(copy->viewSettings()->managedFolderArray());
    // Filling the list does not call the delegate, so this sets the remove button's first state:
    // disabled when the list is empty.
    didChangedObjects(m_arrayController->arrangedObjects());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_window->move(ModalWindowController::centeredFrame(screen->availableGeometry(), m_window->size(),
                                                            screen->availableGeometry())
                           .topLeft());
    m_window->setWindowModality(Qt::ApplicationModal);
    // A map request that the window manager never served (one taken while it was still
    // coming up) leaves the first window of a first start unmapped and the screen black: a
    // window that has never been on screen after a while asks to be mapped again. Once it was
    // on screen it is left as the user leaves it (minimised, covered): the question waits.
    m_window->winId();
    // windowHandle() is null until the native window exists, which is why winId() is called first.
    auto* watch = new ExposeWatch(m_window->windowHandle());
    auto* remap = new QTimer(m_window);
    remap->setInterval(kRemapAfterMs);
    QObject::connect(remap, &QTimer::timeout, m_window, [this, watch, remap] {
        // isVisible() is Qt's own state, true after show() even if nothing was mapped, so only the
        // watch can tell that the window was seen. The timer repeats: unseen at 4 s, the window is
        // hidden and run again, and the next check follows about 4 s later.
        if (!m_window->isVisible() || watch->seen()) {
            remap->stop();
            if (m_window->isVisible())
                qCInfo(lcLaunch) << "the welcome window has been on screen: it waits for its answer";
            return;
        }
        qWarning("the welcome window was not shown by the window manager; asking again");
        // Hiding ends the modal run, which then begins again with a new map request.
        m_askingAgain = true;
        m_window->hide();
    });
    remap->start();
    int result = 0;
    // exec() starts with result 0 and hide() leaves it so, which looks just like OK; the flag
    // tells the two apart. It is cleared before each run so that a real answer ends the loop, and
    // a requested quit prevents another run.
    do {
        m_askingAgain = false;
        result = m_window->exec();
    } while (m_askingAgain && !platform::QuitOnSignals::wasAsked());
    return result;
}

void WelcomeWindowController::okButton()
{
    QStringList folders;
    for (const AnalyzeFolderInfo& info : m_arrayController->arrangedObjects())
        folders.append(info.folderPath());
    // Replaces the whole stored list, so removed folders go too, and an empty list is stored as
    // such.
    if (const auto settings = m_host.preferenceSettings(); settings && settings->viewSettings())
        settings->viewSettings()->setManagedFolderArray(folders);
    m_window->done(0);
}

void WelcomeWindowController::windowWillClose()
{
    m_window->done(1);
}

void WelcomeWindowController::didChangedObjects(const QList<AnalyzeFolderInfo>& objects)
{
    m_removeButton->setEnabled(!objects.isEmpty());
}
