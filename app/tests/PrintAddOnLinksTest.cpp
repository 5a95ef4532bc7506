// The host with the real photo layout add-on of the staged application folder: its menu lands
// in the menu bar as whole menus, the photos handed over by an action or a liaison reach the
// new project, and the downloaded-theme liaisons ("Move" with a theme, "<add-on>Delete") work
// against its main bundle.
#include "app/tests/FakeTree.h"
#include "app/tests/FrameFixture.h"

#include "app/viewstack/RightPaneViewStack.h"

#include "common/ui/AlertPanel.h"
#include "common/ui/MessageWindow.h"

#include "templates/theme/ThemeUtility.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QString kAddOn = QStringLiteral("PhotoLayoutPrint");
const QString kTheme = QStringLiteral("org.lumeno.photolayout.simple");

class PrintAddOnLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_host = std::make_unique<frame::Host>(frame::appFolder() + "/AddOn");
        controller().setGlobalMenuTreeFactory([this](IGlobalMenuTreeHost&) {
            auto tree = std::make_unique<fake::Tree>();
            m_tree = tree.get();
            return tree;
        });
        m_host->show();
        controller().viewStack().showFolderView();
        // A message the add-on shows must not hold the test.
        m_alerts.setInterval(20);
        QObject::connect(&m_alerts, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (!widget->isVisible() || dynamic_cast<MessageWindow*>(widget))
                    continue;
                if (auto* panel = dynamic_cast<AlertPanel*>(widget)) {
                    alertTexts.append(panel->messageLabel()->text());
                    QTest::mouseClick(panel->defaultButton(), Qt::LeftButton);
                    return;
                }
                // The editor's information dialog about a project without photos.
                if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isModal()) {
                    dialog->accept();
                    return;
                }
            }
        });
        m_alerts.start();
    }
    void TearDown() override
    {
        controller().viewStack().showFolderView();
    }
    DiraVudeController& controller() { return m_host->controller; }
    QString work() const { return m_host->home("data/Lumeno/AddOn/" + kAddOn + "/work"); }
    QStringList projects() const
    {
        return QDir(work()).entryList({ "*.lmq" }, QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // The photos in the one project the add-on holds.
    // The photos of the one project, by the names of the files they are copies of (the
    // project names its copies itself).
    QStringList projectPhotos() const
    {
        const QStringList made = projects();
        if (made.size() != 1)
            return { QString("%1 projects").arg(made.size()) };
        const QDir srcimage(work() + "/" + made.front() + "/work/srcimage");
        const QDir home(m_host->home(QString()));
        QStringList names;
        for (const QString& copy : srcimage.entryList(QDir::Files)) {
            QString name = "unknown copy " + copy;
            for (const QString& photo : home.entryList({ "photo*.jpg" }, QDir::Files))
                if (testsupport::readFile(srcimage.filePath(copy)) == testsupport::readFile(home.filePath(photo)))
                    name = photo;
            names.append(name);
        }
        names.sort();
        return names;
    }
    QStringList writePhotos(int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            QImage image(320, 240, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(40 * i, 200, 200));
            const QString path = m_host->home(QString("photo%1.jpg").arg(i));
            if (image.save(path, "JPEG"))
                paths.append(path);
        }
        return paths;
    }
    // The main menu bar's entries: title and, for a menu, the titles of its items.
    QMap<QString, QStringList> menuBar()
    {
        QMap<QString, QStringList> entries;
        for (QAction* entry : controller().mainMenu()->actions()) {
            QStringList items;
            if (QMenu* menu = entry->menu())
                for (QAction* item : menu->actions())
                    if (!item->isSeparator())
                        items.append(item->text());
            entries.insert(entry->text(), items);
        }
        return entries;
    }

    std::unique_ptr<frame::Host> m_host;
    fake::Tree* m_tree = nullptr;
    QTimer m_alerts;
    QStringList alertTexts;
};

TEST_F(PrintAddOnLinks, TheEditScreensCommandsSitInItsFileMenuAndGoWithTheScreen)
{
    const QMap<QString, QStringList> base = menuBar();
    ASSERT_EQ(controller().requestLiaison(kAddOn, "Move", nullptr, { QVariantMap { { "images", QVariantList() } } },
                                          nullptr, nullptr),
              kStatusOK);
    const QMap<QString, QStringList> shown = menuBar();
    ASSERT_TRUE(shown.contains("File")) << shown.keys().join(", ").toStdString();
    EXPECT_TRUE(shown.value("File").contains(QString::fromUtf8("Print…")));
    EXPECT_TRUE(shown.value("File").contains(QString::fromUtf8("Add Photos…")));
    for (const QString& command : { QString::fromUtf8("Print…"), QString::fromUtf8("Add Photos…"), QString("Remove Photo") })
        EXPECT_FALSE(shown.contains(command)) << command.toStdString();
    // Every entry of the bar is a menu, and the host's own keep their place around the add-on's.
    for (QAction* entry : controller().mainMenu()->actions())
        EXPECT_TRUE(entry->menu()) << entry->text().toStdString();
    EXPECT_EQ(controller().mainMenu()->actions().value(1)->text(), "File");
    // The add-on's File takes the place of the folder view's four menus.
    EXPECT_EQ(shown.size(), base.size() - 3);
    EXPECT_FALSE(shown.contains("Photo"));
    controller().viewStack().showFolderView();
    EXPECT_EQ(menuBar(), base);
}

TEST_F(PrintAddOnLinks, TheSelectionOfAnActionAndThePhotosOfALiaisonReachTheNewProject)
{
    const QStringList photos = writePhotos(3);
    ASSERT_EQ(photos.size(), 3);
    // A "Print Works" choice of the folder view: the selection is set, then the action runs.
    controller().setSelectedFileList(photos.mid(0, 2), 1);
    ASSERT_EQ(controller().loadAndExecAddOn(QString(),
                                            frame::action(kAddOn, kAddOn + "EditView", "IAddOnView", "ButtonMenu", kAddOn),
                                            0, nullptr),
              kStatusOK);
    EXPECT_EQ(projectPhotos(), (QStringList { "photo0.jpg", "photo1.jpg" }));
    controller().viewStack().showFolderView();
    QDir(work()).removeRecursively();

    // Another add-on hands photos over with the "Move" liaison.
    ASSERT_EQ(controller().requestLiaison(kAddOn, "Move", nullptr, { QVariantMap { { "images", QVariantList { photos[2] } } } },
                                          nullptr, nullptr),
              kStatusOK);
    EXPECT_EQ(projectPhotos(), QStringList { "photo2.jpg" });
    controller().viewStack().showFolderView();
    QDir(work()).removeRecursively();

    // The navigation window hands over none.
    ASSERT_EQ(controller().requestLiaison(kAddOn, "Move", nullptr, { QVariantMap { { "images", QVariantList() } } },
                                          nullptr, nullptr),
              kStatusOK);
    EXPECT_EQ(projectPhotos(), QStringList());
}

TEST_F(PrintAddOnLinks, ADownloadedThemeStartsAWorkAndItsDeletionTakesTheWorksMadeFromIt)
{
    // A downloaded theme lies in the user's template folder as the download stores it.
    const QString templates = m_host->home("data/Lumeno/AddOn/" + kAddOn + "/template");
    ASSERT_TRUE(testsupport::copyTree(frame::appFolder() + "/AddOn/" + kAddOn + "/template/" + kTheme + ".lmq",
                                      templates + "/" + kTheme + ".lmq"));
    ASSERT_EQ(controller().requestLiaison(kAddOn, "Move", nullptr,
                                          { QVariantMap { { "theme", kTheme }, { "paperSizeId", "A4" } } }, nullptr,
                                          nullptr),
              kStatusOK);
    ASSERT_EQ(projects().size(), 1);
    // Its pages are on the paper chosen in the material's paper-size window, not the theme's default.
    const QString project = work() + "/" + projects().front();
    QString paper;
    for (int i = 0; i < 200 && paper.isEmpty(); ++i) {
        QTest::qWait(20);
        if (const auto found = ThemeUtility::getPaperSizeAndOrientation(project))
            paper = found->value("paperSize").toString();
    }
    EXPECT_EQ(paper, "A4");
    controller().viewStack().showFolderView();
    // A project of another theme stays.
    QDir(work()).mkpath("PhotoLayoutPrint_other.lmq");

    // Without a theme nothing goes.
    controller().requestLiaison(kAddOn + "Delete", "Modal", nullptr, { QVariantMap() }, nullptr, nullptr);
    EXPECT_EQ(projects().size(), 2);

    m_tree->calls.clear();
    EXPECT_EQ(controller().requestLiaison(kAddOn + "Delete", "Modal", nullptr, { QVariantMap { { "theme", kTheme } } },
                                          nullptr, nullptr),
              kStatusOK);
    EXPECT_EQ(projects(), QStringList { "PhotoLayoutPrint_other.lmq" });
    EXPECT_TRUE(m_tree->calls.filter("deleteNode").size() == 1) << m_tree->calls.join(", ").toStdString();
}

} // namespace
