// The manual installed with the application (its README) in a window of its own, under a line
// that says what became of the online help: being looked for, opened in the web browser, or
// not reachable.
#pragma once

#include <QWidget>

class QLabel;
class QTextBrowser;

class ManualWindow : public QWidget {
public:
    // A window of its own above `parent`, going when it is closed.
    explicit ManualWindow(QWidget* parent);

    // The installed manual: <application folder>/Resources/Manual/README.md.
    static QString manualPath();
    void setStatus(const QString& text);

private:
    QLabel* m_status;
    QTextBrowser* m_text;
};
