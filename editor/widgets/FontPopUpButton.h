// The font menu of the text palette: one item per face of every installed family that is
// neither bold nor italic (bold and italic are switched by the palette's own buttons), titled
// with the face's display name. The list is built once per process. On opening, the stand-in
// of the system's default text font is selected.
#pragma once

#include "controls/hud/GXHUDPopUpButton.h"

#include <QFont>
#include <QList>

class FontPopUpButton : public GXHUDPopUpButton {
public:
    struct FontInfo {
        QFont font;
        QString displayName;
    };

    explicit FontPopUpButton(QWidget* parent = nullptr);

    // The process-wide list, sorted by family, case-insensitively.
    static const QList<FontInfo>& fontInfoList();
    // Fills the button's menu with the list.
    void setupFontMenu();
    // False (selection unchanged) when no item has that face.
    bool setSelectedFont(const QFont& font);
    // By a family (or a name that stands for one) or by a menu title.
    bool setSelectedFontByFontName(const QString& name);
    bool setSelectedFontByDisplayName(const QString& displayName);
    QFont selectedFont() const;
    // Whether the face has a bold or an italic sibling to switch to.
    static bool canConvertToBold(const QFont& font);
    static bool canConvertToItalic(const QFont& font);
};
