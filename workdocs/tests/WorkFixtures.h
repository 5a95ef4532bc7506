// Helpers of the work manager's tests: a project folder made from a staged sample theme with
// photographs in its work folder, a look at what a folder holds, and the page composer that
// draws a page as the editor shows it (background, drawing layers, photographs in their slots,
// entries of the layout layer) into a picture.
#pragma once

#include "workdocs/manager/WorkManager.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace workfixtures {

// The staged theme folder of a print add-on ("CollagePrint", ...).
QString sampleTheme(const QString& addOn);
// Copies the theme into `project` (its "template"); false on failure.
bool copyTheme(const QString& themeFolder, const QString& project);
// The theme's default layout file name (for the region "JP").
QString defaultLayout(const QString& themeFolder);
// Writes `count` photographs (plain pictures of distinct colours and sizes, dated a day
// apart) into "work/srcimage" and their entries into "work/imageinfo.xml", and an empty
// layout information file; answers their paths.
QStringList addPhotos(const QString& project, int count);
// Relative path to content digest of every file below the folder.
QMap<QString, QByteArray> snapshot(const QString& folder);

// The page drawn at `scale` pixels per point; the page becomes the target page.
QImage composePage(WorkManager& manager, const QString& pageId, qreal scale);
// Pixels of the image that differ from white by more than a little, inside `area`.
int coloured(const QImage& image, const QRect& area);

} // namespace workfixtures
