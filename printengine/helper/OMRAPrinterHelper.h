// The application side of one printer: its items read as dictionaries ("CurrentID",
// "IDArray" of choice dictionaries), its items set by ID or flag, its flags, and printing a
// view. Every query and set answers an engine result code: 1 success, 0x8A000002 for a
// missing out-argument, other 0x8A0000xx failures of this side, small negative values
// failures of the printer. Out-dictionaries are emptied on failure.
//
// A helper names its printer: it stays usable after the manager that made it has gone, and
// answers 0x8A000006 once the engine no longer lists the printer.
#pragma once

#include "printengine/interface/OMRAPrintView.h"
#include "printengine/interface/OMRATypes.h"

#include <QString>
#include <QVariantMap>

class OMRAPrinterHelper {
public:
    explicit OMRAPrinterHelper(const QString& printerName);

    QString printerName() const { return m_printerName; }

    // Reads what the printer offers, when that has not been done since the printers were last
    // listed: off the main thread, behind a wait window with Cancel. 1, or why it failed
    // (-6 cannot be reached, -9 did not answer, -41 cancelled); every item then answers so.
    int prepare();

    // Item queries: the item value dictionary of the current value.
    int getCartridge(QVariantMap* current);
    int getPaperSize(QVariantMap* current);
    int getMedia(QVariantMap* current);
    int getPaperSource(QVariantMap* current);
    int getQuality(QVariantMap* current);
    int getEdgeOver(QVariantMap* current);
    int getDuplex(QVariantMap* current);
    int getGrayscalePrint(QVariantMap* current);
    int getOrientation(QVariantMap* current);
    int getGrayBalance(QVariantMap* current);
    int getDirectGrayscale(QVariantMap* current);
    int getEdgeToEdge(QVariantMap* current);
    int getPreviewInfo(QVariantMap* current);

    // Choices: the range dictionary, and with `current` the item value dictionary too.
    int enumMedia(QVariantMap* range);
    int enumPaperSize(QVariantMap* range);
    int enumCartridge(QVariantMap* range, QVariantMap* current);
    int enumPaperSize(QVariantMap* range, QVariantMap* current);
    int enumMedia(QVariantMap* range, QVariantMap* current);
    int enumPaperSource(QVariantMap* range, QVariantMap* current);
    int enumQuality(QVariantMap* range, QVariantMap* current);
    int enumOrientation(QVariantMap* range, QVariantMap* current);
    int enumEdgeOver(QVariantMap* range, QVariantMap* current);
    int enumColorCorrection(QVariantMap* range, QVariantMap* current);

    // Setters; setting an item may make the engine report dependent items to the manager's
    // registered callbacks before the setter returns.
    int setCartridge(quint32 itemID);
    int setPaperSize(quint32 itemID);
    int setMedia(quint32 itemID);
    int setPaperSource(quint32 itemID);
    int setQuality(quint32 itemID);
    int setEdgeOver(quint32 itemID);
    int setColorCorrection(quint32 itemID);
    int setOrientation(quint32 orientation); // 1 portrait, 2 landscape
    int setDuplex(bool on);
    int setGrayscalePrint(bool on);
    int setEdgeToEdge(bool on);
    int setDirectGrayscale(bool on);
    int setCopies(quint32 copies);
    int setGrayBalance(int value1, int value2, int value3);

    bool isSupportedEdgeToEdge();
    bool isAvailableEdgeToEdge();
    bool isSupportedDuplexAutomatic();
    bool isAvailableDuplex();
    bool isSupportedCDRGuideMessage();

    // Renders the view's pages and prints them with the current settings, showing the
    // engine's progress panel; 1 when printed. An exception from the view passes through.
    int startPrint(OMRAPrintView* view);

private:
    int get(OMRAItem item, QVariantMap* current);
    int enumerate(OMRAItem item, QVariantMap* range, QVariantMap* current);
    int set(OMRAItem item, const OMRAItemValue& value);

    QString m_printerName;
};
