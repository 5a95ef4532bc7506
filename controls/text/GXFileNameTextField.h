// A field that renames a file: editing shows the name without its extension, and when the
// edit ends the extension is put back and a changed, non-empty name is reported to the
// delegate with the previous full name; the extension typed again is taken as that one.
// Escape puts the name from the start of the edit back.
#pragma once

#include "common/ui/GXFileNameTextFieldDelegate.h"
#include "controls/text/GXTextField.h"

#include <functional>

class GXFileNameTextField : public GXTextField {
    Q_OBJECT
public:
    // What a file's name and full path may hold, in UTF-8 bytes.
    static constexpr int kMaxNameBytes = 255;
    static constexpr int kMaxPathBytes = 1023;

    explicit GXFileNameTextField(QWidget* parent = nullptr);

    GXFileNameTextFieldDelegate* fileNameDelegate() const { return m_fileNameDelegate; }
    void setFileNameDelegate(GXFileNameTextFieldDelegate* delegate) { m_fileNameDelegate = delegate; }
    // Called when an edit is over, changed or not, after the delegate heard of a change.
    void setEditingEndedHandler(std::function<void()> ended) { m_ended = std::move(ended); }
    // The extension split off when editing began (empty when none); null outside an edit.
    QString pathExt() const { return m_pathExt; }
    QString backupText() const { return m_backupText; }

    // Gives up the keyboard, as the delegate decides when it wants to.
    bool endFirstResponder();
    // Keeps what is typed to a name the file at `path` can take: within 255 bytes of UTF-8 and
    // a path of 1023, its extension and folder included. Set once the whole name is in the
    // field, which splits the extension off when it takes the keyboard.
    void limitToNameOf(const QString& path);

    bool textViewObserverWillEndEditing(QEvent* event) override;
    void textViewObserverDidEndEditing(QEvent* event) override;
    bool mainWindowWillEndEditing() override;
    void mainWindowDidEndEditing() override;

    // The extension of a name ("" when it has none) and the name without it.
    static QString extensionOf(const QString& name);
    static QString deletingExtension(const QString& name);

protected:
    bool becomeFirstResponder() override;
    void textDidEndEditing() override;
    bool doCommandBySelector(Command command) override;

private:
    QString fullName(const QString& text) const;

    QString m_pathExt;
    QString m_backupText;
    GXFileNameTextFieldDelegate* m_fileNameDelegate = nullptr;
    std::function<void()> m_ended;
};
