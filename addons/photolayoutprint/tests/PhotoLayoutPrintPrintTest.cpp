// A photo layout project made by the add-on's liaison from the sample theme with five photos,
// saved, opened again and printed through the project print dialog to an IPP Everywhere
// printer: the printer receives one page per sheet of the project.
#include "addons/photolayoutprint/PhotoLayoutPrintEditView.h"
#include "addons/photolayoutprint/PhotoLayoutPrintMain.h"

#include "editor/model/EditDataManagerBase.h"
#include "editor/page/EditPrintData.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/tests/EditorFixtures.h"
#include "editor/tests/EditorPhotos.h"
#include "editor/view/EditViewStatus.h"

#include "printplugin/base/PrintOrderManager.h"
#include "printplugin/tests/CupsTestSupport.h"
#include "printplugin/tests/DialogTestSupport.h"
#include "printengine/tests/TestPrintView.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using testsupport::IppTestPrinter;

class TestMain : public PhotoLayoutPrintMain {
public:
    QString addonName() const override { return QStringLiteral("PhotoLayoutPrint"); }
};

void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            copyTree(entry.filePath(), to + '/' + entry.fileName());
        else
            QFile::copy(entry.filePath(), to + '/' + entry.fileName());
    }
}

TEST(PhotoLayoutPrint, AReopenedProjectPrintsEverySheet)
{
    QString missing;
    if (!IppTestPrinter::isAvailable(&missing))
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    testsupport::TempHome home;
    edittest::FakeHost host;
    host.dataRoot = home.file("addon");
    host.tempRoot = home.file("addontemp");
    QDir().mkpath(host.tempRoot);
    TestMain main;
    main.initialize(&host);
    const QString sample = edittest::sampleTheme("PhotoLayoutPrint");
    ASSERT_FALSE(sample.isEmpty());
    copyTree(sample, host.dataRoot + "/PhotoLayoutPrint/template/" + QFileInfo(sample).fileName());
    const QStringList photos = edittest::writePhotos(home.file("Pictures"), 5);

    QString projectId;
    {
        PhotoLayoutPrintEditView view;
        view.setPrintMain(&main);
        view.initialize();
        ASSERT_EQ(view.setLiaisonParameters("PhotoLayoutPrint", nullptr,
                                            { QVariantMap { { "theme", QFileInfo(sample).completeBaseName() },
                                                            { "images", photos } } }),
                  kStatusOK);
        QVariantMap info;
        ASSERT_EQ(view.createProject(&info), kStatusOK);
        projectId = info.value("identifier").toString();
        QWidget window;
        QWidget* page = nullptr;
        QWidget* control = nullptr;
        QMenu* menu = nullptr;
        ASSERT_EQ(view.createView(&window, &page, &control, &menu), kStatusOK);
        auto* screen = dynamic_cast<EditViewBaseController*>(view.editViewBaseController());
        ASSERT_TRUE(screen && screen->startCreateWorkshopView());
        ASSERT_TRUE(view.canDestroyView());
        view.destroyView();
        view.unInitialize();
    }

    testsupport::ScopedEnv env;
    IppTestPrinter printer { QStringLiteral("Photo Layout"), IppTestPrinter::photoPrinterAttributes() };
    QString error;
    ASSERT_TRUE(useIppPrinter(printer, env, &error)) << error.toStdString();
    PhotoLayoutPrintEditView view;
    view.setPrintMain(&main);
    view.initialize();
    ASSERT_EQ(view.setProject(projectId), kStatusOK);
    QWidget window;
    QWidget* page = nullptr;
    QWidget* control = nullptr;
    QMenu* menu = nullptr;
    ASSERT_EQ(view.createView(&window, &page, &control, &menu), kStatusOK);
    auto* screen = dynamic_cast<EditViewBaseController*>(view.editViewBaseController());
    ASSERT_TRUE(screen && screen->startCreateWorkshopView());
    EditDataManagerBase* data = screen->dataManager();
    // Four slots a sheet: five photos make two sheets.
    ASSERT_EQ(data->previewCount(), 2u);
    auto print = EditPrintData::create(data->paperSize(), data->paperOrientation(), screen);
    ASSERT_TRUE(print) << "the project's paper is one the print plug-in knows";
    edittest::AlertAnswerer answers;
    const QString folder = home.file("PrintSettings");
    QDir().mkpath(folder);
    DialogDriver driver([](PrintDialogControllerBase* dialog) { dialog->printButton(); });
    ASSERT_TRUE(PrintOrderManager().workshopPrintDialog(nullptr, folder, print.get()))
        << answers.texts.join(" / ").toStdString();
    const QStringList documents = printer.documents(1);
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(pdfFacts(documents.first()).pages, 2);
    view.destroyView();
    view.unInitialize();
    main.unInitialize();
}

} // namespace
