// The plug-in's entry points: which selections are refused with which message, which dialog
// opens with which files, and the catalog's registration paused exactly once per dialog.
#include "printplugin/base/PrintDefaultPrinterNames.h"
#include "printplugin/base/PrintOrderManager.h"
#include "printplugin/image/ImagePrintDialogController.h"
#include "printplugin/image/ImagePrintOrder.h"
#include "printplugin/image/ImagePrintSource.h"
#include "printplugin/pdf/PDFPrintDialogController.h"
#include "printplugin/tests/DialogTestSupport.h"
#include "printplugin/tests/PrintTestSupport.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "catalog/db/CORVEXHelper.h"

#include "platform/core/ClassRegistry.h"
#include "platform/testsupport/TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Builds a temporary home with small pictures, PDFs, text files and folders, then sends selections
// of them through the print entry points. Two helpers watch each call: one collects the alert
// texts, the other runs a callback on a dialog that opens and records that it ran. The callbacks
// cancel the dialog, so the entry points return false both for a refusal and for an opened dialog,
// and the tests tell the two apart by ran() and the texts. The catalog's stop count is shared
// through a singleton and has to be back at 0 after the calls.
class Entry : public ::testing::Test {
protected:
    testsupport::TempHome home;
    QString folder;

    void SetUp() override
    {
        setResidence(QStringLiteral("US"));
        // A fatal assertion in SetUp keeps the test body from running, so no test works on
        // half-made files.
        ASSERT_TRUE(resetFakeEngine());
        folder = home.file(QStringLiteral("PrintSettings"));
        QDir().mkpath(folder);
        // mkpath also creates missing parents, so this makes the "files" directory that the writes
        // below need.
        QDir().mkpath(file("folder"));
        QDir().mkpath(file("folder2"));
        ASSERT_TRUE(writeHalvesImage(file("a.jpg"), QSize(60, 40), Qt::red, Qt::blue));
        ASSERT_TRUE(writeHalvesImage(file("b.png"), QSize(60, 40), Qt::red, Qt::blue));
        ASSERT_TRUE(writeHalvesImage(file(".hidden.jpg"), QSize(60, 40), Qt::red, Qt::blue));
        for (const char* name : {"p1.pdf", "p2.pdf", "p3.pdf"})
            ASSERT_TRUE(writePdf(file(name), {QSizeF(200, 300)}, {Qt::green}));
        for (const char* name : {"notes.txt", "other.txt"}) {
            // The QFile is closed, and its text flushed, when it goes out of scope at the end of
            // each pass.
            QFile text(file(name));
            ASSERT_TRUE(text.open(QIODevice::WriteOnly));
            text.write("plain text\n");
        }
    }
    // Builds a path without checking that it exists, which lets a case name a file such as
    // missing.jpg. The name is read as Latin-1, while files() passes UTF-8 bytes, so names have to
    // stay ASCII.
    QString file(const char* name) const { return home.file(QStringLiteral("files/") + QLatin1String(name)); }
    // Keeps the order of the names, which matters where a focus index picks one of them; an empty
    // list stays empty.
    QStringList files(const QStringList& names) const
    {
        QStringList out;
        for (const QString& name : names)
            out << file(name.toUtf8().constData());
        return out;
    }
};

} // namespace

TEST_F(Entry, SelectionsThatCannotBePrintedAreRefusedWithTheirMessage)
{
    QDir().mkpath(home.file("files"));
    struct Case {
        QStringList names;
        qint32 code;
    };
    // One printable kind beside anything of another kind is a mixed selection, as b.png with
    // notes.txt. Two text files, with no printable kind among them, are an invalid format instead.
    // A folder does not make a selection mixed: with missing.jpg it gives the invalid image
    // message.
    const Case cases[] = {
        {{}, PrintDialogUtility::kNoFileSelected},
        {{".hidden.jpg"}, PrintDialogUtility::kInvalidImageSelected},
        {{"folder", "missing.jpg"}, PrintDialogUtility::kInvalidImageSelected},
        {{"b.png", "notes.txt"}, PrintDialogUtility::kMixedFileFormat},
        {{"a.jpg", "p1.pdf"}, PrintDialogUtility::kMixedFileFormat},
        {{"p1.pdf", "notes.txt"}, PrintDialogUtility::kMixedFileFormat},
        {{"notes.txt", "other.txt"}, PrintDialogUtility::kInvalidFileFormat},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so texts holds only this case's messages.
        AlertAnswerer answers;
        // Should a dialog open after all, it is cancelled and the failure shows up as ran() being
        // true.
        DialogDriver driver([](PrintDialogControllerBase* dialog) { dialog->cancelButton(); });
        EXPECT_FALSE(PrintOrderManager().filePrintDialog(nullptr, folder, files(c.names), 0)) << c.names.join(' ').toStdString();
        EXPECT_FALSE(driver.ran()) << "no dialog opens for " << c.names.join(' ').toStdString();
        // Comparing the whole list also proves that the message is shown once, with no second
        // alert after it.
        EXPECT_EQ(answers.texts, QStringList {PrintDialogUtility::messageText(c.code, {})}) << c.names.join(' ').toStdString();
    }
    EXPECT_EQ(CORVEXHelper::instance()->stopNestCount(), 0);
}

TEST_F(Entry, TheDialogOfTheFilesKindOpensWithTheAcceptedFilesWhileTheCatalogIsPausedOnce)
{
    struct Case {
        QStringList names;
        quint32 focus;
        QStringList imageDialogFiles; // empty: the PDF dialog
        QString pdf;
    };
    // The focus index counts the accepted files, not the selected ones. With p1, p2, p3 a focus of
    // 1 opens p2.pdf, and 7 is out of range and falls back to the first. In the last case index 3
    // of the selection would be p2.pdf, but without the two folders only two files remain, so 3 is
    // out of range and p1.pdf opens.
    const Case cases[] = {
        {{"a.jpg", "folder"}, 0, {"a.jpg"}, {}},
        {{"a.jpg", "b.png", ".hidden.jpg"}, 0, {"a.jpg", "b.png"}, {}},
        {{"p1.pdf", "p2.pdf", "p3.pdf"}, 1, {}, "p2.pdf"},
        {{"p1.pdf", "p2.pdf", "p3.pdf"}, 7, {}, "p1.pdf"},
        {{"folder", "folder2", "p1.pdf", "p2.pdf"}, 3, {}, "p1.pdf"},
    };
    for (const Case& c : cases) {
        QStringList opened;
        QString pdf;
        // A count that cannot occur, so the check for 1 fails if the callback never runs.
        int pausesInside = -1;
        DialogDriver driver([&](PrintDialogControllerBase* dialog) {
            pausesInside = CORVEXHelper::instance()->stopNestCount();
            // Both kinds are asked for their current dialog. The kind that is not open leaves its
            // variable empty, and the comparisons below expect exactly that.
            if (auto* image = ImagePrintDialogController::current())
                for (const auto& order : image->printSource()->printOrders())
                    opened << order->sourcePath();
            if (auto* pdfDialog = PDFPrintDialogController::current())
                pdf = pdfDialog->sourcePath();
            // Cancelling comes last, because the values above have to be read while the dialog is
            // still open.
            dialog->cancelButton();
        });
        EXPECT_FALSE(PrintOrderManager().filePrintDialog(nullptr, folder, files(c.names), c.focus)) << "cancelled";
        ASSERT_TRUE(driver.ran()) << c.names.join(' ').toStdString();
        // For the PDF cases the expected list is empty, so this also shows that no picture dialog
        // was current.
        EXPECT_EQ(opened, files(c.imageDialogFiles));
        EXPECT_EQ(pdf, c.pdf.isEmpty() ? QString() : file(c.pdf.toUtf8().constData()));
        EXPECT_EQ(pausesInside, 1);
        EXPECT_EQ(CORVEXHelper::instance()->stopNestCount(), 0) << "resumed once";
    }
}

TEST_F(Entry, DialogEntriesWithoutInputOrOverTheLimitOpenNothingAndResume)
{
    // One answerer and one driver serve the whole test. The texts add up and are cleared between
    // the steps, while ran() covers every call made so far.
    AlertAnswerer answers;
    DialogDriver driver([](PrintDialogControllerBase* dialog) { dialog->cancelButton(); });
    EXPECT_FALSE(PrintOrderManager::imagePrintDialog(nullptr, folder, {}));
    EXPECT_FALSE(PrintOrderManager::pdfPrintDialog(nullptr, folder, {}));
    EXPECT_FALSE(PrintOrderManager().workshopPrintDialog(nullptr, folder, nullptr));
    EXPECT_TRUE(answers.texts.isEmpty()) << "a missing input shows nothing";

    // The same path 1001 times: repeats are not merged, so they count towards the limit.
    QStringList many;
    for (int i = 0; i < 1001; ++i)
        many << file("a.jpg");
    EXPECT_FALSE(PrintOrderManager::imagePrintDialog(nullptr, folder, many));
    EXPECT_EQ(answers.texts, QStringList {PrintDialogUtility::messageText(PrintDialogUtility::kSelectableImageCountOver, {})});
    EXPECT_FALSE(driver.ran());
    EXPECT_EQ(CORVEXHelper::instance()->stopNestCount(), 0);

    // A PDF that does not open is refused before the dialog.
    answers.texts.clear();
    // Calling the PDF entry directly skips the choice by file kind, so the text file gets as far
    // as being opened as a PDF.
    EXPECT_FALSE(PrintOrderManager::pdfPrintDialog(nullptr, folder, file("notes.txt")));
    EXPECT_EQ(answers.texts, QStringList {PrintDialogUtility::messageText(PrintDialogUtility::kUnsupportedPdf, {})});
    EXPECT_EQ(CORVEXHelper::instance()->stopNestCount(), 0);

    // A PDF whose owner forbids printing (qpdf's print=none) is not offered for printing.
    answers.texts.clear();
    const QString owned = file("owned.pdf");
    // The "--" ends the encryption options; the input and output paths follow it. execute()
    // returns the exit code, or a negative value if qpdf cannot be started, so the program has to
    // be installed for this test.
    ASSERT_EQ(QProcess::execute(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QString(), QStringLiteral("owner"),
                                                        QStringLiteral("256"), QStringLiteral("--print=none"),
                                                        QStringLiteral("--modify=none"), QStringLiteral("--"),
                                                        file("p1.pdf"), owned}),
              0);
    EXPECT_FALSE(PrintOrderManager::pdfPrintDialog(nullptr, folder, owned));
    // The message names the file without its folder.
    EXPECT_EQ(answers.texts,
              QStringList {PrintDialogUtility::messageText(PrintDialogUtility::kPdfPrintingNotAllowed, QStringLiteral("owned.pdf"))});
    EXPECT_FALSE(driver.ran());
    EXPECT_EQ(CORVEXHelper::instance()->stopNestCount(), 0);
}

TEST_F(Entry, TheClassIsFoundByNameAndKeepsTheDefaultPrinterForEveryMode)
{
    std::unique_ptr<IPrintOrderManager> manager =
        platform::ClassRegistry::createAs<IPrintOrderManager>(QStringLiteral("PrintOrderManager"));
    ASSERT_TRUE(manager);
    manager->setDefaultPrinterName(QStringLiteral("Office"));
    // One call sets the name for modes 0, 1 and 2. It is read back through static functions, not
    // through the manager that stored it.
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_EQ(PrintDefaultPrinterNames::name(mode), QStringLiteral("Office"));
    // A cancelled dialog keeps them.
    DialogDriver driver([](PrintDialogControllerBase* dialog) { dialog->cancelButton(); });
    EXPECT_FALSE(manager->filePrintDialog(nullptr, folder, {file("a.jpg")}, 0));
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(PrintDefaultPrinterNames::name(0), QStringLiteral("Office"));
    // The names outlive the manager, so they are cleared to keep them out of later tests.
    PrintDefaultPrinterNames::clearAll();
}
