// The field in which a navigation node's name is edited in place: every edit (typing, a
// paste, an input method, a drop) passes the node's GlobalMenuFormatter, which may cut or
// refuse it. The field has no context menu and is drawn in the tree's editing colours.
#pragma once

#include "app/tree/GlobalMenuFormatter.h"

#include <QLineEdit>

class GlobalMenuNameField : public QLineEdit {
    Q_OBJECT
public:
    explicit GlobalMenuNameField(const GlobalMenuFormatter& formatter, QWidget* parent = nullptr);

    const GlobalMenuFormatter& formatter() const { return m_formatter; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    template <class Edit>
    void filtered(Edit&& edit);

    GlobalMenuFormatter m_formatter;
};
