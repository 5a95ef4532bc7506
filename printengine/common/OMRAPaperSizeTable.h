// The engine's paper-size item IDs: for each the paper name the print plug-in's tables use,
// the sheet's size and the PWG media names a printer advertises it by. Sizes that only the
// maker's own printers had (fine-art margins, stickers, discs) have no PWG name: a printer
// reached through CUPS never offers them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct OMRAPaperSize {
    quint32 itemID = 0;
    QString paperName;  // "A4", "4x6", ...
    int width = 0;      // hundredths of a millimetre
    int height = 0;
    QStringList pwgNames;
    bool cdr = false;   // a printable disc
};

class OMRAPaperSizeTable {
public:
    OMRAPaperSizeTable() = delete;

    static const QList<OMRAPaperSize>& entries();
    static const OMRAPaperSize* forItemID(quint32 itemID);
    static const OMRAPaperSize* forPaperName(const QString& paperName);
    // The sizes a printer's media is: by PWG name, else by dimensions within half a
    // millimetre. Several IDs can share one sheet ("2L" and "5x7").
    static QList<const OMRAPaperSize*> forMedia(const QString& pwgName, int width, int length);
};
