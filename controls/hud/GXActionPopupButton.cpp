/*
 * Builds a menu from the action controls found for a list of liaison types and reports the entry
 * the user picks. applyActionControl() stores the controls and gives each entry its index among
 * them as a tag; validation and selection later use that tag to get back to the control. A click
 * clears the last choice and opens the menu, and the choice arrives afterwards through a queued
 * call. The stored controls, choice and selected objects are read and written under one mutex.
 */
#include "controls/hud/GXActionPopupButton.h"

#include "controls/hud/GXActionButtonCell.h"
#include "controls/hud/GXActionControlAttributes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

namespace attrs = GXActionControlAttributes;

GXActionPopupButton::GXActionPopupButton(QWidget* parent)
    : GXHUDButton(std::make_unique<GXActionButtonCell>(), parent)
{
}

GXActionPopupButton::~GXActionPopupButton() = default;

bool GXActionPopupButton::applyActionControl(const QList<std::shared_ptr<ActionControl>>& controls,
                                             const QStringList& liaisonTypes)
{
    if (controls.isEmpty() || liaisonTypes.isEmpty())
        return false;
    QList<std::shared_ptr<ActionControl>> found;
    for (const QString& type : liaisonTypes) {
        if (auto control = attrs::findActionControl(controls, type, attrs::kButtonMenu))
            found.append(std::move(control));
    }
    // Stored even when empty. Entries of a menu left from an earlier call then have tags out of
    // range and choose nothing.
    setActionControlArray(found);
    if (found.isEmpty())
        return false;

    if (const auto first = attrs::attributesOf(found.first().get())) {
        setText(attrs::stringOf(*first, ActionControl::kCaption));
        setAccessibleName(text());
        setPartsImage(attrs::partsImageOf(*first));
        if (first->contains(QLatin1String(ActionControl::kToolTip)))
            setToolTip(attrs::stringOf(*first, ActionControl::kToolTip));
    }

    auto* menu = new QMenu(this);
    for (int index = 0; index < found.size(); ++index) {
        const auto attributes = attrs::attributesOf(found.at(index).get());
        if (!attributes)
            continue;
        auto* item = menu->addAction(attrs::stringOf(*attributes, ActionControl::kSubCaption));
        const QImage icon = attrs::imageOf(*attributes, "SubIconImage");
        if (!icon.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(icon)));
        // The tag is the index in `found`, not the place in the menu: if the second of three
        // controls fails its query, the two entries carry 0 and 2.
        item->setData(index);
        // Queued: the delegate may close the screen that holds this button (a print add-on
        // replaces it), and the menu still works on its own state after the entry's signal
        // returns. Deleting the menu inside that signal corrupts the heap.
        connect(item, &QAction::triggered, this, [this, entry = QPointer<QAction>(item)] {
            if (entry)
                menuSelectAction(entry);
        }, Qt::QueuedConnection);
    }
    // Checked at each opening, so the entries follow the objects selected at that moment.
    connect(menu, &QMenu::aboutToShow, this, &GXActionPopupButton::validateMenu);
    // Replacing the menu drops the previous one and its entries.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = menu;
    // Connected once, however often the menu is rebuilt; a second connection would run
    // buttonDownAction() twice per click.
    if (!m_targetsSelf) {
        connect(this, &QAbstractButton::clicked, this, [this] { buttonDownAction(); });
        m_targetsSelf = true;
    }
    return true;
}

int GXActionPopupButton::tagOf(const QAction* item)
{
    if (!item)
        return -1;
    bool ok = false;
    const int tag = item->data().toInt(&ok);
    // toInt() gives 0 for an entry without data, which would pass for the first action; `ok` tells
    // them apart.
    return ok ? tag : -1;
}

bool GXActionPopupButton::validateMenuItem(const QAction* item) const
{
    if (!m_useCanExecute)
        return true;
    const auto controls = actionControlArray();
    const int tag = tagOf(item);
    if (tag < 0 || tag >= controls.size() || !controls.at(tag))
        return false;
    bool result = false;
    // A failed query disables the entry, whatever `result` holds.
    return controls.at(tag)->canExecute(selectedObjects(), &result) == kStatusOK && result;
}

void GXActionPopupButton::validateMenu()
{
    if (!m_menu)
        return;
    for (QAction* item : m_menu->actions())
        item->setEnabled(validateMenuItem(item));
}

void GXActionPopupButton::menuSelectAction(QAction* item)
{
    const auto controls = actionControlArray();
    const int tag = tagOf(item);
    // An entry that is not one of ours chooses nothing.
    if (tag < 0 || tag >= controls.size())
        return;
    const auto control = controls.at(tag);
    const auto attributes = attrs::attributesOf(control.get());
    setSelectedAcionControl(control);
    // If the attributes cannot be read, the type is left empty, but the control is still recorded
    // and the delegate still told.
    setSelectedLiaisonType(attributes ? attrs::stringOf(*attributes, ActionControl::kLiaisonActionType) : QString());
    // Must stay last: the delegate may destroy this button, so no member may be used after the
    // call.
    if (m_delegate)
        m_delegate->actionPopupButtonMenuDidSelect(this);
}

void GXActionPopupButton::buttonDownAction()
{
    setSelectedAcionControl(nullptr);
    setSelectedLiaisonType(QString());
    if (!m_menu)
        return;
    // popup() returns at once, so the choice is still empty when this method ends.
    m_menu->popup(mapToGlobal(menuLocation(menuBarFontSize()).toPoint()));
}

QPointF GXActionPopupButton::menuLocation(double fontSize) const
{
    const double w = width();
    const double h = height();
    const double n = m_menu ? m_menu->actions().size() : 0;
    // For a button of 100 by 30 with three entries at 13 points: x = 75 and y = 30 - (3 * 18 + 10)
    // - 30 = -64, which is above the button.
    return QPointF(w - 25, h - (n * (fontSize + 5) + 10) - 30);
}

double GXActionPopupButton::menuBarFontSize()
{
    // The size the menu font is asked for; a font given in pixels answers what it resolved to.
    const QFont font = QApplication::font("QMenu");
    return font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
}

void GXActionPopupButton::contextMenuEvent(QContextMenuEvent* event)
{
    // Ignoring the event lets Qt offer it to the parent widget.
    event->ignore();
}

QList<std::shared_ptr<ActionControl>> GXActionPopupButton::actionControlArray() const
{
    // The getters return copies, so controls and the delegate are called without the lock held.
    // The mutex is not recursive: calling another accessor while holding it would deadlock.
    std::lock_guard guard(m_lock);
    return m_actionControlArray;
}

void GXActionPopupButton::setActionControlArray(const QList<std::shared_ptr<ActionControl>>& controls)
{
    std::lock_guard guard(m_lock);
    m_actionControlArray = controls;
}

std::shared_ptr<ActionControl> GXActionPopupButton::selectedAcionControl() const
{
    std::lock_guard guard(m_lock);
    return m_selectedAcionControl;
}

void GXActionPopupButton::setSelectedAcionControl(std::shared_ptr<ActionControl> control)
{
    std::lock_guard guard(m_lock);
    m_selectedAcionControl = std::move(control);
}

QString GXActionPopupButton::selectedLiaisonType() const
{
    std::lock_guard guard(m_lock);
    return m_selectedLiaisonType;
}

void GXActionPopupButton::setSelectedLiaisonType(const QString& type)
{
    std::lock_guard guard(m_lock);
    m_selectedLiaisonType = type;
}

QVariantList GXActionPopupButton::selectedObjects() const
{
    std::lock_guard guard(m_lock);
    return m_selectedObjects;
}

void GXActionPopupButton::setSelectedObjects(const QVariantList& objects)
{
    std::lock_guard guard(m_lock);
    m_selectedObjects = objects;
}
