/*
 * Takes a print add-on's project through making, closing, reopening and printing, and notes in a
 * RoundTrip what was seen at each stage. PrintAddOnHome sets up the folders and the sample theme,
 * initializes the add-on for as long as it lives, and opens views in a window. runRoundTrip fills
 * the record and expectKeptAndPrinted judges it afterwards, so the first must have run before the
 * second means anything. Printing is tried only where a test printer is available. The preview
 * checks stand apart and need just a project folder and an output folder.
 */
#include "editor/tests/PrintAddOnRoundTrip.h"

#include "editor/main/ProposalPreviewExec.h"

#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/page/EditPrintData.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/tests/EditorPhotos.h"
#include "editor/view/EditViewStatus.h"

#include "printplugin/base/PrintOrderManager.h"
#include "editor/helper/EditPaperSize.h"
#include "printplugin/tests/CupsTestSupport.h"
#include "printplugin/tests/DialogTestSupport.h"
#include "printengine/tests/TestPrintView.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace edittest {

namespace {

// Calls itself for each subfolder; NoDotAndDotDot keeps it from descending into the folder itself
// or climbing to its parent. The target folder is made first because QFile::copy creates none. A
// file already present at the target stays as it is.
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

} // namespace

PrintAddOnHome::PrintAddOnHome(PrintMainBase& main, const QString& addOn, bool withTheme)
    : m_main(main)
    , m_addOn(addOn)
{
    // Both folders exist before the add-on is initialized with the host that names them.
    host.dataRoot = home.file(QStringLiteral("addon"));
    host.tempRoot = home.file(QStringLiteral("addontemp"));
    QDir().mkpath(host.dataRoot);
    QDir().mkpath(host.tempRoot);
    main.initialize(&host);
    if (withTheme)
        installTheme();
}

// Returns an empty string, and leaves the stored identifier alone, when the add-on has no sample
// theme. The copied folder keeps its full name, while the identifier drops the last suffix only: a
// folder "a.b.c" gives "a.b".
QString PrintAddOnHome::installTheme()
{
    const QString sample = sampleTheme(m_addOn);
    if (sample.isEmpty())
        return {};
    copyTree(sample, host.dataRoot + '/' + m_addOn + "/template/" + QFileInfo(sample).fileName());
    m_themeId = QFileInfo(sample).completeBaseName();
    return m_themeId;
}

PrintAddOnHome::~PrintAddOnHome()
{
    // The add-on was given the address of host, a member of this object. Members are destroyed
    // after this body has run, so host is still there during the call.
    m_main.unInitialize();
}

// Returns null when the view, its screen or the workshop view can't be made, so callers must test
// the result. The data manager is reached through the view's screen and should not be used once
// the view is destroyed.
EditDataManagerBase* PrintAddOnHome::open(EditViewBase& view, QWidget& window)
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

// Lists the photos in the slots by the names of their source files. A slot may point at a file
// with another name, so files are matched by content; one that equals no source keeps its own
// name. A photo used in two slots is listed twice, and sorting makes two lists comparable whatever
// the order of the objects.
QStringList slotPhotos(const EditDataManagerBase& data, const QStringList& sources)
{
    QList<QPair<QByteArray, QString>> originals;
    for (const QString& source : sources)
        originals.append({ testsupport::readFile(source), QFileInfo(source).fileName() });
    QStringList names;
    for (const auto* sets : { &data.templateObjectsInfo(), &data.editableObjectsInfo() })
        for (const QVariant& objects : *sets)
            for (const QVariant& object : objects.toMap().value(editkeys::kEditObjects).toMap())
                if (const QString path = object.toMap().value(editkeys::kSlotImagePath).toString(); !path.isEmpty()) {
                    QString name = QFileInfo(path).fileName();
                    const QByteArray bytes = originals.isEmpty() ? QByteArray() : testsupport::readFile(path);
                    // The loop runs on after a match, so among sources with equal content the last
                    // one gives the name.
                    for (const auto& [content, original] : std::as_const(originals))
                        if (content == bytes)
                            name = original;
                    names.append(name);
                }
    names.sort();
    return names;
}

// Replaces the value of every subCategory attribute in the project's theme. True means that the
// file was written, not that an attribute was found. The text is read completely before the file
// is opened again, as Truncate empties it.
bool setThemeSubCategory(const QString& projectFolder, const QString& subCategory)
{
    QFile file(projectFolder + "/template/theme.xml");
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    text.replace(QRegularExpression("subCategory=\"[^\"]*\""), "subCategory=\"" + subCategory + '"');
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) > 0;
}

void expectKeptAndPrinted(const RoundTrip& trip)
{
    EXPECT_EQ(trip.reopenedSheets, trip.sheets);
    EXPECT_EQ(trip.reopenedSlotPhotos, trip.slotPhotos);
    // A negative page count stands for a run without printing, so only the reopened project is
    // compared.
    if (trip.printedPages < 0)
        return;
    if (trip.printAllowed) {
        EXPECT_TRUE(trip.printed) << trip.printMessages.join(" / ").toStdString();
        EXPECT_EQ(trip.printedPages, int(trip.sheets)) << "one printed page per sheet";
        // The project's own sheet, not the printer's default one.
        EXPECT_NEAR(trip.printedMediaBox.width(), trip.paperPoints.width(), 1.0);
        EXPECT_NEAR(trip.printedMediaBox.height(), trip.paperPoints.height(), 1.0);
    } else {
        // When the print button was off, the refusal has to be complete: no success, no pages, and
        // the message that explains it.
        EXPECT_FALSE(trip.printed);
        EXPECT_EQ(trip.printedPages, 0) << "nothing reaches the printer";
        EXPECT_TRUE(trip.printMessages.contains(QStringLiteral("The selected printer does not support this paper size.")))
            << trip.printMessages.join(" / ").toStdString();
    }
}

// Returns nothing because the ASSERT macros need a void function. A failed one leaves the record
// half filled, so the caller should check for fatal failures before judging it.
void runRoundTrip(PrintAddOnHome& home, PrintMainBase& main,
                  const std::function<std::unique_ptr<EditViewBase>()>& makeView, int photoCount, RoundTrip* out)
{
    ASSERT_FALSE(home.themeId().isEmpty()) << "the add-on has a sample theme";
    const QStringList photos = writePhotos(home.file("Pictures"), photoCount);
    ASSERT_EQ(photos.size(), photoCount);
    const QString addOn = main.addonName();
    {
        const auto view = makeView();
        view->setPrintMain(&main);
        view->initialize();
        ASSERT_EQ(view->setLiaisonParameters(addOn, nullptr,
                                             { QVariantMap { { "theme", home.themeId() }, { "images", photos } } }),
                  kStatusOK);
        QVariantMap info;
        ASSERT_EQ(view->createProject(&info), kStatusOK);
        out->projectId = info.value("identifier").toString();
        ASSERT_FALSE(out->projectId.isEmpty());
        QWidget window;
        EditDataManagerBase* data = home.open(*view, window);
        ASSERT_TRUE(data);
        // Taken while the first view is still open; the same two values are read again after
        // reopening.
        out->sheets = data->previewCount();
        out->slotPhotos = slotPhotos(*data, photos);
        ASSERT_TRUE(view->canDestroyView()) << "the new project is saved";
        view->destroyView();
        view->unInitialize();
    }

    const auto view = makeView();
    view->setPrintMain(&main);
    view->initialize();
    // The second view is given the identifier alone, so theme and photos have to come from the
    // saved project.
    ASSERT_EQ(view->setProject(out->projectId), kStatusOK);
    QWidget window;
    EditDataManagerBase* data = home.open(*view, window);
    ASSERT_TRUE(data);
    out->reopenedSheets = data->previewCount();
    out->reopenedSlotPhotos = slotPhotos(*data, photos);

    QString missing;
    // Without a printer the block is skipped and the print fields keep the values the record came
    // with.
    if (testsupport::IppTestPrinter::isAvailable(&missing)) {
        testsupport::ScopedEnv env;
        testsupport::IppTestPrinter printer { addOn, testsupport::IppTestPrinter::photoPrinterAttributes() };
        QString error;
        ASSERT_TRUE(useIppPrinter(printer, env, &error)) << error.toStdString();
        auto* screen = dynamic_cast<EditViewBaseController*>(view->editViewBaseController());
        auto print = EditPrintData::create(data->paperSize(), data->paperOrientation(), screen);
        ASSERT_TRUE(print) << "the project's paper is one the print plug-in knows";
        const std::shared_ptr<const EditPaperSize> paper = data->paperSize();
        ASSERT_TRUE(paper);
        out->paperPoints = QSizeF(paper->width().PT(), paper->height().PT());
        // The paper's width and height are turned for landscape: 200 x 300 points becomes 300 x
        // 200, to match the page box of the printed document.
        if (data->paperOrientation() == QLatin1String("Landscape"))
            out->paperPoints.transpose();
        const QString folder = home.file("PrintSettings");
        QDir().mkpath(folder);
        // Texts from making and opening the project are cleared, so that printMessages holds only
        // what printing brought up.
        home.answers.texts.clear();
        // Pressed as a person presses it: a button that is off does nothing.
        DialogDriver driver([out](PrintDialogControllerBase* dialog) {
            // The button's state is read before the click, as the click may close the dialog.
            out->printAllowed = dialog->printPushButton()->isEnabled();
            QTest::mouseClick(dialog->printPushButton(), Qt::LeftButton);
            if (dialog->window()->isVisible())
                dialog->cancelButton();
        });
        out->printed = PrintOrderManager().workshopPrintDialog(nullptr, folder, print.get());
        out->printMessages = home.answers.texts;
        const QStringList documents = printer.documents(out->printed ? 1 : 0, out->printed ? 5000 : 0);
        // Zero marks that printing was tried, which keeps expectKeptAndPrinted from skipping its
        // print checks even when no document arrived.
        out->printedPages = 0;
        if (!documents.isEmpty()) {
            const PdfFacts facts = pdfFacts(documents.first());
            out->printedPages = facts.pages;
            out->printedMediaBox = facts.mediaBox;
        }
    }
    view->destroyView();
    view->unInitialize();
}

// The failing requests run before the good one, because the check that they write nothing relies
// on preview.png not being there yet.
void expectProposalPreviews(ProposalPreviewExec& exec, const QString& projectFolder, const QString& outDir)
{
    const QString action = exec.previewAction();
    QDir().mkpath(outDir);
    const QString png = outDir + QStringLiteral("/preview.png");
    const QVariantMap good { { "vapPath", projectFolder }, { "imageSize", 210 }, { "previewImagePath", png } };
    struct Case {
        const char* key;
        QVariant value; // invalid: the key is left out
    };
    // Each request differs from the good one in a single key, so a refusal can be traced to that
    // key. The text "210" must be refused although the number 210 is accepted.
    for (const Case& c : { Case { "vapPath", {} }, Case { "imageSize", {} }, Case { "previewImagePath", {} },
                           Case { "imageSize", 0 }, Case { "imageSize", "210" }, Case { "imageSize", 100000 },
                           Case { "vapPath", outDir + QStringLiteral("/nowhere.lmq") } }) {
        QVariantMap broken = good;
        if (c.value.isValid())
            broken.insert(c.key, c.value);
        else
            broken.remove(c.key);
        EXPECT_FALSE(exec.run(action, broken)) << c.key << " " << c.value.toString().toStdString();
    }
    EXPECT_FALSE(exec.run(action + QStringLiteral("X"), good)) << "another action";
    EXPECT_FALSE(QFileInfo::exists(png)) << "a failed request writes nothing";

    ASSERT_TRUE(exec.run(action, good));
    const QImage preview(png);
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(std::max(preview.width(), preview.height()), 210);
    // A preview of 210 x 148 passes, while a strip of 210 x 90 fails.
    EXPECT_GE(std::min(preview.width(), preview.height()), 100) << "the paper's proportions";
    // Some of the page is drawn: not every pixel is the sheet's white.
    bool drawn = false;
    // Looks at every third pixel in both directions and stops at the first that isn't white; 210 x
    // 148 needs at most 70 x 50 looks.
    for (int y = 0; y < preview.height() && !drawn; y += 3)
        for (int x = 0; x < preview.width() && !drawn; x += 3)
            drawn = preview.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(drawn);
}

} // namespace edittest
