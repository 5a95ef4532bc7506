/*
 * Builds the widgets and menus of the main window in one pass, load(), and hands them out as plain
 * pointers in a MainWindowNib. Qt's parent links tie them to the window, apart from the splash
 * window, which has no parent; the nib itself deletes none of them. The control bar keeps a
 * pointer back to the nib and reports its resizes through controlBarResized, which whoever uses
 * the nib sets after load().
 */
#include "app/window/MainWindowNib.h"

#include "app/common/DialogLook.h"
#include "app/navigationwindow/SelectMenuButtonCell.h"
#include "app/window/ApplicationView.h"
#include "app/window/MainWindow.h"
#include "app/window/SplashWindow.h"

#include "common/contract/PlaceHolderView.h"
#include "controls/hud/GXHUDButton.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// The bar at the bottom of the window; its areas are placed by the host controller.
class ControlBar : public QWidget {
public:
    explicit ControlBar(MainWindowNib* nib, QWidget* parent)
        : QWidget(parent)
        , m_nib(nib)
    {
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The callback is empty until someone sets it, and the bar can be resized before that;
        // calling an empty std::function throws.
        if (m_nib->controlBarResized)
            m_nib->controlBarResized();
    }

private:
    // Not owned: the nib has to be there whenever the bar is resized.
    MainWindowNib* m_nib;
};

} // namespace

MainWindowNib::~MainWindowNib()
{
    controlBarResized = nullptr;
}

std::unique_ptr<MainWindowNib> MainWindowNib::load()
{
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<MainWindowNib> nib(new MainWindowNib);
    nib->window = new MainWindow;
    nib->content = new ApplicationView(nib->window);
    nib->window->setCentralWidget(nib->content);

    auto* layout = new QVBoxLayout(nib->content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    nib->mainView = new PlaceHolderView(nib->content);
    nib->mainView->setObjectName(QStringLiteral("oMainView"));
    // The stretch of 1 gives the main view all the height that the fixed control bar leaves.
    layout->addWidget(nib->mainView, 1);

    // The raw pointer stays good after load() returns: moving the unique_ptr leaves the nib at its
    // address.
    nib->controlBar = new ControlBar(nib.get(), nib->content);
    nib->controlBar->setObjectName(QStringLiteral("controlBar"));
    nib->controlBar->setFixedHeight(kControlBarHeight);
    layout->addWidget(nib->controlBar);

    nib->infoControlArea = new QWidget(nib->controlBar);
    nib->infoControlArea->setObjectName(QStringLiteral("infoControlArea"));
    // The areas start at fixed places: information from 0 to 220, the navigation button from 220
    // to 316, the control view from 326. Buttons are centred in the bar's height, here (32 - 22) /
    // 2 = 5 from the top. No layout moves them later, so a new bar width changes nothing until
    // controlBarResized is acted on.
    nib->infoControlArea->setGeometry(0, 0, 220, kControlBarHeight);
    nib->infoButton = new GXHUDButton(nib->infoControlArea);
    nib->infoButton->setObjectName(QStringLiteral("oInfoButton"));
    DialogLook::makeImageToggle(nib->infoButton);
    nib->infoButton->setBordered(false);
    nib->infoButton->setGeometry(8, (kControlBarHeight - 22) / 2, 28, 22);

    nib->selectMenuButton = new GXHUDButton(std::make_unique<SelectMenuButtonCell>(), nib->controlBar);
    nib->selectMenuButton->setObjectName(QStringLiteral("oSelectMenuButton"));
    nib->selectMenuButton->setGeometry(220, (kControlBarHeight - 20) / 2, 96, 20);

    nib->placeControlView = new PlaceHolderView(nib->controlBar);
    nib->placeControlView->setObjectName(QStringLiteral("oPlaceControlView"));
    nib->placeControlView->setGeometry(326, 0, 600, kControlBarHeight);

    QMenuBar* bar = nib->window->menuBar();
    bar->setObjectName(QStringLiteral("oMainMenu"));
    bar->setAccessibleName(QStringLiteral("Main Menu"));
    DialogLook::apply(bar);
    nib->applicationMenu = bar->addMenu(QString());
    nib->aboutItem = nib->applicationMenu->addAction(QString());
    // Roles tell macOS which items to move to its application menu; without one Qt would guess
    // from the item's text, which changes with the language.
    nib->aboutItem->setMenuRole(QAction::AboutRole);
    nib->applicationMenu->addSeparator();
    nib->openFolderItem = nib->applicationMenu->addAction(QString());
    nib->openFolderItem->setShortcut(QKeySequence::Open);
    nib->fullScreenItem = nib->applicationMenu->addAction(QString());
    nib->fullScreenItem->setCheckable(true);
    // F11 on every desktop, beside the desktop's own binding where it has another.
    QList<QKeySequence> fullScreenKeys = QKeySequence::keyBindings(QKeySequence::FullScreen);
    // The first key of the list is the one the menu shows. A desktop that binds just Ctrl+Meta+F
    // gets F11 and then that; where F11 is bound already the list stays as it is, without a
    // duplicate.
    if (!fullScreenKeys.contains(QKeySequence(Qt::Key_F11)))
        fullScreenKeys.prepend(QKeySequence(Qt::Key_F11));
    nib->fullScreenItem->setShortcuts(fullScreenKeys);
    nib->applicationMenu->addSeparator();
    nib->preferencesItem = nib->applicationMenu->addAction(QString());
    nib->preferencesItem->setMenuRole(QAction::PreferencesRole);
    nib->preferencesItem->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
    nib->applicationMenu->addSeparator();
    nib->quitItem = nib->applicationMenu->addAction(QString());
    nib->quitItem->setMenuRole(QAction::QuitRole);
    nib->quitItem->setShortcut(QKeySequence::Quit);
    nib->helpMenu = bar->addMenu(QString());
    nib->manualItem = nib->helpMenu->addAction(QString());
    nib->manualItem->setShortcut(QKeySequence::HelpContents);

    // Parented to the window, so it is deleted with it even while it hangs in no menu bar.
    nib->navigationMenu = new QMenu(nib->window);
    nib->showNavigationItem = nib->navigationMenu->addAction(QString());
    nib->showNavigationAtLaunchItem = nib->navigationMenu->addAction(QString());
    nib->showNavigationAtLaunchItem->setCheckable(true);

    // Without a parent it does not go with the main window and needs deleting on its own; the
    // QPointer turns null when that happens.
    nib->splashWindow = new SplashWindow;
    return nib;
}
