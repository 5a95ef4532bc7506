/*
 * Builds one palette from the colour tables and gives it to a menu and, by recursion, to the
 * submenus it holds at that moment.
 */
#include "controls/appearance/GXMenuAppearance.h"

#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXColorType0FontColors.h"
#include "controls/appearance/GXPullDownColors.h"

#include <QAction>
#include <QMenu>

QPalette GXMenuAppearance::palette()
{
    // Starts from the default palette, so a role not set below keeps its default colour.
    QPalette palette;
    const QColor background = GXBasicWindowColors::areaBackgroundColor1();
    // All three groups are set, or an inactive or disabled menu would fall back to default
    // colours; only the text differs between them.
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        palette.setColor(group, QPalette::Window, background);
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Button, background);
        palette.setColor(group, QPalette::Light, GXBasicWindowColors::lineBlockSeparatorColor());
        palette.setColor(group, QPalette::Midlight, GXBasicWindowColors::lineBlockSeparatorColor());
        palette.setColor(group, QPalette::Mid, GXBasicWindowColors::baseColor());
        palette.setColor(group, QPalette::Dark, GXBasicWindowColors::baseColor());
        palette.setColor(group, QPalette::Shadow, GXBasicWindowColors::baseColor());
        palette.setColor(group, QPalette::Highlight, GXPullDownColors::normalBackgroundColor());
        palette.setColor(group, QPalette::HighlightedText, GXColorType0FontColors::selectColor());
        const QColor text = group == QPalette::Disabled ? GXPullDownColors::grayoutFontColor()
                                                        : GXColorType0FontColors::normalColor();
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ButtonText, text);
    }
    return palette;
}

// A null menu is ignored. Submenus are found through the actions present now, so one added later
// needs its own call.
void GXMenuAppearance::apply(QMenu* menu)
{
    if (!menu)
        return;
    menu->setPalette(palette());
    for (QAction* action : menu->actions()) {
        // An action without a submenu gives null and is skipped, and so is one that leads back to
        // this same menu, which would recurse without end.
        if (QMenu* sub = action->menu(); sub && sub != menu)
            apply(sub);
    }
}
