// The calendar's function panel: the row of action buttons below the calendar (print work,
// image correction, effect, PDF editing, movie capture) and the event and person buttons.
// The buttons act through the hub. Made by the hub by its class name.
#pragma once

#include "addons/calendar/controller/CalendarFunctionPanel.h"

#include "controls/hud/GXActionPopupButton.h"
#include "platform/core/Object.h"

#include <QList>
#include <QPointer>

class GXActionButton;
class GXActionButtonView;
class GXHUDButton;
class PlaceHolderView;

class CalendarFuncViewController : public platform::Object,
                                   public CalendarFunctionPanel,
                                   public GXActionPopupButtonDelegate {
public:
    CalendarFuncViewController() = default;
    ~CalendarFuncViewController() override;

    void initWithController(CalendarViewController* controller) override;
    QWidget* view() override;
    // Mode 1 to 4; 3 also while the detail viewer is open (by the hub's thumbnail mode).
    void updateButtonDisplayMode(int mode) override;
    void setSelectedObjects(Button button, const QStringList& paths) override;
    void setButtonEnabled(Button button, bool enabled) override;
    void setButtonState(Button button, int state) override;
    void actionPopupButtonMenuDidSelect(GXActionPopupButton* button) override;

    // The button row goes back into the panel, or is lent out (the detail viewer shows it).
    void attachActionButtonView();
    GXActionButtonView* detachActionButtonView();
    // The buttons shown, in order.
    QList<QWidget*> shownButtons() const { return m_shown; }
    GXHUDButton* eventRegistButton() const { return m_eventRegistButton; }
    GXActionPopupButton* workshopButton() const { return m_workshopButton; }
    QWidget* buttonWidget(Button button) const;

private:
    CalendarViewController* m_controller = nullptr;
    QPointer<QWidget> m_view;
    PlaceHolderView* m_placeHolderView = nullptr;
    GXActionButtonView* m_actionButtonView = nullptr;
    GXActionPopupButton* m_workshopButton = nullptr;
    GXActionButton* m_mendraButton = nullptr;
    GXActionButton* m_filterButton = nullptr;
    GXActionButton* m_pdfEditButton = nullptr;
    GXActionButton* m_movieCaptureButton = nullptr;
    GXHUDButton* m_eventRegistButton = nullptr;
    GXHUDButton* m_personSettingButton = nullptr;
    QList<QWidget*> m_shown;
};
