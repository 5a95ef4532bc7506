/*
 * Splits a file name when the field takes the keyboard and joins it again when the edit ends.
 * becomeFirstResponder fills m_pathExt and m_backupText, and textDidEndEditing needs both to
 * rebuild the full names and to see whether the name changed. Return, Tab and Escape go through
 * endFirstResponder, where a delegate may take over the decision. The observer and main-window
 * calls are passed on to the same delegate, and ending is allowed when there is none.
 */
#include "controls/text/GXFileNameTextField.h"

#include "common/util/FileUtility.h"
#include "common/util/GXHelper.h"
#include "common/util/GXStringFormatter.h"

#include <QFileInfo>

#include <algorithm>

GXFileNameTextField::GXFileNameTextField(QWidget* parent)
    : GXTextField(parent)
{
}

// Takes what follows the last dot of the last path component: "a.tar.gz" gives "gz", while
// ".profile" and "name." give a null string.
QString GXFileNameTextField::extensionOf(const QString& name)
{
    const QString last = name.section(QLatin1Char('/'), -1);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    // A leading dot names a hidden file, not an extension.
    if (dot <= 0 || dot == last.size() - 1)
        return {};
    return last.mid(dot + 1);
}

QString GXFileNameTextField::deletingExtension(const QString& name)
{
    const QString ext = extensionOf(name);
    // The extra 1 is the dot: "dir/Walk.jpg" keeps 12 - 3 - 1 = 8 characters, "dir/Walk".
    return ext.isEmpty() ? name : name.left(name.size() - ext.size() - 1);
}

bool GXFileNameTextField::becomeFirstResponder()
{
    if (!GXTextField::becomeFirstResponder())
        return false;
    const QString swapped = FileUtility::swapColonsASlashes(text());
    m_pathExt = extensionOf(swapped);
    // extensionOf returns null when there is no extension, but a null m_pathExt means that no edit
    // is running, so it becomes an empty string.
    if (m_pathExt.isNull())
        m_pathExt = QLatin1String("");
    m_backupText = FileUtility::swapColonsASlashes(deletingExtension(swapped));
    setText(m_backupText);
    end(false);
    if (m_fileNameDelegate)
        m_fileNameDelegate->fileNameTextFieldBecomeFirstResponder(this);
    return true;
}

bool GXFileNameTextField::endFirstResponder()
{
    // Here the delegate's answer is the result and endEditing is not called, so the edit goes on
    // unless the delegate ends it.
    if (m_fileNameDelegate && m_fileNameDelegate->respondsToWillEndFirstResponder())
        return m_fileNameDelegate->fileNameTextFieldWillEndFirstResponder(this);
    endEditing();
    return true;
}

QString GXFileNameTextField::fullName(const QString& name) const
{
    if (name.isEmpty())
        return {};
    // The dot is added even to an empty extension, so callers check m_pathExt first.
    return FileUtility::swapColonsASlashes(FileUtility::swapColonsASlashes(name) + QLatin1Char('.') + m_pathExt);
}

void GXFileNameTextField::textDidEndEditing()
{
    QString name = GXHelper::correctFileName(text());
    if (name.isNull())
        name = QLatin1String("");
    // The extension is hidden while editing, so a person who types it again means the same
    // name, not "Walk.jpg.jpg".
    if (!m_pathExt.isEmpty() && extensionOf(name).compare(m_pathExt, Qt::CaseInsensitive) == 0)
        name = deletingExtension(name);
    QString newFull = name;
    QString orgFull = m_backupText;
    if (!m_pathExt.isEmpty()) {
        newFull = fullName(name);
        orgFull = fullName(m_backupText);
    }
    // Cleared only after both fullName calls, which read it. With "jpg" split off, typing
    // "Run.JPG" over "Walk" gives "Run.jpg" and "Walk.jpg".
    m_pathExt = QString();
    const bool changed = name != m_backupText && !name.isEmpty();
    setText(changed ? newFull : orgFull);
    if (changed && m_fileNameDelegate)
        m_fileNameDelegate->fileNameTextFieldDidEndEditing(this, newFull, orgFull);
    if (m_ended)
        m_ended();
}

bool GXFileNameTextField::doCommandBySelector(Command command)
{
    switch (command) {
    case Command::InsertNewline:
    case Command::InsertTab:
    case Command::InsertBacktab:
        endFirstResponder();
        return true;
    case Command::CancelOperation:
        // Must come before the edit ends, because textDidEndEditing reads the field's text to
        // decide whether the name changed.
        setText(m_backupText);
        endFirstResponder();
        return true;
    default:
        return false;
    }
}

bool GXFileNameTextField::textViewObserverWillEndEditing(QEvent* event)
{
    return !m_fileNameDelegate || m_fileNameDelegate->fileNameTextFieldObserverWillEndEditing(this, event);
}

void GXFileNameTextField::textViewObserverDidEndEditing(QEvent* event)
{
    if (m_fileNameDelegate)
        m_fileNameDelegate->fileNameTextFieldObserverDidEndEditing(this, event);
}

bool GXFileNameTextField::mainWindowWillEndEditing()
{
    return !m_fileNameDelegate || m_fileNameDelegate->fileNameTextFieldMainWindowWillEndEditing(this);
}

void GXFileNameTextField::mainWindowDidEndEditing()
{
    if (m_fileNameDelegate)
        m_fileNameDelegate->fileNameTextFieldMainWindowDidEndEditing(this);
}

void GXFileNameTextField::limitToNameOf(const QString& path)
{
    const QFileInfo file(path);
    const QString extension = extensionOf(file.fileName());
    const int extensionBytes = extension.isEmpty() ? 0 : 1 + int(extension.toUtf8().size());
    QString folder = file.path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // The tighter of the two limits counts, less the extension and its dot. For "/pics/Walk.jpg"
    // that is min(1023 - 6, 255) - 4 = 251 bytes; a folder of 900 bytes with its slash leaves
    // min(123, 255) - 4 = 119.
    const int bytes = std::min(kMaxPathBytes - int(folder.toUtf8().size()), kMaxNameBytes) - extensionBytes;
    auto* formatter = new GXStringFormatter(this);
    // At least 1, since a very long folder or extension can bring the count to zero or below.
    formatter->setMaxByte(std::max(1, bytes));
    formatter->setMaxLength(std::max(1, kMaxNameBytes - extensionBytes));
    setValidator(formatter);
}
