// The widgets that present add-on actions: a scrolling row of action buttons, one of them
// disabled by the selection and one toggled on, an action pop-up button and a menu of
// action entries. With --open popup or --open menu the pop-up's menu or the entry menu
// opens after a moment, so that a screen grab shows it.
#include "common/contract/ActionControl.h"
#include "common/ui/InterfaceFont.h"
#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXColorMaker.h"
#include "controls/hud/GXActionButton.h"
#include "controls/hud/GXActionButtonView.h"
#include "controls/hud/GXActionPopupButton.h"
#include "controls/hud/GXMenuItem.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <functional>

namespace {

// An action whose attributes are made here rather than read from an add-on's entry plist.
class DemoActionControl : public ActionControl {
public:
    // The rule is moved into m_rule and canExecute calls it without testing it, so it must hold a
    // callable: an empty std::function would throw there.
    DemoActionControl(QVariantMap attributes, std::function<bool(const QVariantList&)> rule)
        : m_attributes(std::move(attributes))
        , m_rule(std::move(rule))
    {
    }
    // The caller gets a copy of the map, so its later changes to *out do not reach m_attributes.
    StatusCode attributes(QVariantMap* out) const override
    {
        if (!out)
            return kStatusInvalidArgument;
        *out = m_attributes;
        return kStatusOK;
    }
    // The answer travels in *result, while the status tells only whether the question could be
    // asked: a rule that refuses the selection still gives kStatusOK.
    StatusCode canExecute(const QVariantList& selection, bool* result) override
    {
        if (!result)
            return kStatusInvalidArgument;
        *result = m_rule(selection);
        return kStatusOK;
    }

private:
    QVariantMap m_attributes;
    std::function<bool(const QVariantList&)> m_rule;
};

// A 36-point glyph (a rounded frame with a mark) in one grey or colour.
QImage icon(int glyph, const QColor& colour, int size = 36)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is painted. The parts
    // the glyph leaves bare stay transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 2));
    // At the default size of 36 this is a frame of 28 by 24 whose top left lies at (4, 6).
    const QRectF r(4, 6, size - 8, size - 12);
    // The remainder wraps the number, so 5 draws the same glyph as 0. A negative remainder matches
    // no case and falls to the default.
    switch (glyph % 5) {
    case 0: // print
        // At size 36 the body spans y 12 to 26, the paper y 6 to 16 and the filled tray y 22 to
        // 32, so the three overlap into one shape.
        p.drawRoundedRect(r.adjusted(0, 6, 0, -4), 2, 2);
        p.drawRect(r.adjusted(6, 0, -6, -14));
        p.fillRect(r.adjusted(6, 16, -6, 2), colour);
        break;
    case 1: // mail
        p.drawRect(r);
        p.drawLine(r.topLeft(), r.center());
        p.drawLine(r.topRight(), r.center());
        break;
    case 2: // rotate
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The arc starts at 30 degrees and sweeps 300, which leaves a gap of 60 degrees on the
        // right for the line below.
        p.drawArc(r.adjusted(2, 0, -2, 0), 30 * 16, 300 * 16);
        p.drawLine(r.right() - 3, r.top() + 4, r.right() - 1, r.top() + 12);
        break;
    case 3: // slideshow
        p.drawRect(r);
        // The brush is set only after the frame is drawn, so the frame stays hollow and the
        // triangle alone is filled.
        p.setBrush(colour);
        p.drawPolygon(QPolygonF({r.center() + QPointF(-5, -7), r.center() + QPointF(7, 0), r.center() + QPointF(-5, 7)}));
        break;
    default: // trash
        p.drawRect(r.adjusted(5, 4, -5, 2));
        p.drawLine(r.left() + 1, r.top() + 4, r.right() - 1, r.top() + 4);
        break;
    }
    return image;
}

// With the default rule the action accepts every selection, an empty one included.
std::shared_ptr<ActionControl> action(const QString& kind, const QString& liaison, const QString& caption, int glyph,
                                      std::function<bool(const QVariantList&)> rule = [](const QVariantList&) { return true; })
{
    QVariantMap a;
    // Both kind and liaison are stored because a liaison alone is not unique in the demo: "print"
    // occurs once as a Button and once as a Menu entry.
    a.insert(ActionControl::kControlType, kind);
    a.insert(ActionControl::kLiaisonActionType, liaison);
    a.insert(ActionControl::kCaption, caption);
    a.insert(ActionControl::kSubCaption, caption + QStringLiteral("…"));
    a.insert(ActionControl::kToolTip, caption);
    // The five large icons are one drawing in different colours, so a state shows by colour alone.
    // The sub-icon is drawn anew at 16 pixels rather than scaled down.
    a.insert(QStringLiteral("IconImage"), icon(glyph, GXColorMaker::grey(200)));
    a.insert(QStringLiteral("IconImageMouseOver"), icon(glyph, GXColorMaker::grey(255)));
    a.insert(QStringLiteral("IconImageButtonDown"), icon(glyph, GXColorMaker::grey(150)));
    a.insert(QStringLiteral("IconImageHold"), icon(glyph, QColor(239, 225, 67)));
    a.insert(QStringLiteral("IconImageDisable"), icon(glyph, GXColorMaker::grey(64)));
    a.insert(QStringLiteral("SubIconImage"), icon(glyph, GXColorMaker::grey(200), 16));
    return std::make_shared<DemoActionControl>(a, std::move(rule));
}

// The label belongs to its parent, which deletes it. It is returned so that the caller can place
// it at once with move().
QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(interfaceFont(10));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, GXBasicWindowColors::lineSeparatorColor());
    label->setPalette(pal);
    // No layout manages the label, so it must take the size of its text itself, and only after the
    // font is set, since the font decides that size.
    label->adjustSize();
    return label;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString open;
    // The index test keeps a trailing --open without a value from reading past the list. Then the
    // string stays empty and nothing opens by itself.
    if (const qsizetype i = args.indexOf(QStringLiteral("--open")); i >= 0 && i + 1 < args.size())
        open = args.at(i + 1);

    // What the add-ons declared.
    const auto onePhoto = [](const QVariantList& s) { return s.size() == 1; };
    // Both "rotate" entries carry the onePhoto rule, and the others take the default that accepts
    // everything.
    const QList<std::shared_ptr<ActionControl>> controls{
        action("Button", "print", "Print", 0),
        action("Button", "mail", "Mail", 1),
        action("Button", "rotate", "Rotate", 2, onePhoto),
        action("Button", "slideshow", "Slideshow", 3),
        action("Button", "trash", "Trash", 4),
        action("ButtonMenu", "share.mail", "Mail", 1),
        action("ButtonMenu", "share.print", "Print", 0),
        action("ButtonMenu", "share.slideshow", "Slideshow", 3),
        action("Menu", "print", "Print", 0),
        action("Menu", "rotate", "Rotate", 2, onePhoto),
        action("Menu", "trash", "Move to Trash", 4),
    };
    // Two names are enough to make onePhoto answer false, as 2 == 1 fails, so "Rotate" is refused
    // while the rest are allowed.
    const QVariantList selection{QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0002.JPG")};

    // The window is declared after the application object and so is destroyed before it, together
    // with its child widgets, as Qt requires.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Action buttons"));
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, GXBasicWindowColors::baseColor());
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    window.resize(560, 330);

    caption(QStringLiteral("Row of 5 (\"Rotate\" needs one photo; 2 selected)"), &window)
        ->move(16, 12);
    auto* row = new GXActionButtonView(&window);
    row->setGeometry(16, 32, 330, 70);
    // The buttons are made without a parent and gathered in display order, then handed to the row
    // in one call.
    QList<QWidget*> buttons;
    for (const QString type : {"print", "mail", "rotate", "slideshow", "trash"}) {
        auto* button = new GXActionButton;
        button->applyActionControl(GXActionButton::findActionControl(controls, type));
        button->setBordered(false);
        button->setUseCanExecute(true);
        button->setSelectedObjects(selection);
        buttons.append(button);
    }
    row->setActionButtonList(buttons);

    caption(QStringLiteral("Scrolled right by one"), &window)->move(16, 114);
    auto* scrolled = new GXActionButtonView(&window);
    scrolled->setGeometry(16, 134, 330, 70);
    QList<QWidget*> more;
    // These buttons get neither the selection nor setUseCanExecute, unlike those of the first row.
    for (const QString type : {"print", "mail", "rotate", "slideshow", "trash"}) {
        auto* button = new GXActionButton;
        button->applyActionControl(GXActionButton::findActionControl(controls, type));
        button->setBordered(false);
        more.append(button);
    }
    // A toggle in its on state shows the selection backdrop and its hold icon.
    static_cast<GXActionButton*>(more[3])->setButtonType(GXHUDButtonCell::PushOnPushOff);
    static_cast<GXActionButton*>(more[3])->setButtonType(GXHUDButtonCell::MomentaryPushIn);
    // Index 3 is "slideshow" in the list above, and the cast holds because each entry was created
    // as a GXActionButton. Checkable comes first, since Qt ignores setChecked on a button that is
    // not checkable.
    static_cast<GXActionButton*>(more[3])->setCheckable(true);
    static_cast<GXActionButton*>(more[3])->setChecked(true);
    scrolled->setActionButtonList(more);
    // The scroll step comes after the list is set, because an empty row has nothing to move.
    scrolled->rightButtonAction();

    caption(QStringLiteral("Action pop-up button"), &window)->move(400, 12);
    auto* popup = new GXActionPopupButton(&window);
    popup->setGeometry(400, 32, 90, 70);
    popup->setBordered(false);
    popup->applyActionControl(controls, {"share.mail", "share.print", "share.slideshow"});

    caption(QStringLiteral("Entry menu (right click): \"Rotate\" needs one photo"), &window)->move(16, 216);
    auto* menu = new QMenu(&window);
    for (const QString type : {"print", "rotate", "trash"}) {
        auto* item = new GXMenuItem(menu);
        item->applyActionControl(GXMenuItem::findActionControl(controls, type));
        menu->addAction(item);
    }
    // The entries are tested again each time the menu is about to show. The lambda keeps its own
    // copy of the selection, and the menu as context object ends the connection when it is
    // destroyed.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, selection] {
        for (QAction* a : menu->actions()) {
            // The cast gives null for a plain QAction, which is then left as it is.
            if (auto* item = qobject_cast<GXMenuItem*>(a))
                item->setEnabled(item->canExecute(selection));
        }
    });
    // Qt emits customContextMenuRequested only under this policy. The signal gives a point in the
    // window's own coordinates, hence the mapping to the screen before the menu pops up.
    window.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&window, &QWidget::customContextMenuRequested, menu,
                     [menu, &window](const QPoint& at) { menu->popup(window.mapToGlobal(at)); });

    window.move(40, 40);
    window.show();
    // The timers fire only once exec() runs the event loop, half a second after the window is
    // shown. The menu opens at y 280 of a window 330 high, which leaves 50 pixels below that
    // point. Other values of --open do nothing.
    if (open == QLatin1String("popup"))
        QTimer::singleShot(500, popup, [popup] { popup->click(); });
    else if (open == QLatin1String("menu"))
        // Under Xvfb without a window manager a menu that lies wholly over the window is
        // not drawn; this one reaches past the window's bottom edge.
        QTimer::singleShot(500, menu, [menu, &window] { menu->popup(window.mapToGlobal(QPoint(40, 280))); });
    return app.exec();
}
