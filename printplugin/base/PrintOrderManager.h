// The print plug-in's entry points, created by name ("PrintOrderManager") by the callers that
// load the plug-in. They sort the caller's files by kind, refuse selections that cannot be
// printed with a message, pause the catalog's background registration while a dialog is open,
// run the image, project or PDF dialog and answer whether it printed. The object keeps no
// state: the remembered printer names live in PrintDefaultPrinterNames.
#pragma once

#include "common/contract/IPrintOrderManager.h"

#include "platform/core/Object.h"

class IPrintData;

class PrintOrderManager : public platform::Object, public IPrintOrderManager {
public:
    // Kinds of checkSupportPrint.
    enum FileCategory : qint32 { kImage = 0, kPDF = 1, kFolder = 2, kOther = 3 };

    bool filePrintDialog(QWidget* owner, const QString& directory, const QStringList& paths,
                         quint32 focusIndex) override;
    bool workshopPrintDialog(QWidget* owner, const QString& directory, platform::Object* printData) override;
    void setDefaultPrinterName(const QString& printerName) override;

    static bool filePrintDialogWithPaths(QWidget* owner, const QString& directory, const QStringList& paths,
                                         quint32 focusIndex);
    static bool imagePrintDialog(QWidget* owner, const QString& directory, const QStringList& paths);
    static bool workshopPrintDialogWithData(QWidget* owner, const QString& directory, IPrintData* printData);
    static bool pdfPrintDialog(QWidget* owner, const QString& directory, const QString& path);
    // Whether `path` exists, and its kind: JPEG, TIFF and PNG images, PDF, folder, other.
    static void checkSupportPrint(const QString& path, bool* exists, qint32* fileCategory);
};
