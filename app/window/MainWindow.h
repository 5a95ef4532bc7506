// The application's main window. Besides framing the panes it restores its frame from the
// saved one on whatever screens there are now, keeps the catalog's background registration
// out of the way while the user works (about five seconds after the last input, never during
// a drag, and not at all while a text field is edited), and can refuse every input while an
// add-on runs a task of its own.
//
// Input reaches Qt's widgets directly, so the window watches the application's event stream
// for events whose target lies in it, before they are delivered.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QRect>

class CORVEXHelper;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The frame of the window's own layout, used when there is no saved frame.
    static constexpr int kNibWidth = 1024;
    static constexpr int kNibHeight = 713;
    // What the window manager adds above the window: its title bar.
    static constexpr int kTitleBarAllowance = 32;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Restores the frame from `saved` (the zero rectangle: none).
    void setWindowRect(const QRect& saved);

    // No event reaches the window while set (keys included).
    bool isIgnoreMouseEvent() const { return m_isIgnoreMouseEvent; }
    void setIsIgnoreMouseEvent(bool ignore) { m_isIgnoreMouseEvent = ignore; }
    // A text field of this window is being edited and holds one pause of the registration.
    bool fieldEditing() const { return m_fieldEditing; }
    // A drag has postponed the registration until the pointer is released.
    bool stopBackgroundRegistering() const { return m_stopBackgroundRegistering; }

    // Ends editing in the window: the registration resumes, and the field being edited is
    // asked (GXMainWindowEditingResponder) whether it lets editing end. `object`: the field,
    // or null for whatever is being edited.
    void endEditingFor(QWidget* object);
    // Starts an editing period for a field of this window (the field editor being handed out).
    void fieldEditorForObject(QWidget* object);

    // The catalog whose registration the window steers; by default the shared facade, when
    // one exists. Tests hand in their own.
    void setCatalog(CORVEXHelper* catalog) { m_catalog = catalog; m_hasCatalog = true; }

    // The tree takes the keys when nothing a person chose holds them: no widget, a hidden one,
    // or a button that had them as the first of the Tab round when the window came up.
    void giveKeysToTreeUnlessChosen();
    static bool keysLeftByTheStart(const QWidget* widget);

    // Whether the window may be moved (not while the splash window is in front).
    bool isMovable() const { return m_movable; }
    void setMovable(bool movable);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    CORVEXHelper* catalog() const;
    void userActivity(QEvent* event);
    void focusChanged(QWidget* old, QWidget* now);
    bool isEditableTextField(QWidget* widget) const;

    bool m_isIgnoreMouseEvent = false;
    // A key pressed or a click in this window: from then on the keys go where the person puts them.
    bool m_personActed = false;
    int m_treeKeyTries = 0;
    bool m_fieldEditing = false;
    bool m_stopBackgroundRegistering = false;
    bool m_endingEditing = false;
    bool m_movable = true;
    QPoint m_fixedPosition;
    QPointer<QWidget> m_editedField;
    CORVEXHelper* m_catalog = nullptr;
    bool m_hasCatalog = false;
};
