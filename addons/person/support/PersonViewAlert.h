// The add-on's message boxes, by alert id (1 to 9), and the information box shown after faces
// were registered to a person by name. Callable from any thread: the box runs on the main
// thread while the caller waits.
#pragma once

#include <QString>

class QWidget;

#include <functional>

class PersonViewAlert {
public:
    PersonViewAlert() = delete;

    // The answer for an unknown id or kind: nothing was shown.
    static constexpr int kUnknown = 1000;

    // The button pressed: 1 the default button, 0 the alternate. The box is centred on the
    // window given, else on the active one.
    static int showAlertDialog(int alertId, QWidget* parentWindow = nullptr);
    // Kind 1: the names text with the person's name put into it.
    static int showInformationDialog(int kind, const QString& value, QWidget* parentWindow = nullptr);
    static int showInformationDialogWithString(const QString& message, QWidget* parentWindow = nullptr);
    // Before a person takes the name of another, `into`: merge the person named `name` into
    // that one? 1 Merge, 0 Cancel (keep the name); Return and Escape cancel. The testing
    // responder is given kMergeQuestion.
    static constexpr int kMergeQuestion = 20;
    static int askToMergeInto(const QString& name, const QString& into, QWidget* parentWindow = nullptr);

    // What a box shows, for the tests of the table: message, default, alternate button and
    // icon type; false for an unknown id.
    struct Row {
        const char* message;
        const char* defaultButton;
        const char* alternateButton;
        int iconType;
    };
    static bool rowOf(int alertId, Row* row);

    // Tests answer the boxes themselves: the responder gets the alert id (0 for an
    // information box) and the text shown, and gives the button; none restores the real boxes.
    static void setResponderForTesting(std::function<int(int alertId, const QString& message)> responder);
};
