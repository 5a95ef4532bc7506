// Which program opens the recognised text: the one of the preferences, else the one the user
// chose here before, else the desktop's default text editor (as xdg-mime names it); with
// none of them, an interactive run lets the user choose one, and that choice is remembered
// in the add-on's own settings file.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

class OCRTextApplication {
public:
    OCRTextApplication() = delete;

    // The desktop entry of the user's default application for plain text; empty when the
    // desktop names none or its entry cannot be found.
    static QString defaultTextEditor();
    // The desktop entries of the installed applications that open text, by name.
    static QStringList textApplications();
    // An entry's name, or a program's file name.
    static QString displayName(const QString& application);

    // The choice kept in `dataRoot` (the add-on data root of the preferences); empty when
    // none is kept or it no longer exists.
    static QString rememberedChoice(const QString& dataRoot);
    static bool remember(const QString& dataRoot, const QString& application);

    // The chooser over `parent`: the text applications and any other program; empty when
    // the user cancels.
    static QString choose(QWidget* parent);

    // Opens `file` in the application (a desktop entry or a program); false when it cannot
    // be started.
    static bool launch(const QString& application, const QString& file);
};
