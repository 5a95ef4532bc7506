// The scanner's own settings: every active option the backend offers, grouped as it groups
// them, each edited by the control its type and constraint call for. Scan sets them all
// on the device; an option the device refuses is reported and the dialog stays open.
#pragma once

#include "platform/sane/ScannerSession.h"

#include <QDialog>
#include <QList>

class QWidget;

class ScanDriverDialog : public QDialog {
public:
    explicit ScanDriverDialog(platform::ScannerSession& session, QWidget* parent = nullptr);

    void accept() override;
    // The number of options shown (for the tests).
    int editorCount() const { return int(m_editors.size()); }

private:
    struct Editor {
        platform::ScannerOption option;
        QWidget* widget = nullptr;
    };
    QWidget* editorFor(const platform::ScannerOption& option);
    QVariant valueOf(const Editor& editor) const;

    platform::ScannerSession& m_session;
    QList<Editor> m_editors;
};
