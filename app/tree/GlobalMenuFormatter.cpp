/*
 * Decides what a name field may hold after one edit. The edit is seen as a text before, an
 * inserted part and a text after; control characters are removed from each, and when the whole is
 * too long only the inserted part is shortened. Folder names are measured in UTF-8 bytes for the
 * path and in UTF-16 units for the name, which is why there are two ways of cutting.
 */
#include "app/tree/GlobalMenuFormatter.h"

#include <algorithm>

namespace {

qsizetype utf8Length(const QString& text)
{
    return text.toUtf8().size();
}

// The first `units` UTF-16 units, never half of a surrogate pair.
QString leftUnits(const QString& text, qsizetype units)
{
    if (units <= 0)
        return {};
    if (units >= text.size())
        return text;
    // If the cut would fall between the halves of a pair, one unit less is kept: a letter and an
    // emoji cut to 2 units leave the letter.
    if (text.at(units - 1).isHighSurrogate())
        --units;
    return text.left(units);
}

// As many whole characters from the front as fit in `bytes` UTF-8 bytes.
QString leftBytes(const QString& text, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype step = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const qsizetype size = utf8Length(text.mid(i, step));
        // A character that does not fit ends the text: "aé" cut to 2 bytes gives "a", since "é"
        // needs two of its own.
        if (used + size > bytes)
            break;
        used += size;
        i += step;
    }
    return text.left(i);
}

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

} // namespace

QString GlobalMenuFormatter::filterCharacters(const QString& text, bool* stopped)
{
    QString copy;
    copy.reserve(text.size());
    if (stopped)
        *stopped = false;
    for (QChar c : text) {
        // Tested before the control filter, which would otherwise drop the break and join the
        // lines.
        if (c == QChar(10) || c == QChar(13)) {
            if (stopped)
                *stopped = true;
            break;
        }
        if (!isControl(c))
            copy.append(c);
    }
    return copy;
}

GlobalMenuFormatter::Result GlobalMenuFormatter::edit(const QString& original, int selectionStart,
                                                      const QString& proposed, int caret) const
{
    // The start is bounded first so that the caret's range is valid. After a deletion the caret
    // can lie before the start; it is raised to it and the inserted part is empty.
    selectionStart = std::clamp(selectionStart, 0, int(proposed.size()));
    caret = std::clamp(caret, selectionStart, int(proposed.size()));
    // Brings back the text before the edit, including a selection that the edit replaced.
    const Result refused { false, original, std::min(selectionStart, int(original.size())) };

    // Character filter: what was inserted loses its control characters, and a line break ends
    // the text there.
    QString before = filterCharacters(proposed.left(selectionStart));
    bool stopped = false;
    QString inserted = filterCharacters(proposed.mid(selectionStart, caret - selectionStart), &stopped);
    // Pasting "x", a line break and "y" between "ab" and "cd" gives "abx": what stood after the
    // caret goes too.
    QString after = stopped ? QString() : filterCharacters(proposed.mid(caret));
    const auto rebuilt = [&](const QString& kept) {
        // Any difference from what was typed makes the result invalid, which tells the field to
        // take this text, with the caret behind the kept insertion.
        const QString text = before + kept + after;
        return Result { text == proposed, text, int(before.size() + kept.size()) };
    };
    const QString filtered = before + inserted + after;

    int limit = -1;
    if (m_kind == Kind::Directory) {
        QString folder = m_folderPath;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        const qsizetype budget = kMaxLengthPath - utf8Length(folder);
        if (budget > 0 && utf8Length(filtered) > budget) {
            // What the surrounding text leaves over: with a budget of 10 bytes, 7 around and 5
            // inserted, 3 bytes of the insertion may stay.
            const qsizetype allowed = budget - (utf8Length(filtered) - utf8Length(inserted));
            if (allowed <= 0)
                return refused;
            return rebuilt(leftBytes(inserted, allowed));
        }
        limit = kMaxLengthDirectory;
    } else if (m_kind == Kind::Project) {
        limit = kMaxLengthProject;
    }
    if (limit < 0 || filtered.size() <= limit)
        return rebuilt(inserted);
    // The same sum in UTF-16 units: a limit of 256 with 250 units around the insertion leaves 6.
    const qsizetype allowed = limit - (filtered.size() - inserted.size());
    if (allowed <= 0)
        return refused;
    return rebuilt(leftUnits(inserted, allowed));
}
