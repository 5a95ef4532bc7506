/*
 * Sorts the chosen files into images, PDFs and others, and sends them to the one dialog that fits
 * or refuses them with a message. Each of the three dialog runners pauses the catalog's
 * registration, runs its mode's dialog modally and, when it printed, clears the printer name
 * remembered for that mode. An image dialog takes all the accepted files, a PDF dialog a single
 * one. Project data skips the sorting and goes straight to its runner.
 */
#include "printplugin/base/PrintOrderManager.h"

#include "printplugin/base/PrintDefaultPrinterNames.h"
#include "common/contract/IPrintData.h"
#include "printplugin/image/ImagePrintDialogController.h"
#include "printplugin/pdf/PDFPrintDialogController.h"
#include "printplugin/utility/PrintDialogUtility.h"
#include "printplugin/workshop/WorkshopPrintDialogController.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/util/FileUtility.h"

#include "platform/core/ClassRegistry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeDatabase>

#include <mutex>

namespace {

// One pause of the catalog's background registration for the length of a dialog.
class RegistrationPause {
public:
    RegistrationPause()
        : m_catalog(CORVEXHelper::instance())
    {
        // The catalog is looked up once and kept, so that the stop and the later start reach the
        // same object; without a catalog both are skipped.
        if (m_catalog)
            m_catalog->stopBackgroundRegistering();
    }
    ~RegistrationPause()
    {
        if (m_catalog)
            m_catalog->startBackgroundRegistering();
    }
    // A copy would start the registering again from its own destructor, perhaps with the dialog
    // still open.
    RegistrationPause(const RegistrationPause&) = delete;
    RegistrationPause& operator=(const RegistrationPause&) = delete;

private:
    CORVEXHelper* m_catalog;
};

// The mode numbers that PrintDefaultPrinterNames is called with. They are not the FileCategory
// values: PDF is 1 as a category but 2 as a mode, so the two must not be exchanged.
constexpr int kImageMode = 0;
constexpr int kProjectMode = 1;
constexpr int kPdfMode = 2;

} // namespace

bool PrintOrderManager::filePrintDialog(QWidget* owner, const QString& directory, const QStringList& paths,
                                        quint32 focusIndex)
{
    return filePrintDialogWithPaths(owner, directory, paths, focusIndex);
}

bool PrintOrderManager::workshopPrintDialog(QWidget* owner, const QString& directory, platform::Object* printData)
{
    // Null, or an object that does not implement IPrintData, becomes null here; the runner then
    // returns false without a message.
    return workshopPrintDialogWithData(owner, directory, dynamic_cast<IPrintData*>(printData));
}

void PrintOrderManager::setDefaultPrinterName(const QString& printerName)
{
    PrintDefaultPrinterNames::setForAllModes(printerName);
    // The remembered names go when the application terminates.
    static std::once_flag connected;
    // The flag is used up only when an application object exists, so a call made before that
    // leaves the connection to a later one. However often the name is set, the clearing is
    // connected once.
    if (QCoreApplication* app = QCoreApplication::instance())
        std::call_once(connected, [app] {
            QObject::connect(app, &QCoreApplication::aboutToQuit, [] { PrintDefaultPrinterNames::clearAll(); });
        });
}

void PrintOrderManager::checkSupportPrint(const QString& path, bool* exists, qint32* fileCategory)
{
    // Both results are optional. An empty or missing path gives false and kOther, so kOther alone
    // does not tell that the file is there.
    qint32 category = kOther;
    const QFileInfo info(path);
    const bool found = !path.isEmpty() && info.exists();
    if (exists)
        *exists = found;
    if (found) {
        // Folders are told apart before the type lookup, so a folder named "a.pdf" is a folder and
        // not a PDF.
        if (info.isDir()) {
            category = kFolder;
        } else {
            const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
            if (type.isValid()) {
                // Types that the MIME database derives from one of these count as well, not just
                // exact matches.
                if (type.inherits(QStringLiteral("image/jpeg")) || type.inherits(QStringLiteral("image/tiff"))
                    || type.inherits(QStringLiteral("image/png")))
                    category = kImage;
                else if (type.inherits(QStringLiteral("application/pdf")))
                    category = kPDF;
            }
        }
    }
    if (fileCategory)
        *fileCategory = category;
}

bool PrintOrderManager::filePrintDialogWithPaths(QWidget* owner, const QString& directory, const QStringList& paths,
                                                 quint32 focusIndex)
{
    if (paths.isEmpty()) {
        PrintDialogUtility::showMessage(PrintDialogUtility::kNoFileSelected);
        return false;
    }
    QStringList accepted;
    bool images = false;
    bool pdfs = false;
    bool others = false;
    for (const QString& path : paths) {
        // Missing, hidden and unreadable files are dropped silently: with three paths and one
        // hidden, the other two go on. A message appears only when nothing is left.
        if (!FileUtility::fileExistsAtPath(path) || FileUtility::isHiddenFileAtPath(path)
            || !FileUtility::hasReadablePermissionAtPath(path))
            continue;
        bool exists = false;
        qint32 category = kOther;
        checkSupportPrint(path, &exists, &category);
        if (!exists || category == kFolder)
            continue;
        // Files of other kinds are kept too, since the checks below need them to tell a mixed
        // selection from an unsupported one.
        accepted.append(path);
        images = images || category == kImage;
        pdfs = pdfs || category == kPDF;
        others = others || category == kOther;
    }
    if (accepted.isEmpty()) {
        PrintDialogUtility::showMessage(PrintDialogUtility::kInvalidImageSelected);
        return false;
    }
    // A JPEG with a PDF, or either with a text file, is refused as mixed. Text files alone pass
    // this test, match neither dialog and end at the invalid-format message.
    if ((images && pdfs) || ((images || pdfs) && others)) {
        PrintDialogUtility::showMessage(PrintDialogUtility::kMixedFileFormat);
        return false;
    }
    if (images)
        return imagePrintDialog(owner, directory, accepted);
    if (pdfs) {
        const QString path = focusIndex < quint32(accepted.size()) ? accepted.at(int(focusIndex)) : accepted.first();
        return pdfPrintDialog(owner, directory, path);
    }
    PrintDialogUtility::showMessage(PrintDialogUtility::kInvalidFileFormat);
    return false;
}

bool PrintOrderManager::imagePrintDialog(QWidget* owner, const QString& directory, const QStringList& paths)
{
    // Declared first so that its destructor restarts the registering on each way out, after the
    // dialog has closed.
    RegistrationPause pause;
    if (paths.isEmpty())
        return false;
    const bool printed = ImagePrintDialogController::showDialog(paths, owner, directory);
    // A cancelled or failed dialog leaves the remembered name in place for the next one.
    if (printed)
        PrintDefaultPrinterNames::clear(kImageMode);
    return printed;
}

bool PrintOrderManager::workshopPrintDialogWithData(QWidget* owner, const QString& directory, IPrintData* printData)
{
    RegistrationPause pause;
    if (!printData)
        return false;
    const bool printed = WorkshopPrintDialogController::showDialog(printData, owner, directory);
    if (printed)
        PrintDefaultPrinterNames::clear(kProjectMode);
    return printed;
}

bool PrintOrderManager::pdfPrintDialog(QWidget* owner, const QString& directory, const QString& path)
{
    RegistrationPause pause;
    if (path.isEmpty())
        return false;
    const bool printed = PDFPrintDialogController::showDialog(path, owner, directory);
    if (printed)
        PrintDefaultPrinterNames::clear(kPdfMode);
    return printed;
}

LUMENO_REGISTER_CLASS(PrintOrderManager, platform::Object)
