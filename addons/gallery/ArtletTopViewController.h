// The strip above the gallery: one button per print add-on, in the host's order of the project
// add-ons, that starts a new project there.
#pragma once

#include <QMap>
#include <QPointer>
#include <QWidget>

class ArtletViewController;
class GXHUDButton;
class QHBoxLayout;

class ArtletTopViewController : public QWidget {
    Q_OBJECT
public:
    explicit ArtletTopViewController(ArtletViewController* controller);

    // Asks the host for the add-ons and their buttons again.
    void buildButtons();
    void buttonAction(GXHUDButton* sender);
    // The generated buttons in order, and the add-on each starts.
    QList<GXHUDButton*> buttons() const { return m_buttons; }
    QString addOnIdOf(GXHUDButton* button) const { return m_buttonAndAddOnId.value(button); }

private:
    ArtletViewController* m_controller = nullptr;
    QHBoxLayout* m_row = nullptr;
    QList<GXHUDButton*> m_buttons;
    QMap<GXHUDButton*, QString> m_buttonAndAddOnId;
};
