// The folder view's order of files and the steps of its zoom slider.
#pragma once

#include <QDateTime>
#include <QString>

class FolderViewOrder {
public:
    enum Type { kDate = 0, kKind = 1, kName = 2 };
    enum Direction { kAscending = 0, kDescending = 1 };

    // -1, 0 or 1. Kind compares extensions first, date the file dates (skipped when either
    // is missing); every type then compares the names without extension, and equal names
    // their extensions, all ignoring case and with runs of digits compared by their value
    // ("img2" before "img10"). Descending reverses every decided comparison.
    static int compare(const QString& path1, const QDateTime& date1, const QString& path2, const QDateTime& date2,
                       int type, int direction);

    // What the comparison reads of a file, computed once per file: the case-folded name
    // without its extension (and the key that compares it naturally as plain text) and the
    // case-folded extension, and the date as its instant (comparing QDateTimes converts both
    // to it on every comparison).
    struct Key {
        QString baseName;
        QString extension;
        // The base name's natural collation key (NaturalNameOrder::collationKey).
        QString collatedBaseName;
        qint64 date = 0;
        bool hasDate = false;
        void setDate(const QDateTime& value);
    };
    // `neighbour`, when given, is another file's key whose extension strings are shared
    // where they fold to the same: a folder's keys are not each a copy of "jpg".
    static Key keyOf(const QString& path, const QDateTime& date, const Key* neighbour = nullptr);
    static int compare(const Key& a, const Key& b, int type, int direction);

    // The slider's next multiple of 0.2 up or down, within [minimum, maximum].
    static double zoomInValue(double value, double maximum);
    static double zoomOutValue(double value, double minimum);
    // The layout scale of slider value v for cells whose view is `padding` wider than their picture.
    static double scaleForZoom(double value, double padding);
};
