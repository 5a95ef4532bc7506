/*
 * Runs the detail viewer as a host would, for the tests to drive. The program first gets one
 * application folder holding the plug-in; Caller::open then obtains a frame from it, fills the
 * settings, shows a window and puts the two views in it. Callbacks and menu commands are collected
 * in the Caller's public lists and counters, and release gives the frame back. ViewerTest wraps
 * this in a private home and catalog, and the free functions poll while events run, because the
 * viewer works through the event loop.
 */
#include "ViewerFixture.h"

#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "common/contract/PlaceHolderView.h"
#include "common/ui/AlertPanel.h"
#include "common/util/NSMenuUtility.h"
#include "controls/collection/GXThumbnailCacheManager.h"

#include "platform/core/TemporaryFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace viewertest {

namespace {

// The application folder of this test program: the plug-in in its PlugIns/ (classes are
// registered once per process, so there is one folder for the whole program).
struct AppFolder {
    AppFolder()
    {
        copied = testsupport::copyPlugIn(qEnvironmentVariable("LUMENO_VIEWER_PLUGIN"), dir.path());
        env.set("LUMENO_APP_DIR", dir.path());
        GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), qint64(16) << 20);
    }
    QTemporaryDir dir;
    testsupport::ScopedEnv env;
    bool copied = false;
};

AppFolder& appFolder()
{
    // Built on first use and never deleted, so no destructor takes the folder or the environment
    // variable away while plug-in code may still be in use at exit.
    static AppFolder* folder = new AppFolder;
    return *folder;
}

} // namespace

Caller::Caller()
    : m_window(std::make_unique<QWidget>())
    , m_menu(std::make_unique<QMenu>())
{
    m_target.setObjectName(QStringLiteral("caller"));
    QAction* remove = m_menu->addAction(QStringLiteral("Delete"));
    NSMenuUtility::setTag(remove, 160);
    // The connection has m_target as its context and ends with it. Members are destroyed in
    // reverse order, so m_target goes before the menu, and no command reaches a Caller that is
    // half gone.
    QObject::connect(remove, &QAction::triggered, &m_target, [this] { ++deleteCommands; });
    QAction* print = m_menu->addAction(QStringLiteral("Print"));
    NSMenuUtility::setTag(print, 170);
    QObject::connect(print, &QAction::triggered, &m_target, [this] { ++printCommands; });
    m_window->resize(1000, 760);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

Caller::~Caller()
{
    // The frame has to go back through the helper while the window, the menu and m_target, which
    // the settings point to, still exist.
    release();
}

bool Caller::open(const QStringList& paths, quint32 index, const std::function<void(DetailViewSettings&)>& prepare)
{
    if (!appFolder().copied)
        return false;
    GXDetailViewHelper::detailViewFrameClassInstance(&m_frame);
    if (!m_frame)
        return false;
    m_settings = std::make_shared<DetailViewSettings>();
    m_settings->setPathList(paths);
    m_settings->setSelectedIndex(index);
    m_settings->setContextMenu(m_menu.get());
    m_settings->setOwnerWindow(m_window.get());
    // Builds a handler that copies the two facts out of the argument when called and does not keep
    // the object. The argument must not be null, and the list must live as long as the settings.
    auto record = [](QList<Callback>* list) {
        return [list](QObject*, QObject* argument) {
            list->append({argument->property("FilePath").toString(), argument->property("AdditionalInformation").isValid()});
        };
    };
    m_settings->setCloseTarget(&m_target, record(&closes));
    m_settings->setUpdateTarget(&m_target, record(&updates));
    // Runs after all defaults are set, so a test can override any of them, the close and update
    // targets included.
    if (prepare)
        prepare(*m_settings);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return false;
    m_views = m_frame->createDetailViewWithSettings(m_settings);
    // A missing key gives an invalid QVariant, whose value is a null pointer, so an incomplete map
    // is caught by the check below.
    auto* detail = m_views.value(QLatin1String(IDetailViewFrame::kDetailViewKey)).value<QWidget*>();
    auto* control = m_views.value(QLatin1String(IDetailViewFrame::kControlViewKey)).value<QWidget*>();
    if (!detail || !control)
        return false;
    m_window->layout()->addWidget(detail);
    m_window->layout()->addWidget(control);
    // Lets the event loop run for a moment, so that the layout and anything the views have queued
    // can take effect before the test looks at them.
    QTest::qWait(30);
    return true;
}

void Caller::release()
{
    // There is no frame when open was not called or failed early, and the destructor calls this in
    // those cases too.
    if (m_frame)
        GXDetailViewHelper::releaseDetailViewFrame(std::move(m_frame));
    m_views.clear();
}

QList<QWidget*> Caller::roots() const
{
    QList<QWidget*> roots {m_window.get()};
    // The remote control is a window of its own and no child of m_window, so find would miss it
    // without this search by name.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("oRemoconWindow"))
            roots.append(top);
    }
    return roots;
}

QString Caller::viewerKind() const
{
    auto* holder = find<PlaceHolderView>(QStringLiteral("oPlaceViewerView"));
    QWidget* shown = holder ? holder->displayView() : nullptr;
    if (!shown)
        return {};
    if (shown->objectName() == QLatin1String("centeringView"))
        return QStringLiteral("picture");
    if (shown->objectName() == QLatin1String("DetailPDFView"))
        return QStringLiteral("pdf");
    if (shown->objectName() == QLatin1String("oMovieCenteringView"))
        return QStringLiteral("movie");
    // A view of another kind answers with its own object name, which makes a failed comparison
    // readable. The empty string means that nothing is displayed.
    return shown->objectName();
}

void Caller::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // The movie view is tried before the picture view. With neither present the key is dropped
    // without a failure.
    QWidget* target = find<QWidget>(QStringLiteral("oMovieCenteringView"));
    if (!target)
        target = find<QWidget>(QStringLiteral("centeringView"));
    if (target)
        QTest::keyClick(target, key, modifiers);
}

void ViewerTest::SetUp()
{
    // The private home must stand before the base class opens the catalog, and TearDown removes
    // the two in the opposite order.
    m_home = std::make_unique<testsupport::TempHome>();
    fixtures::CatalogTest::SetUp();
    setPreferences(true);
    ASSERT_TRUE(appFolder().copied) << "the plug-in is not at " << qPrintable(qEnvironmentVariable("LUMENO_VIEWER_PLUGIN"));
}

void ViewerTest::TearDown()
{
    fixtures::CatalogTest::TearDown();
    m_home.reset();
}

void ViewerTest::registerFiles(const QStringList& paths)
{
    OptionalCorvexObjectList files;
    // A failed ASSERT leaves only this function, so the calling test carries on after it.
    ASSERT_EQ(m_helper->registerFileObjectsFromPaths(paths, &files), 0u);
    ASSERT_TRUE(files);
    ASSERT_EQ(files->size(), std::size_t(paths.size()));
}

qint64 ViewerTest::browseCountOf(const QString& path)
{
    CorvexObjectPtr file;
    if (m_helper->getFileObjectFromPath(path, &file) != 0 || !file)
        return -1;
    const CorvexObjectList one {file};
    m_helper->loadDetailInfoObjects(&one, kCorvexFileObjectType);
    const auto info = fixtures::as<CorvexFileObject>(file)->fileObjectInfo();
    // The count is read between loading and releasing the details. -1 stands for a file that is
    // not in the catalog as well as for one without details.
    const qint64 count = info ? fixtures::intOf(info->browseCount()) : -1;
    m_helper->releaseDetailInfoObjects(&one, kCorvexFileObjectType);
    return count;
}

QString patternMovie(const char* name)
{
    return qEnvironmentVariable("LUMENO_TEST_MOVIES") + QLatin1Char('/') + QLatin1String(name);
}

QString viewerMovie(const char* name)
{
    return qEnvironmentVariable("LUMENO_VIEWER_MOVIES") + QLatin1Char('/') + QLatin1String(name);
}

bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QTest::qWait(10);
    // Asks once more, so a condition that came true during the last wait still counts. As done may
    // run many times, it must not have side effects.
    return done();
}

QString answerMessage(const std::function<void()>& action, int ms)
{
    QString text;
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    poll.setInterval(20);
    // A modal message blocks action in a nested event loop, and this timer keeps firing inside
    // that loop. The message must therefore appear before action returns, since polling stops
    // then.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* panel = dynamic_cast<AlertPanel*>(QApplication::activeModalWidget())) {
            // The text is taken before the click, which may close the panel.
            text = panel->messageLabel()->text();
            panel->defaultButton()->click();
            poll.stop();
        } else if (waited.elapsed() > ms) {
            poll.stop();
        }
    });
    poll.start();
    action();
    poll.stop();
    return text;
}

int patternFrameOf(const QImage& image)
{
    if (image.isNull())
        return -1;
    // Adding 2 before the division rounds to the nearest frame, so small colour errors from
    // decoding do no harm: frame 10 has green 40, and 38 to 41 all give 10. The image must be at
    // least 4 pixels wide and high.
    return (qGreen(image.pixel(image.width() - 4, image.height() - 4)) + 2) / 4;
}

} // namespace viewertest
