// The photo layout add-on over a fake host: its hooks by theme sub-category, the scanning
// program's return, and a project made by the "PhotoLayoutPrint" liaison with photos, shown,
// saved and reopened.
#include "addons/photolayoutprint/PhotoLayoutPrintDataManager.h"
#include "addons/photolayoutprint/PhotoLayoutPrintEditView.h"
#include "addons/photolayoutprint/PhotoLayoutPrintMain.h"

#include "editor/model/EditDataKeys.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/tests/EditorFixtures.h"
#include "editor/tests/EditorPhotos.h"
#include "editor/view/EditViewStatus.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

class TestMain : public PhotoLayoutPrintMain {
public:
    QString addonName() const override { return QStringLiteral("PhotoLayoutPrint"); }
};

class PhotoLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.dataRoot = home.file(QStringLiteral("addon"));
        host.tempRoot = home.file(QStringLiteral("addontemp"));
        QDir().mkpath(host.dataRoot);
        QDir().mkpath(host.tempRoot);
        main.initialize(&host);
    }
    void TearDown() override { main.unInitialize(); }

    // The sample theme installed among the user's themes; its identifier.
    QString installTheme()
    {
        const QString sample = edittest::sampleTheme("PhotoLayoutPrint");
        EXPECT_FALSE(sample.isEmpty());
        const QString target = host.dataRoot + "/PhotoLayoutPrint/template/" + QFileInfo(sample).fileName();
        QDir().mkpath(target);
        copyTree(sample, target);
        return QFileInfo(sample).completeBaseName();
    }
    static void copyTree(const QString& from, const QString& to)
    {
        const QDir source(from);
        for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString target = to + '/' + entry.fileName();
            if (entry.isDir()) {
                QDir().mkpath(target);
                copyTree(entry.filePath(), target);
            } else {
                QFile::copy(entry.filePath(), target);
            }
        }
    }
    // The view opened in `window` with its pages built; the data model, or null.
    EditDataManagerBase* open(PhotoLayoutPrintEditView& view, QWidget& window)
    {
        QWidget* page = nullptr;
        QWidget* control = nullptr;
        QMenu* menu = nullptr;
        const StatusCode status = view.createView(&window, &page, &control, &menu);
        EXPECT_EQ(status, kStatusOK) << answers.texts.join(" / ").toStdString();
        if (status != kStatusOK)
            return nullptr;
        auto* screen = dynamic_cast<EditViewBaseController*>(view.editViewBaseController());
        if (!screen || !screen->startCreateWorkshopView())
            return nullptr;
        return screen->dataManager();
    }
    // The image paths of the slots of every page, page by page.
    static QStringList slotPhotos(const EditDataManagerBase& data)
    {
        QStringList names;
        for (const auto* sets : { &data.templateObjectsInfo(), &data.editableObjectsInfo() })
            for (const QVariant& objects : *sets)
                for (const QVariant& object : objects.toMap().value(editkeys::kEditObjects).toMap())
                    if (const QString path = object.toMap().value(editkeys::kSlotImagePath).toString(); !path.isEmpty())
                        names.append(QFileInfo(path).fileName());
        names.sort();
        return names;
    }

    testsupport::TempHome home;
    edittest::FakeHost host;
    TestMain main;
    edittest::AlertAnswerer answers;
};

TEST(PhotoLayoutHooks, SubCategoryChoosesFlowAndScaling)
{
    struct Case {
        const char* subCategory;
        int flow;
        bool e2e;
        bool edgeOver;
    };
    for (const Case& c : { Case { "PL_Basic", 0, false, false }, Case { "PL_Index", 2, false, true },
                           Case { "PL_Bordered", 0, false, true }, Case { "PL_IDPhoto", 0, true, false },
                           Case { "pl_idphoto", 0, false, false }, Case { "", 0, false, false } }) {
        SCOPED_TRACE(c.subCategory);
        EXPECT_EQ(PhotoLayoutPrintDataManager::flowTypeFor(c.subCategory), c.flow);
        EXPECT_EQ(PhotoLayoutPrintDataManager::isScalingNoneE2EFor(c.subCategory), c.e2e);
        EXPECT_EQ(PhotoLayoutPrintDataManager::isScalingNoneEdgeOverFor(c.subCategory), c.edgeOver);
    }
    PhotoLayoutPrintDataManager data;
    EXPECT_EQ(data.category(), 3);
    EXPECT_TRUE(data.isUseUpImages());
}

TEST_F(PhotoLayout, LaunchOptionsServeOnlyTheScanReturnToOneOfItsProjects)
{
    PhotoLayoutPrintEditView view;
    view.setPrintMain(&main);
    EXPECT_EQ(view.setExecParameters("-f=\"ZUL_WorkShop_PhotoLayoutPrint:x\""), kStatusNotInitialized);
    view.initialize();
    EXPECT_FALSE(view.isDisplayCast());
    installTheme();
    QVariantMap info;
    ASSERT_EQ(view.createProject(&info), kStatusOK);
    const QString id = info.value("identifier").toString();
    ASSERT_FALSE(id.isEmpty());
    struct Case {
        QString options;
        StatusCode status;
    };
    for (const Case& c : { Case { "", kStatusInvalidArgument },
                           Case { "-f=\"ZUL_WorkShop_CalendarPrint:" + id + "\"", kStatusInvalidArgument },
                           Case { "-f=\"ZUL_WorkShop_PhotoLayoutPrint:../" + id + "\"", kStatusInvalidArgument },
                           Case { "-f=\"ZUL_WorkShop_PhotoLayoutPrint:nosuchproject\"", kStatusInvalidArgument },
                           Case { "-f=\"ZUL_WorkShop_PhotoLayoutPrint:" + id + "\"", kStatusOK } }) {
        SCOPED_TRACE(c.options.toStdString());
        EXPECT_EQ(view.setExecParameters(c.options), c.status);
    }
    view.unInitialize();
}

TEST_F(PhotoLayout, ANewProjectFromTheHostsSelectionTakesTheFirstTheme)
{
    PhotoLayoutPrintEditView view;
    view.setPrintMain(&main);
    view.initialize();
    QVariantMap info;
    EXPECT_EQ(view.createProject(&info), kStatusFailure) << "no theme installed";
    const QString theme = installTheme();
    ASSERT_EQ(view.createProject(&info), kStatusOK);
    ProjectFileManager& files = *view.projectFileManager();
    EXPECT_TRUE(QFileInfo(files.pathAddOnXPrintWorkXPrintLmqTemplate()).isDir());
    // The selection as the host hands it over: a photo, a name taken twice, and no picture.
    QStringList photos = edittest::writePhotos(home.file("A"), 1) + edittest::writePhotos(home.file("B"), 1);
    photos.append(home.file("A/notes.txt"));
    QFile(photos.last()).open(QIODevice::WriteOnly);
    ASSERT_EQ(view.addImages(photos), kStatusOK);
    QStringList copied = QDir(files.pathAddOnXPrintWorkXPrintLmqWorkSrcimage()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(copied, (QStringList { "photo000-2.jpg", "photo000.jpg" }));
    EXPECT_TRUE(QFileInfo(files.pathAddOnXPrintWorkXPrintLmqWork() + "/imageinfo.xml").isFile());
    view.unInitialize();
}

TEST_F(PhotoLayout, LiaisonMakesAProjectWithItsPhotosThatReopens)
{
    const QString theme = installTheme();
    const QStringList photos = edittest::writePhotos(home.file("Pictures"), 5);
    ASSERT_EQ(photos.size(), 5);

    PhotoLayoutPrintEditView view;
    view.setPrintMain(&main);
    view.initialize();
    // A theme name must stay inside the theme folders.
    EXPECT_EQ(view.setLiaisonParameters("PhotoLayoutPrint", nullptr, { QVariantMap { { "theme", "../" + theme } } }),
              kStatusFailure);
    EXPECT_EQ(view.setLiaisonParameters("CardPrint", nullptr, { QVariantMap {} }), kStatusInvalidArgument);
    ASSERT_EQ(view.setLiaisonParameters("PhotoLayoutPrint", nullptr,
                                        { QVariantMap { { "theme", theme }, { "images", photos } } }),
              kStatusOK);
    // The host makes the project once the liaison is accepted.
    QVariantMap info;
    ASSERT_EQ(view.createProject(&info), kStatusOK);
    const QString projectId = view.getProjectID().toString();
    ASSERT_FALSE(projectId.isEmpty());
    const QString srcimage = view.projectFileManager()->pathAddOnXPrintWorkXPrintLmqWorkSrcimage();
    EXPECT_EQ(QDir(srcimage).entryList(QDir::Files).size(), 5) << "the photos are copied into the project";

    QWidget window;
    EditDataManagerBase* data = open(view, window);
    ASSERT_TRUE(data);
    ASSERT_GE(data->previewCount(), 1u);
    const QStringList shown = slotPhotos(*data);
    QStringList expected;
    for (const QString& photo : photos)
        expected.append(QFileInfo(photo).fileName());
    expected.sort();
    EXPECT_EQ(shown, expected) << "every photo in one slot";
    const quint32 pages = data->previewCount();
    ASSERT_TRUE(view.canDestroyView());
    view.destroyView();
    view.unInitialize();

    PhotoLayoutPrintEditView reopened;
    reopened.setPrintMain(&main);
    reopened.initialize();
    ASSERT_EQ(reopened.setProject(projectId), kStatusOK);
    QWidget second;
    EditDataManagerBase* again = open(reopened, second);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->previewCount(), pages);
    EXPECT_EQ(slotPhotos(*again), expected);
    reopened.destroyView();
    reopened.unInitialize();
}

} // namespace
