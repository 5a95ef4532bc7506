// The function panel of the person view: the print button, the pop-up of the print add-ons,
// the action buttons of the image-correction, effect and PDF-editing add-ons, the
// profile-registration button, and a second row of buttons (correction, effect, person
// registration) that the screens hand to their detail viewer. It forwards every action to
// the hub. Main thread.
#pragma once

#include "controls/hud/GXActionButtonView.h"

#include "controls/hud/GXActionPopupButton.h"

#include <QPointer>
#include <QWidget>

class GXActionButton;
class GXHUDButton;
class PersonViewController;

class PersonFuncViewController : public GXActionPopupButtonDelegate {
public:
    // The print add-ons of the pop-up, in menu order.
    static const QStringList& printAddOnIds();

    explicit PersonFuncViewController(PersonViewController* hub);
    ~PersonFuncViewController() override;
    PersonFuncViewController(const PersonFuncViewController&) = delete;
    PersonFuncViewController& operator=(const PersonFuncViewController&) = delete;

    QWidget* view() const { return m_view; }
    // Mode 2: the pop-up and the profile button; other modes: the pop-up and the three
    // action buttons.
    void updateButtonDisplayMode(qint32 mode);
    void actionPopupButtonMenuDidSelect(GXActionPopupButton* button) override;

    GXHUDButton* printButton() const { return m_printButton; }
    GXActionPopupButton* workshopButton() const { return m_workshopButton; }
    GXActionButton* mendraButton() const { return m_mendraButton; }
    GXActionButton* filterButton() const { return m_filterButton; }
    GXActionButton* pdfEditButton() const { return m_pdfEditButton; }
    GXHUDButton* profileRegistButton() const { return m_profileRegistButton; }
    GXActionButton* detailMendraButton() const { return m_detailMendraButton; }
    GXActionButton* detailFilterButton() const { return m_detailFilterButton; }
    GXHUDButton* detailPersonSettingButton() const { return m_detailPersonSettingButton; }
    GXActionButtonView* actionButtonView() const { return m_actionButtonView; }
    GXActionButtonView* detailActionButtonView() const { return m_detailActionButtonView; }
    PersonViewController* personViewController() const { return m_hub; }

private:
    PersonViewController* m_hub;
    QPointer<QWidget> m_view;
    QPointer<GXActionButtonView> m_detailActionButtonView;
    GXHUDButton* m_printButton;
    GXActionPopupButton* m_workshopButton;
    GXActionButton* m_mendraButton;
    GXActionButton* m_filterButton;
    GXActionButton* m_pdfEditButton;
    GXHUDButton* m_profileRegistButton;
    GXActionButton* m_detailMendraButton;
    GXActionButton* m_detailFilterButton;
    GXHUDButton* m_detailPersonSettingButton;
    GXActionButtonView* m_actionButtonView;
};
