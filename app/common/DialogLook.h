// The dark look the application's own windows share with the main window: the base window
// colour behind light grey text, and lighter fields for lists and text boxes.
#pragma once

class GXHUDButton;
class QWidget;

class DialogLook {
public:
    DialogLook() = delete;
    static void apply(QWidget* window);
    // A push button that stays on when clicked and shows its state images (the held image
    // while on), as the HUD buttons draw a toggle of images.
    static void makeImageToggle(GXHUDButton* button);
};
