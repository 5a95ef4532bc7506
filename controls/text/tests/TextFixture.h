// A shown, active window with the field under test, a push button and a second line edit,
// for driving editing with real focus changes.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

template <class Field>
struct FieldWindow {
    QWidget window;
    Field* field;
    QPushButton* button;
    QLineEdit* other;
    int buttonClicks = 0;

    FieldWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        field = new Field;
        button = new QPushButton(QStringLiteral("Other"));
        other = new QLineEdit;
        layout->addWidget(field);
        layout->addWidget(button);
        layout->addWidget(other);
        QObject::connect(button, &QPushButton::clicked, [this] { ++buttonClicks; });
        window.resize(240, 120);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // The field starts without the keyboard.
        other->setFocus();
        settle();
    }
    // Gives the field the keyboard as a Tab into it would, and lets queued work run.
    void focusField()
    {
        field->setFocus(Qt::TabFocusReason);
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void typeAll(const QString& text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
    }
};
