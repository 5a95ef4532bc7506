// The name field of an event bar while the bar is renamed in place. Return ends the edit with
// the typed name, Escape with the name the bar had, and so does the focus going elsewhere;
// either way the field tells its owner once, with the name to keep.
#pragma once

#include "controls/text/GXTextField.h"

#include <functional>

class CalendarEventLabelText : public GXTextField {
public:
    explicit CalendarEventLabelText(QWidget* parent = nullptr);

    // The owner's part: the name to keep (the old one after Escape), called when editing ends.
    void setOnEnded(std::function<void(const QString& name)> ended) { m_ended = std::move(ended); }
    // Shows the field over the bar with the name selected and takes the keyboard.
    void beginEditing(const QString& name, const QRect& frame);
    // The name the bar had when the edit began.
    QString wkEventName() const { return m_wkEventName; }

protected:
    bool doCommandBySelector(Command command) override;
    void textDidEndEditing() override;

private:
    std::function<void(const QString& name)> m_ended;
    QString m_wkEventName;
};
