// Opens a thumbnail grid on a folder: every file the grid admits, thumbnails loading in
// the background, visible rows first. Files dropped on the window are added; Delete
// removes the selection; the status line tells what is selected; the right button opens a
// context menu (--menu opens it on the first item once the window is up).
//
//   lumeno-thumbgrid [--select N] [--operations N] [--menu] [--shot file.png --after ms] <folder>
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXThumbnailCollectionViewItem.h"
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"
#include "controls/stack/GXSelectionViewLayer.h"
#include "platform/core/CommandLine.h"
#include "platform/core/TemporaryFolder.h"

#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

// Owner is the grid's delegate: it turns the grid's callbacks into label text, drag answers, a
// popup menu and new items, and keeps no list of items itself. main parses the arguments, builds
// the window, label, Owner and grid, fills the grid with one object per file name, then runs the
// event loop. Optional timers act on the grid and window while that loop runs. Lifetimes are
// ordered by hand: the thumbnail cache manager is initialized before the grid exists and
// uninitialized after the grid is deleted.
class Owner : public IGXCollectionViewDelegate {
public:
    explicit Owner(QLabel* status)
        : m_status(status)
    {
    }

    void collectionViewDidSelectionChange(GXCollectionView* view, const GXIndexSet& indexes) override
    {
        m_status->setText(QStringLiteral("%1 of %2 selected").arg(indexes.size()).arg(view->count()));
    }
    // Writes to the same label as the selection callback, so whichever of the two ran last decides
    // what the status line shows.
    void collectionViewDidItemCountChange(GXCollectionView* view) override
    {
        m_status->setText(QStringLiteral("%1 items").arg(view->count()));
    }
    // Collects file paths for the dragged objects. An object of another type fails the cast and is
    // skipped, so the list can be shorter than the input, or empty, yet the optional still holds a
    // value.
    std::optional<QStringList> collectionViewDropFilenames(GXCollectionView*, const GXObjectList& objects) override
    {
        QStringList paths;
        for (const auto& object : objects) {
            if (auto* thumbnail = dynamic_cast<GXThumbnailCollectionViewItemObject*>(object.get()))
                paths.append(thumbnail->filePath());
        }
        return paths;
    }
    Qt::DropAction collectionViewDraggingEnteredFromFinder(GXCollectionView*, const GXDraggingInfo&) override
    {
        return Qt::CopyAction;
    }
    Qt::DropAction collectionViewDraggingUpdatedFromFinder(GXCollectionView*, const GXDraggingInfo&) override
    {
        return Qt::CopyAction;
    }
    bool collectionViewWillMenuForEvent(GXCollectionView*, const GXMouseEvent&, QMenu** outMenu) override
    {
        // Built on the first request and reused afterwards. The grid receives a raw pointer while
        // Owner keeps ownership, so the receiver must not delete the menu.
        if (!m_menu) {
            m_menu = std::make_unique<QMenu>();
            m_menu->addAction(QStringLiteral("Open"));
            m_menu->addAction(QStringLiteral("Show in the File Manager"));
            m_menu->addSeparator();
            m_menu->addAction(QStringLiteral("Rename"))->setEnabled(false);
            QMenu* sort = m_menu->addMenu(QStringLiteral("Sort by"));
            sort->addAction(QStringLiteral("Name"));
            sort->addAction(QStringLiteral("Shooting Date"));
        }
        *outMenu = m_menu.get();
        return true;
    }
    // Dropped paths are handed over in the order they arrive; the name sort in main is not applied
    // to them, nor are they compared here with items already present.
    bool collectionViewDidDragAndDropFromFinder(GXCollectionView* view, const QStringList& paths) override
    {
        GXObjectList added;
        for (const QString& path : paths)
            added.push_back(std::make_shared<GXThumbnailCollectionViewItemObject>(path));
        view->addObjects(added);
        view->arrangeObjects();
        return true;
    }

private:
    QLabel* m_status;
    std::unique_ptr<QMenu> m_menu;
};

} // namespace

const char* const kUsage =
    "usage: lumeno-thumbgrid [--select N] [--operations N] [--menu] [--shot file.png --after ms] <folder>\n"
    "Shows the thumbnail grid of the folder in a bare window.\n";

int main(int argc, char** argv)
{
    // Runs before QApplication is constructed, so a standard option is answered and the process
    // ends without starting the GUI.
    if (const auto answered = platform::CommandLine::answerStandardOptions("lumeno-thumbgrid", argc, argv, kUsage))
        return *answered;
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    QString shot;
    int after = 3000;
    int select = 0;
    bool menu = false;
    // Half the ideal thread count, but at least one: 8 gives 4, while 1 halves to 0 and is raised
    // to 1.
    int operations = std::max(1, QThread::idealThreadCount() / 2);
    QString folder;
    for (int i = 0; i < args.size(); ++i) {
        // An option that takes a value matches only if another argument follows. A trailing --shot
        // therefore falls through to the dash test below and is refused as unexpected.
        if (args[i] == QLatin1String("--shot") && i + 1 < args.size())
            shot = args[++i];
        else if (args[i] == QLatin1String("--after") && i + 1 < args.size())
            after = args[++i].toInt();
        else if (args[i] == QLatin1String("--menu"))
            menu = true;
        else if (args[i] == QLatin1String("--select") && i + 1 < args.size())
            select = args[++i].toInt();
        else if (args[i] == QLatin1String("--operations") && i + 1 < args.size())
            operations = args[++i].toInt();
        else if (args[i].startsWith(QLatin1Char('-')) || !folder.isEmpty())
            return platform::CommandLine::refuse("lumeno-thumbgrid", qPrintable(QStringLiteral("unexpected %1").arg(args[i])), kUsage);
        else
            folder = args[i];
    }
    // isDir is also false for a path that does not exist, so a mistyped folder ends here, before
    // any window is created.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return platform::CommandLine::refuse("lumeno-thumbgrid", "a folder is needed", kUsage);

    GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), qint64(32) << 20);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Thumbnails: %1").arg(QDir(folder).dirName()));
    auto* status = new QLabel;
    status->setStyleSheet(QStringLiteral("color: rgb(200,200,200); padding: 2px 8px;"));
    window.statusBar()->addWidget(status, 1);
    window.statusBar()->setStyleSheet(QStringLiteral("background: rgb(44,44,44);"));
    // Declared after app and window, hence destroyed before them: the label is still alive for as
    // long as Owner points to it, and Owner's menu goes while QApplication still exists.
    Owner owner(status);

    auto* grid = new GXCollectionView;
    // Set before any objects are added, so the delegate is already in place when the grid is
    // filled.
    grid->setDelegate(&owner);
    grid->setItemPrototype(std::make_unique<GXThumbnailCollectionViewItem>(QSizeF(150, 136)));
    grid->setOperationCount(operations);
    grid->setAcceptsDropFromFinder(true);
    grid->setAcceptsDropFinder(true);
    grid->setAcceptsKeyDelete(true);
    grid->setEmptyMessage(QStringLiteral("No pictures in this folder"));
    // The window takes ownership of the grid, which was created without a parent.
    window.setCentralWidget(grid);

    // Hidden files are listed too; subfolders are not.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    QCollator collator;
    // Digit runs compare as numbers, so img2 comes before img10.
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), collator);
    GXObjectList objects;
    for (const QString& name : names)
        objects.push_back(std::make_shared<GXThumbnailCollectionViewItemObject>(QDir(folder).filePath(name)));
    grid->addObjects(objects);
    window.resize(1000, 700);
    window.show();
    grid->arrangeObjects();
    grid->setFocus();
    // Picks every other item: --select 3 passes indexes 0, 2 and 4. The second argument is false
    // for the first call and true for the later ones.
    for (int i = 0; i < select && i < grid->count(); ++i)
        grid->layoutManager()->selectAtIndex(i * 2, i > 0, false);

    if (menu) {
        // A right-button press on the first item, as the window system sends it.
        QTimer::singleShot(1500, grid, [grid] {
            QWidget* surface = grid->selectionLayer();
            const QPoint at = grid->viewportPointFromDocument(grid->layoutManager()->frameOfIndex(0).center()).toPoint();
            // The event needs the point twice, relative to the selection layer and in screen
            // coordinates.
            QMouseEvent press(QEvent::MouseButtonPress, at, surface->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(surface, &press);
        });
    }
    if (!shot.isEmpty()) {
        // Capturing by reference works because main's locals outlive the event loop, the only
        // place this callback runs.
        QTimer::singleShot(after, &app, [&] {
            window.grab().save(shot);
            app.quit();
        });
    }
    const int code = app.exec();
    // Deleted by hand, ahead of the window that owns it, so that the grid is gone before the cache
    // manager is uninitialized and while its delegate still exists. A deleted child detaches from
    // its parent, so the window does not delete it again.
    delete grid;
    GXThumbnailCacheManager::uninitialize();
    return code;
}
