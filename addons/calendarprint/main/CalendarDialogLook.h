// What the calendar's two dialogs share of their look: the dark setting-dialog background
// with its text colours, the fields drawn on it, and the Cancel and OK buttons that end the
// modal run with 0 and 1.
#pragma once

#include <QString>

#include <memory>

class ModalWindowController;
class QBoxLayout;
class QDialog;
class QWidget;

class CalendarDialogLook {
public:
    CalendarDialogLook() = delete;

    // A dialog holding one background view, which the controls go into.
    static std::unique_ptr<QDialog> makeDialog(const QString& title, QWidget** background);
    // A style sheet for an editable field of the class named (e.g. "QLineEdit").
    static QString fieldStyle(const QString& widgetClass);
    static void addClosingButtons(QBoxLayout* layout, QWidget* background, ModalWindowController* controller);
};
