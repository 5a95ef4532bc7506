// The add-on's own resources, looked up in the bundle that holds its classes: five-state button
// images, single images and the texts of its string table.
#pragma once

#include <QImage>
#include <QString>

#include <memory>

class GXHUDButton;
class GXPartsImage;
class QSize;

class PDFEditBundle {
public:
    PDFEditBundle() = delete;
    // "<base>_N.png" ... "<base>_D.png"; images missing from the bundle stay null.
    static std::shared_ptr<GXPartsImage> partsImage(const QString& baseName);
    // "<name>.png"; null when missing.
    static QImage image(const QString& name);
    // The text of `key`; the key itself when the table lacks it.
    static QString localizedString(const QString& key);
    // A flat image button of the panes: its name, five-state images (none for an empty name),
    // tool tip and a size of at least `minimum`; it takes no keyboard focus.
    static void prepareButton(GXHUDButton* button, const char* name, const QString& image, const char* toolTip,
                              const QSize& minimum);
    // The bundle's "Resources.plist"; empty when there is none.
    static QString resourcesPlistPath();
};
