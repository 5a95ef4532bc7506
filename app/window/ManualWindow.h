// The manual installed with the application (a user's page) in a window of its own, under a
// line that says what became of the online help: being looked for, opened in the web browser,
// or not reachable. Links between installed pages open in the window, with Back, Forward and
// Home above them; web links go to the browser; a link to a page that is not installed leaves
// the page shown and says so in the line.
#pragma once

#include <QWidget>

class QLabel;
class QTextBrowser;
class QToolButton;
class QUrl;

class ManualWindow : public QWidget {
public:
    // A window of its own above `parent`, going when it is closed.
    explicit ManualWindow(QWidget* parent);

    // The installed manual's first page: <application folder>/Resources/Manual/manual.md.
    static QString manualPath();
    void setStatus(const QString& text);

private:
    void follow(const QUrl& link);
    void updateButtons();

    QLabel* m_status;
    QTextBrowser* m_text;
    QToolButton* m_back;
    QToolButton* m_forward;
    QToolButton* m_home;
    // The online help's line, shown again once a link's note is done with.
    QString m_helpStatus;
};
