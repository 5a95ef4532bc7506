// The dark look the application's own windows share with the main window: the base window
// colour behind light grey text, and lighter fields for lists and text boxes.
#pragma once

#include <QString>

class GXHUDButton;
class QWidget;

class DialogLook {
public:
    DialogLook() = delete;
    static void apply(QWidget* window);
    // Qt's own folder chooser in this look (the desktop's, when it has one, is in its own); the
    // chosen folder, empty when none was.
    static QString chooseFolder(QWidget* parent, const QString& title, const QString& start,
                                const QString& objectName = {});
    // A push button that stays on when clicked and shows its state images (the held image
    // while on), as the HUD buttons draw a toggle of images.
    static void makeImageToggle(GXHUDButton* button);
};
