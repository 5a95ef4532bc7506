// The navigation tree in a window: the computer with a temporary folder tree as its volume
// (photos catalogued in a real catalog), the add-on nodes of the real entry bundles in the
// shipped order, and a right pane that shows the folder the tree selects.
//
//   lumeno-navtree [--screenshot file.png] [--scene tree|editing|menu|drag] [--folder DIR]
//
// Everything the program writes (settings, catalog, Trash) goes to a private home that is
// removed at the end. --folder shows an existing folder as the volume instead of the sample.
#include "DemoTreeHost.h"

#include "app/addon/AddOnManager.h"
#include "app/controller/DiraVudeController.h"
#include "app/settings/DiraVudeSettings.h"
#include "app/tree/GlobalMenuOutlineView.h"
#include "app/tree/GlobalMenuTreeModel.h"
#include "app/tree/SystemVolumes.h"
#include "app/tree/TreeViewController.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/objects/CorvexObjectTypes.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"

#include "platform/core/StandardFolders.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Builds a private home, fills it with sample folders and photos, catalogues the photos and shows
// the navigation tree beside the host's right pane. Control runs straight down main: environment
// first, then the application, the catalog, the controller and settings, the host, the tree and
// the window. Two one-shot timers then act inside the event loop: the first sets up the scene, the
// second takes the picture and quits. The order of the locals matters, since they are destroyed in
// reverse and the later ones hold pointers to the earlier ones.
void setEnv(const char* name, const QString& value)
{
    ::setenv(name, QFile::encodeName(value).constData(), 1);
}

// Creates the sample folders and photos under home and returns the photos' full paths, which main
// hands to the catalog. Folders without a photo exist only on disk.
QStringList makeSampleTree(const QString& home)
{
    // The names cover cases a tree has to handle: img2 and img10, which plain character order
    // would list as img10 then img2, a dot folder that is hidden by Unix convention, and nested
    // folders.
    const QStringList folders { "Pictures/2023 Summer", "Pictures/2024 Trip to the coast/Day 1",
                                "Pictures/2024 Trip to the coast/Day 2", "Pictures/img2", "Pictures/img10",
                                "Pictures/.thumbnails", "Desktop", "Documents/Scans/Receipts", "Documents/Letters",
                                "Projects" };
    // mkpath creates missing parents too, so "Documents/Scans/Receipts" needs no entry of its own
    // for "Documents/Scans".
    for (const QString& folder : folders)
        QDir(home).mkpath(folder);
    QStringList photos;
    const QStringList names { "Pictures/2023 Summer/beach.jpg", "Pictures/2023 Summer/dunes.jpg",
                              "Pictures/2024 Trip to the coast/Day 1/harbour.jpg", "Pictures/portrait.jpg" };
    // Gives each photo its own colours: shade runs 40, 90, 140, 190, and the lower green 200 -
    // shade runs 160, 110, 60, 10. A fifth photo would get shade 240 and a green of -40, outside
    // QColor's range, so a longer list needs a smaller step.
    int shade = 40;
    for (const QString& name : names) {
        // The pixels of a new QImage are uninitialised; the gradient below covers the whole
        // rectangle, so no separate fill is needed.
        QImage image(320, 240, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 0, 240);
        sky.setColorAt(0, QColor(shade, 120, 220));
        sky.setColorAt(1, QColor(230, 200 - shade, 120));
        painter.fillRect(image.rect(), sky);
        // Painting has to be finished before the image is saved.
        painter.end();
        const QString path = home + QLatin1Char('/') + name;
        image.save(path, "JPEG");
        photos << path;
        shade += 50;
    }
    return photos;
}

} // namespace

int main(int argc, char** argv)
{
    // Declared before every other local, so it is destroyed last and the folder is removed after
    // the objects that keep files in it are gone.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // A private home: the demo writes nothing of the user's.
    for (const char* sub : { "config", "data", "cache", "runtime" })
        QDir(home.path()).mkpath(QLatin1String(sub));
    // The XDG rules want the runtime folder open to its owner alone, so the mode is set to 0700
    // whatever the umask left.
    QFile::setPermissions(home.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Set before QApplication is built, because Qt and other libraries may read these variables
    // during start-up and keep the folders they found.
    setEnv("HOME", home.path());
    setEnv("XDG_CONFIG_HOME", home.filePath("config"));
    setEnv("XDG_DATA_HOME", home.filePath("data"));
    setEnv("XDG_CACHE_HOME", home.filePath("cache"));
    setEnv("XDG_RUNTIME_DIR", home.filePath("runtime"));

    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({ "screenshot", "Save a picture of the window and quit.", "file" });
    parser.addOption({ "scene", "What the picture shows: tree, editing, menu, drag.", "name", "tree" });
    parser.addOption({ "folder", "An existing folder to show as the volume.", "folder" });
    parser.addHelpOption();
    parser.process(app);

    // Without --folder the home itself is the volume, so config, data, cache and runtime lie
    // beside the sample folders.
    QString volume = home.path();
    QStringList photos;
    if (parser.isSet("folder"))
        volume = QDir(parser.value("folder")).absolutePath();
    else
        photos = makeSampleTree(home.path());
    SystemVolumes::setMountedVolumePathsForTesting(QStringList { volume });

    // A real catalog of the sample photos.
    CORVEXHelper* catalog = CORVEXHelper::instance();
    // The database path below lies inside this folder, so the folder is made before the catalog
    // opens anything there.
    QDir(home.path()).mkpath("data/Lumeno");
    catalog->setThumbnailFolderPath(home.filePath("data/Lumeno"));
    catalog->initializeDBWithPath(home.filePath("data/Lumeno/imgdata"));
    PreferenceSettings preferences;
    auto view = std::make_shared<ViewSettings>();
    view->setManagedFolderArray({ home.filePath("Pictures") });
    view->setUseFaceDetection(false);
    preferences.setViewSettings(view);
    // The catalog is given the address of a local, so preferences has to stay alive until the
    // catalog is terminated at the end of main.
    catalog->setPreferenceSettings(&preferences);
    // Filled by the registration and counted in the first log line. With --folder there are no
    // photos, nothing is registered and the log says 0.
    CorvexObjectList registered;
    if (!photos.isEmpty())
        catalog->registerFileObjectsFromPathArray(photos, &registered);

    const QString appFolder = platform::StandardFolders::applicationFolder();
    DiraVudeController controller;
    controller.setDefaultSettingsFilePath(appFolder + "/DiraVudeDefaultSettings.plist");
    controller.createAddOnManager(appFolder + "/AddOn");
    // Changes go to a settings file in the private home, while the shipped plist supplies the
    // defaults.
    DiraVudeSettings settings(home.filePath("config/settings.plist"), appFolder + "/DiraVudeDefaultSettings.plist");
    DemoTreeHost host(controller.addOnManager(), &settings);
    TreeViewController tree(&host);

    // Declared after the host and the tree, so it is destroyed before them and takes the splitter
    // and both panes with it.
    QMainWindow window;
    window.setWindowTitle("Lumeno navigation tree");
    // Has no parent yet; setCentralWidget hands it to the window, which deletes it. addWidget
    // likewise makes the splitter the parent of the two panes.
    auto* split = new QSplitter;
    split->addWidget(tree.treeView());
    split->addWidget(host.rightPane());
    split->setSizes({ 240, 760 });
    window.setCentralWidget(split);
    window.resize(1000, 640);
    window.show();

    // The catalog is already filled at this point. The nodes are created first, since the
    // selection that ends this sequence needs nodes to choose from.
    tree.createGlobalMenu();
    tree.createGlobalMenuPostRegisterDB();
    tree.selectNodeFirstExec();
    host.log(QStringLiteral("%1 catalogued photos").arg(registered.size()));

    GlobalMenuOutlineView* outline = tree.oOutlineView();
    const QString scene = parser.value("scene");
    // Runs 200 ms later, once the event loop is turning and the window has had time to lay out its
    // rows. Capturing by reference works because main stays in app.exec() while the timers fire.
    QTimer::singleShot(200, &window, [&] {
        const QString deep = home.filePath("Pictures/2024 Trip to the coast/Day 1");
        if (parser.isSet("folder"))
            tree.expandNode(tree.itemAtIndexPath({ 0, 0 }));
        else
            tree.selectPathFinderTree(deep, true);
        // The selections follow one another, and the last one decides the current item: in the
        // sample tree that is the coast trip folder, which the editing and menu scenes then use.
        tree.selectPathFinderTree(home.filePath("Documents/Scans"), false);
        tree.selectPathFinderTree(home.filePath("Pictures/2024 Trip to the coast"), true);
        // The pointer over a row: its name and icon light up.
        const QModelIndex hovered = tree.treeNodeWithAddOnId("Calendar", "EventGroup");
        if (hovered.isValid()) {
            // A move with no button held is a hover. sendEvent delivers it before returning, so
            // the event can live on the stack.
            QMouseEvent move(QEvent::MouseMove, outline->visualRect(hovered).center(), outline->viewport()->mapToGlobal(outline->visualRect(hovered).center()),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(outline->viewport(), &move);
        }
        if (scene == "editing") {
            tree.menuRename(nullptr);
            // indexWidget gives null when no editor is open on the row, and the cast then skips
            // the text. The new name is typed but not committed, so the picture shows the editor
            // still open.
            if (auto* field = qobject_cast<QLineEdit*>(outline->indexWidget(tree.currentItem())))
                field->setText("2024 Trip to the coast and back");
        } else if (scene == "menu") {
            const QModelIndex item = tree.currentItem();
            // The menu's target is set before validateMenu, so the entries are checked against
            // that row.
            tree.setContextMenuItem(item);
            tree.validateMenu();
            // popup returns at once, where exec would hold this function until the menu closed.
            tree.menu()->popup(outline->viewport()->mapToGlobal(outline->visualRect(item).bottomLeft() + QPoint(40, 0)));
        } else if (scene == "drag") {
            // Persistent indexes follow their rows if the model inserts or removes others, which
            // plain indexes do not.
            tree.setDragNodesArray({ QPersistentModelIndex(tree.topItemWithNodeId("Workshop")) });
            outline->setOpaque(false, tree.dragNodesArray());
        }
    });
    if (parser.isSet("screenshot")) {
        // Fires 700 ms after the scene was set up, which leaves time for repaints and for the menu
        // to appear.
        QTimer::singleShot(900, &window, [&] {
            // A popup menu is a window of its own, so window.grab() would leave it out; the menu
            // scene therefore captures the whole screen.
            const QPixmap shot = scene == "menu" ? window.screen()->grabWindow(0) : window.grab();
            if (!shot.save(parser.value("screenshot")))
                std::fprintf(stderr, "lumeno-navtree: cannot write %s\n", qPrintable(parser.value("screenshot")));
            app.quit();
        });
    }
    const int status = app.exec();
    // The node order is saved while the tree and the settings still exist. The database is closed
    // before its singleton is terminated, and catalog must not be used after that.
    tree.saveGlobalMenuNodeOrder();
    catalog->terminateDB();
    CORVEXHelper::terminate();
    return status;
}
