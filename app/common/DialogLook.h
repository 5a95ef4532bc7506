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
    // The program's folder chooser (FileChooser) in this look; the chosen folder, empty when
    // none was. It opens in `start` when that is a folder, else in Pictures.
    static QString chooseFolder(QWidget* parent, const QString& title, const QString& start,
                                const QString& objectName = {});
    // A push button that stays on when clicked and shows its state images (the held image
    // while on), as the HUD buttons draw a toggle of images.
    static void makeImageToggle(GXHUDButton* button);
};
