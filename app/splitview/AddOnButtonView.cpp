/*
 * Turns the host's add-on actions into the wired buttons of one bar. setFuncButton asks the host
 * for its controls, makeBtnInfoArray keeps those the button-info list names,
 * makePersonSettingsBtnInfo adds the toggle that has no control behind it, and sortEntries orders
 * the result before widgets are made. Clicks go to the AddOnViewController given as target, which
 * is also the delegate of the bound pop-up buttons. The finished buttons are held through guarded
 * pointers, which do not keep them alive; addOnButtonArray hands out those that still exist.
 */
#include "app/splitview/AddOnButtonView.h"

#include "app/common/DialogLook.h"
#include "app/common/HostBundle.h"
#include "app/controller/DiraVudeController.h"
#include "app/splitview/AddOnViewController.h"

#include "common/contract/ActionControl.h"
#include "common/ui/InterfaceFont.h"
#include "controls/hud/GXActionButton.h"
#include "controls/hud/GXActionPopupButton.h"

#include <QAbstractButton>
#include <QPainter>

namespace {

QString stringOf(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1String(key)).toString();
}

// The first item of the list with that control type and liaison type.
const QVariantMap* findInfo(const QVariantList& list, const QString& controlType, const QString& liaisonType,
                            QVariantMap* storage)
{
    // The match is copied into the caller's storage because the map made from an item ends with
    // its loop pass; on a miss the storage is left as it was. An item that is not a map converts
    // to an empty one and so matches no non-empty type.
    for (const QVariant& item : list) {
        const QVariantMap info = item.toMap();
        if (stringOf(info, "ControlType") == controlType && stringOf(info, "LiaisonActionType") == liaisonType) {
            *storage = info;
            return storage;
        }
    }
    return nullptr;
}

// The momentary-change look of the bars: the state images change as the button is pressed,
// which the HUD push type draws.
void setAttributesCommonButton(QAbstractButton* button, bool popup)
{
    // static_cast makes no run-time check, so the caller must pass a button that derives from
    // GXHUDButton.
    auto* hud = static_cast<GXHUDButton*>(button);
    hud->setBordered(false);
    hud->setFont(interfaceFont(11));
    // The blank plate the state images are drawn over.
    QImage blank(popup ? QSize(64, 36) : QSize(36, 36), QImage::Format_ARGB32_Premultiplied);
    // QImage's size constructor leaves the pixels uninitialised; without the fill the plate would
    // show arbitrary content.
    blank.fill(Qt::transparent);
    hud->setImage(blank);
}

} // namespace

QVariantList AddOnButtonView::buttonInfoList(const QVariantMap& actionButtonInfo, bool detail)
{
    // A missing key yields an empty list, which leaves the bar without buttons.
    return actionButtonInfo.value(detail ? QStringLiteral("DetailViewButtonInfo") : QStringLiteral("FolderViewButtonInfo"))
        .toList();
}

// Control type and liaison type must both match a list item. A Button action becomes an entry of
// its own; ButtonMenu actions fold into one entry per caption, which takes the priority of the
// first member met. With members of priority 5 and then 3 under one caption, the group is placed
// in the bar as 5, while its menu order later puts the 3 first.
QList<AddOnButtonView::Entry> AddOnButtonView::makeBtnInfoArray(const QList<std::shared_ptr<ActionControl>>& controls,
                                                                const QVariantList& btnInfoList)
{
    QList<Entry> entries;
    for (const std::shared_ptr<ActionControl>& control : controls) {
        QVariantMap attributes;
        // A null control, or one that cannot report its attributes, is dropped without stopping
        // the rest.
        if (!control || control->attributes(&attributes) != kStatusOK)
            continue;
        const QString type = stringOf(attributes, ActionControl::kControlType);
        const QString liaison = stringOf(attributes, ActionControl::kLiaisonActionType);
        QVariantMap info;
        if (!findInfo(btnInfoList, type, liaison, &info))
            continue;
        // Stays an invalid QVariant when the list item has no Priority; prioritySortArray relies
        // on that.
        const QVariant priority = info.value(QStringLiteral("Priority"));
        if (type == QLatin1String("Button")) {
            entries.append({ type, liaison, QString(), control, priority, {} });
        } else if (type == QLatin1String("ButtonMenu")) {
            const QString caption = stringOf(attributes, ActionControl::kCaption);
            Entry member { type, liaison, caption, control, priority, {} };
            auto group = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
                return e.controlType == QLatin1String("ButtonMenu") && e.caption == caption;
            });
            // The action that opens a group is also its first member, so addOnActions alone gives
            // the full menu.
            if (group != entries.end())
                group->addOnActions.append(member);
            else
                entries.append({ type, QString(), caption, control, priority, { member } });
        }
    }
    return entries;
}

void AddOnButtonView::makePersonSettingsBtnInfo(const QVariantList& btnInfoList, QList<Entry>* entries)
{
    QVariantMap info;
    // The null control is how setFuncButton tells this entry from an add-on action. Appended after
    // the actions, it stays behind a neighbour of equal priority, since the sort is stable.
    if (findInfo(btnInfoList, QStringLiteral("Button"), QLatin1String(kPersonSettings), &info))
        entries->append({ QStringLiteral("Button"), QLatin1String(kPersonSettings), QString(), nullptr,
                          info.value(QStringLiteral("Priority")), {} });
}

int AddOnButtonView::prioritySortArray(const Entry& a, const Entry& b)
{
    if (!a.priority.isValid() || !b.priority.isValid())
        return 0;
    // Values that QVariant cannot order against each other come back as Unordered and end in the 0
    // below.
    const QPartialOrdering order = QVariant::compare(a.priority, b.priority);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    return 0;
}

void AddOnButtonView::sortEntries(QList<Entry>* entries)
{
    // Insertion sort: stable, and sound although "equal" is not transitive here.
    for (qsizetype i = 1; i < entries->size(); ++i) {
        // An entry stops moving at the first neighbour that does not compare greater, so one
        // without a priority acts as a barrier: 3, none, 1 keeps its order, while 3, 1, none
        // becomes 1, 3, none.
        for (qsizetype j = i; j > 0 && prioritySortArray((*entries)[j - 1], (*entries)[j]) > 0; --j)
            entries->swapItemsAt(j - 1, j);
    }
}

QList<QWidget*> AddOnButtonView::addOnButtonArray() const
{
    QList<QWidget*> buttons;
    for (const QPointer<QWidget>& button : m_addOnButtonArray) {
        // A QPointer turns null when its widget is destroyed, so such buttons are left out.
        if (button)
            buttons.append(button);
    }
    return buttons;
}

void AddOnButtonView::setFuncButton(bool detail, AddOnViewController* target)
{
    m_addOnButtonArray.clear();
    m_personSettingsButton = nullptr;
    QList<std::shared_ptr<ActionControl>> controls;
    target->host().enumActionControl(&controls);
    const QVariantList list = buttonInfoList(target->actionButtonInfo(), detail);
    QList<Entry> entries = makeBtnInfoArray(controls, list);
    makePersonSettingsBtnInfo(list, &entries);
    sortEntries(&entries);
    for (Entry& entry : entries) {
        // An entry that has its control lands here whatever its liaison type; the person-settings
        // entry fails the control test and falls to the next branch.
        if (entry.controlType == QLatin1String("Button") && entry.actionControl) {
            auto* button = new GXActionButton;
            button->applyActionControl(entry.actionControl);
            setAttributesCommonButton(button, false);
            button->setUseCanExecute(true);
            // With the target as context object the connection ends when the target is destroyed.
            // The captured button is the sender itself, so it exists whenever the lambda is
            // entered.
            QObject::connect(button, &QAbstractButton::clicked, target, [target, button, detail] {
                if (detail)
                    target->detailViewAddOnButtonAction(button);
                else
                    target->addOnButtonAction(button);
            });
            m_addOnButtonArray.append(button);
        } else if (entry.controlType == QLatin1String("Button") && entry.liaisonActionType == QLatin1String(kPersonSettings)) {
            auto* button = new GXActionButton;
            setAttributesCommonButton(button, false);
            DialogLook::makeImageToggle(button);
            button->setText(HostBundle::text("FolderUnit_00053"));
            button->setToolTip(HostBundle::text("FolderUnit_00055"));
            button->setPartsImage(HostBundle::partsImage(QStringLiteral("ActionButton_Person")));
            button->setUseCanExecute(false);
            QObject::connect(button, &QAbstractButton::clicked, target,
                             [target, button] { target->personSettingsButtonAction(button); });
            m_personSettingsButton = button;
            m_addOnButtonArray.append(button);
        } else if (entry.controlType == QLatin1String("ButtonMenu")) {
            auto* button = new GXActionPopupButton;
            // The sorted liaison types carry the menu order to applyActionControl, which is given
            // the host's whole control list rather than the group's members.
            sortEntries(&entry.addOnActions);
            QStringList order;
            for (const Entry& member : std::as_const(entry.addOnActions))
                order.append(member.liaisonActionType);
            // A group whose binding fails keeps its button, unbound.
            if (button->applyActionControl(controls, order)) {
                button->setDelegate(target);
                setAttributesCommonButton(button, true);
                button->setUseCanExecute(true);
            }
            m_addOnButtonArray.append(button);
        }
    }
    for (const QPointer<QWidget>& view : std::as_const(m_addOnButtonArray)) {
        auto* button = qobject_cast<QAbstractButton*>(view.data());
        if (!button)
            continue;
        // Must run before the detail branch clears the text, or the icon-only buttons would get an
        // empty accessible name.
        button->setAccessibleName(button->text());
        // The detail bar fits the viewer's control strip: icons, the caption as their tip.
        if (detail) {
            // A tip set earlier, such as the person toggle's, is kept; the caption fills an empty
            // one.
            if (button->toolTip().isEmpty())
                button->setToolTip(button->text());
            button->setText(QString());
        }
    }
}
