// The PDF edit add-on's screen in a window, loaded from its bundle as the host loads it, for a
// look under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/addons/pdfedit/demo/lumeno-pdfedit
//       [--preview] [--rotate] [--shot file.png] file...
#include "common/contract/IAddOnMainBasic.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/contract/IDiraVudeViewController.h"
#include "common/contract/IInputView.h"
#include "common/settings/PreferenceSettings.h"

#include "controls/collection/GXThumbnailCacheManager.h"

#include "platform/core/Bundle.h"
#include "platform/core/TemporaryFolder.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Stands in for the application: the add-on gets it through initialize() and asks it for the other
// interfaces by name.
class DemoHost : public platform::Object,
                 public IDiraVudeInterface,
                 public IDiraVudePreferences,
                 public IDiraVudeViewController {
public:
    // One object implements all the interfaces, so both known names give the same pointer. It
    // comes back as platform::Object, so a caller has to cast it to the interface it asked for;
    // other names give null.
    platform::Object* getInterface(const QString& name) override
    {
        return name == QLatin1String("IDiraVudePreferences") || name == QLatin1String("IDiraVudeViewController") ? this
                                                                                                                  : nullptr;
    }
    // Each call builds a new settings object and hands its ownership to the caller. Both roots lie
    // below the system's temporary folder; the folders themselves are not created here.
    StatusCode getPreferences(std::unique_ptr<PreferenceSettings>* out) override
    {
        auto settings = std::make_unique<PreferenceSettings>();
        const QString root = QDir::temp().filePath(QStringLiteral("lumeno-pdfedit-demo"));
        settings->setAddOnDataRoot(root + QStringLiteral("/data"));
        settings->setAddOnTempDataRoot(root + QStringLiteral("/temp"));
        *out = std::move(settings);
        return kStatusOK;
    }
    // The demo window has no left view, display modes or manual, so these calls do nothing, and
    // the two that return a bool answer false.
    void showLeftView() override { }
    void hideLeftView() override { }
    StatusCode requestDestroyAddOnView(platform::Object*) override
    {
        // Ends app.exec(), so that main() goes on to unInitialize() instead of leaving at once.
        QCoreApplication::quit();
        return kStatusOK;
    }
    void requestDisplayMode(int) override { }
    void setEnabledMainWindow(bool) override { }
    bool displayApplicationManual() override { return false; }
    bool lockViewManagerIfNeeded() override { return false; }
    void unlockViewManager() override { }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList files;
    QString shot;
    bool preview = false;
    bool rotate = false;
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        // The value is taken with the option, which is why i moves on one more step here.
        if (arguments[i] == QLatin1String("--shot") && i + 1 < arguments.size())
            shot = arguments[++i];
        else if (arguments[i] == QLatin1String("--preview"))
            preview = true;
        else if (arguments[i] == QLatin1String("--rotate"))
            rotate = true;
        else
            files.append(QFileInfo(arguments[i]).absoluteFilePath());
    }
    // The path is taken from the program's own folder, not the working directory: from
    // build/addons/pdfedit/demo three steps up lead to build, then down into LumenoApp.
    const QString bundlePath = QCoreApplication::applicationDirPath()
                               + QStringLiteral("/../../../LumenoApp/AddOn/PDFEdit/kslmqpdfeditmain.plugin");
    const auto bundle = platform::Bundle::open(QDir::cleanPath(bundlePath));
    QString error;
    // Declared after the bundle, so it is destroyed before it. If the bundle does not open,
    // `error` stays empty and the message below names only the path.
    std::unique_ptr<platform::Object> principal = bundle ? bundle->createPrincipalObject(&error) : nullptr;
    auto* main = dynamic_cast<IAddOnMainBasic*>(principal.get());
    if (!main) {
        std::fprintf(stderr, "cannot load %s: %s\n", qPrintable(bundlePath), qPrintable(error));
        return 1;
    }
    // The application's shared thumbnail cache, which the page list attaches to.
    GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), 64 << 20);
    DemoHost host;
    main->initialize(&host);
    auto* view = dynamic_cast<IInputView*>(main->createInterface(QStringLiteral("PDFEditView")));
    if (!view)
        return 1;
    view->initialize();
    if (view->setDataSource(files, 0) != kStatusOK)
        return 1;
    QMainWindow window;
    window.resize(1200, 760);
    QWidget* addOnView = nullptr;
    QWidget* controlView = nullptr;
    QMenu* menu = nullptr;
    if (view->createView(&window, &addOnView, &controlView, &menu) != kStatusOK)
        return 1;
    // The window takes ownership of this widget, and the layout makes the two add-on views its
    // children. The stretch of 1 gives spare height to the page view, while the control bar keeps
    // its 30 pixels.
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(addOnView, 1);
    controlView->setFixedHeight(30);
    controlView->setStyleSheet(QStringLiteral("background: rgb(64,64,64);"));
    column->addWidget(controlView);
    window.setCentralWidget(central);
    window.show();
    view->notifyViewAdded();
    // The timers fire only inside app.exec(), while the locals they capture by reference still
    // exist. Buttons are found by object name, and one that is not found is passed over.
    QTimer::singleShot(600, &window, [&] {
        if (rotate)
            if (auto* button = addOnView->findChild<QAbstractButton*>(QStringLiteral("rotateRightButton")))
                button->click();
        if (preview)
            if (auto* button = controlView->findChild<QAbstractButton*>(QStringLiteral("previewButton")))
                button->click();
    });
    // Comes 1900 ms after the clicks, which leaves them time to show in the picture. Without
    // --shot the window stays open until it is closed.
    if (!shot.isEmpty())
        QTimer::singleShot(2500, &window, [&] {
            // The variable only has to be set; an empty value counts too.
            if (qEnvironmentVariableIsSet("PDFEDIT_DEMO_TRACE"))
                if (auto* view = addOnView->findChild<QAbstractScrollArea*>(QStringLiteral("centeringView")))
                    std::fprintf(stderr, "centering view %dx%d visible %d\n", view->width(), view->height(), view->isVisible());
            window.grab().save(shot);
            QCoreApplication::quit();
        });
    const int result = app.exec();
    // Runs while the window and the add-on's widgets still exist, since they are destroyed only
    // when main() returns.
    view->unInitialize();
    return result;
}
