// A real project printed through the project print dialog to an IPP Everywhere printer: the
// dialog pulls the project's pages through the editor's print data, and the printer's
// document holds the photos where the page shows them.
#include "EditorFixtures.h"
#include "EditorPhotos.h"
#include "EditorScreen.h"

#include "editor/model/EditDataManagerBase.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/EditPrintData.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/view/EditViewStatus.h"

#include "printplugin/base/PrintOrderManager.h"
#include "printplugin/tests/CupsTestSupport.h"
#include "printplugin/tests/DialogTestSupport.h"
#include "printengine/tests/TestPrintView.h"
#include "templates/theme/ThemeUtility.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace {

using testsupport::IppTestPrinter;

TEST(ProjectPrint, TheProjectDialogPrintsTheProjectsPagesWithTheirPhotos)
{
    QString missing;
    if (!IppTestPrinter::isAvailable(&missing))
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    edittest::AddOnFixture addOn;
    testsupport::ScopedEnv env;
    IppTestPrinter printer { QStringLiteral("Project Photo"), IppTestPrinter::photoPrinterAttributes() };
    QString error;
    ASSERT_TRUE(useIppPrinter(printer, env, &error)) << error.toStdString();

    edittest::PhotoLayoutView view;
    ASSERT_NO_FATAL_FAILURE(edittest::createThemedProject(view, addOn.main, "PhotoLayoutPrint"));
    ProjectFileManager& files = *view.projectFileManager();
    ASSERT_EQ(edittest::writePhotos(files.pathAddOnXPrintWorkXPrintLmqWorkSrcimage(), 6).size(), 6);
    QWidget window;
    QWidget* page = nullptr;
    QWidget* control = nullptr;
    QMenu* menu = nullptr;
    ASSERT_EQ(view.createView(&window, &page, &control, &menu), kStatusOK);
    auto* screen = dynamic_cast<EditViewBaseController*>(view.editViewBaseController());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->startCreateWorkshopView());
    EditDataManagerBase* data = screen->dataManager();
    ASSERT_EQ(data->previewCount(), 2u);

    // The project's own paper when the table knows it, else its page in points.
    auto print = EditPrintData::create(data->paperSize(), data->paperOrientation(), screen);
    if (!print)
        print = std::make_unique<EditPrintData>(QStringLiteral("4x6"), data->pageSizeInPoints().transposed(),
                                                QStringLiteral("Landscape"), screen);
    AlertAnswerer answers;
    const QString folder = addOn.home.file(QStringLiteral("PrintSettings"));
    QDir().mkpath(folder);
    DialogDriver driver([](PrintDialogControllerBase* dialog) { dialog->printButton(); });
    ASSERT_TRUE(PrintOrderManager().workshopPrintDialog(nullptr, folder, print.get()))
        << answers.texts.join(" / ").toStdString();
    const QStringList documents = printer.documents(1);
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(pdfFacts(documents.first()).pages, 2);
    // The first slot's photo lies in the page's upper left quarter: strongly coloured there.
    const QImage printed = pdfPageImage(documents.first(), 1, 40);
    ASSERT_FALSE(printed.isNull());
    if (const QString dir = qEnvironmentVariable("LUMENO_EDITOR_SHOT_DIR"); !dir.isEmpty())
        printed.save(dir + "/ipp-page1.png");
    int coloured = 0;
    for (int y = printed.height() / 8; y < printed.height() / 2; y += 3)
        for (int x = printed.width() / 8; x < printed.width() / 2; x += 3)
            if (printed.pixelColor(x, y).hsvSaturation() > 100)
                ++coloured;
    EXPECT_GT(coloured, 20);
    // The second page holds two photos for its four slots: the empty lower ones print as the
    // white sheet, without the shadow the theme draws behind a photo.
    const QImage second = pdfPageImage(documents.first(), 2, 40);
    ASSERT_FALSE(second.isNull());
    for (const QPointF at : {QPointF(0.26, 0.74), QPointF(0.74, 0.74)}) {
        const QColor c = second.pixelColor(int(at.x() * second.width()), int(at.y() * second.height()));
        EXPECT_GE(std::min({c.red(), c.green(), c.blue()}), 245) << at.x() << "," << at.y() << " " << c.name().toStdString();
    }
    view.destroyView();
    view.unInitialize();
}

} // namespace
