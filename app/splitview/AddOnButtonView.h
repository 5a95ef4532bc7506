// The builder of one add-on button bar: one button per add-on action that the bar's
// button-info list ("FolderViewButtonInfo" or "DetailViewButtonInfo" of the shipped
// defaults) names, in the list's priority order, add-on actions of kind "ButtonMenu" that
// share a caption gathered into one pop-up button, and the person-settings toggle when the
// list asks for it.
#pragma once

#include "controls/hud/GXActionButton.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include <memory>

class ActionControl;
class AddOnViewController;

class AddOnButtonView {
public:
    static constexpr const char* kPersonSettings = "PersonSettings";

    // One future button: an action ("Button"), or a group of actions behind one caption
    // ("ButtonMenu", with its members in addOnActions). The person-settings entry is a
    // "Button" without a control.
    struct Entry {
        QString controlType;
        QString liaisonActionType;
        QString caption;
        std::shared_ptr<ActionControl> actionControl;
        QVariant priority;
        QList<Entry> addOnActions;
    };

    AddOnButtonView() = default;
    AddOnButtonView(const AddOnButtonView&) = delete;
    AddOnButtonView& operator=(const AddOnButtonView&) = delete;

    // The entries of the controls (in host order) that the list names, unsorted.
    static QList<Entry> makeBtnInfoArray(const QList<std::shared_ptr<ActionControl>>& controls,
                                         const QVariantList& btnInfoList);
    // Appends the person-settings entry when the list has it.
    static void makePersonSettingsBtnInfo(const QVariantList& btnInfoList, QList<Entry>* entries);
    // Negative, 0 or positive; entries without a priority compare equal to every other.
    static int prioritySortArray(const Entry& a, const Entry& b);
    // Ascending by priority; equal entries keep their order.
    static void sortEntries(QList<Entry>* entries);
    // The bar's list in the shipped button information, by bar.
    static QVariantList buttonInfoList(const QVariantMap& actionButtonInfo, bool detail);

    // Rebuilds the buttons of the folder bar (false) or the detail bar (true) from the host's
    // action controls, wired to `target`.
    void setFuncButton(bool detail, AddOnViewController* target);

    QList<QWidget*> addOnButtonArray() const;
    GXActionButton* personSettingsButton() const { return m_personSettingsButton.data(); }
    void setPersonSettingsButton(GXActionButton* button) { m_personSettingsButton = button; }

private:
    QList<QPointer<QWidget>> m_addOnButtonArray;
    QPointer<GXActionButton> m_personSettingsButton;
};
