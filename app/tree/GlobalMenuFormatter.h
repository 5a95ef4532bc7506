// The filter of the text typed while a navigation node's name is edited. Control characters
// are removed and a line break ends the text; a folder's name is held to what keeps its full
// path below 1024 UTF-8 bytes and to 255 UTF-16 units, a project's or group's to 256 units.
// An edit that does not fit is cut to what fits (a paste keeps its first part) or, when
// nothing of it fits, refused.
#pragma once

#include <QString>

class GlobalMenuFormatter {
public:
    static constexpr int kMaxLengthPath = 1023;
    static constexpr int kMaxLengthDirectory = 255;
    static constexpr int kMaxLengthProject = 256;

    enum class Kind { Other, Directory, Project };

    // What the field should show after an edit.
    struct Result {
        bool valid = true; // the edit stands as typed
        QString text;
        int caret = 0;
    };

    GlobalMenuFormatter() = default;
    GlobalMenuFormatter(Kind kind, const QString& folderPath)
        : m_kind(kind)
        , m_folderPath(folderPath)
    {
    }

    // `original` is the text before the edit with its selection starting at `selectionStart`;
    // the edit made `proposed` with the caret at `caret`: it inserted what lies between.
    Result edit(const QString& original, int selectionStart, const QString& proposed, int caret) const;

    // The text without control characters, ended at its first line break.
    static QString filterCharacters(const QString& text, bool* stopped = nullptr);

private:
    Kind m_kind = Kind::Other;
    // Directory: the folder that holds the edited folder.
    QString m_folderPath;
};
