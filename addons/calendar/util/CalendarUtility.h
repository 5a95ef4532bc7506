// Pictures of the calendar's event nodes and dialogs: the 16 x 16 node icons of the navigation
// tree drawn from a 14 x 14 JPEG per event, the cover-and-centre crop that makes such pictures,
// the decode-failed icon and the test whether a file can be shown at all.
//
// Node icon files live in one folder of the add-on ("<application support>/Ralvo/Lumeno/AddOn/
// Calendar/Thumbnails", named "<id>.jpg"); the calendar deletes files only inside it, whatever
// path a catalog record names.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

class CalendarUtility {
public:
    CalendarUtility() = delete;

    static QString nodeIconFolder();
    // "<folder>/<id>.jpg".
    static QString nodeIconPathOfId(quint32 eventMasterId);
    // Deletes the event's icon file in the icon folder; true when none is left there.
    static bool deleteNodeIcon(quint32 eventMasterId);
    // True when `path`, with links resolved, names a file directly inside the icon folder.
    static bool isInNodeIconFolder(const QString& path);

    // The 16 x 16 icon: a ring of the state colour, a ring of the window's base colour and the
    // picture of the icon file in the 12 x 12 square at (2, 2); the rings alone without a
    // readable file.
    static QImage thumbnailNodeIcon(const QString& iconPath, const QColor& stateColor);
    // Writes the 14 x 14 JPEG of the picture at `imagePath` as the event's icon file and
    // answers its path; empty when the picture cannot be read or the file not written.
    static QString saveNodeIcon(const QString& imagePath, quint32 eventMasterId);
    // The picture scaled to cover `destSize` and cut from its middle: exactly that size, or a
    // null image when the file cannot be read.
    static QImage resizeCenteringNSImageAtPath(const QString& path, const QSize& destSize);
    // The scaled size and the cut offset of the crop above for a source of `source` pixels.
    static void coverGeometry(const QSize& source, const QSize& destSize, QSize* scaled, QPoint* offset);
    static QImage decodeFailedIcon();
    // False for a missing, hidden or unreadable file and a PDF the page library cannot open.
    static bool isAvailableFile(const QString& path);
};
