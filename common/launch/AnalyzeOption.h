// Launch-option strings: options of the form -<identifier>="<value>" separated by exactly a
// double quote, a blank and a hyphen, for example
//     -f="QDK_CreateListBG" -d="/path/of an option file"
// The value of -f is a function keyword, optionally followed by a colon and a parameter.
// Class functions only; nothing is kept.
#pragma once

#include <QString>
#include <QStringList>

class AnalyzeOption {
public:
    AnalyzeOption() = delete;

    static constexpr int kBootModeUserInterface = 1;
    static constexpr int kBootModeBackgroundJob = 2;
    static constexpr int kBootModeCleanUp = 3;

    // The option items in order (each keeps its "-x=" and its quotes); empty for an empty string.
    static QStringList divideExecOption(const QString& options);
    // The value of the first item for the identifier; null when no item carries it or the item
    // is malformed (no value in quotes).
    static QString optionParameter(const QStringList& items, const QString& identifier);
    // The function keyword of an -f value: the text before the first colon.
    static QString execOptionInFuntionString(const QString& function);
    // The text between the first and the second colon; null when the value has no colon.
    static QString parameterInFuntionString(const QString& function);
    static int bootMode(const QString& options);

    // Whether every item is -<identifier>="<value>"; otherwise false with the reason. The
    // parser itself takes what it can of any string; this tells a sender what it would lose.
    static bool isWellFormed(const QString& options, QString* reason = nullptr);
};
