// The album downloader's small progress window: two lines of explanation and a counter,
// driven by the downloader's "SetCountNotification" and "SetCompleteNotification", and a
// Cancel button (closing the window does the same) that stops the download. A signal that
// asks the program to end (SIGTERM, the session ending) cancels the same way.
#pragma once

#include "platform/core/NotificationCenter.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

class NyraControl : public QWidget {
public:
    NyraControl();
    ~NyraControl() override;

    void setDialogContentsCount(const platform::Notification& notification);
    void setDialogComplete(const platform::Notification& notification);
    void endDialog();

    // Told once when the user cancels (at once when that was before).
    void setCancelHandler(std::function<void()> handler);
    bool isCancelled() const { return m_cancelled; }
    // True when the cancel came from a signal asking the program to end.
    bool wasAskedToEnd() const { return m_askedToEnd; }
    void cancel();

    QString comment1() const;
    QString comment2() const;
    QString progressComment() const;

    static constexpr const char* kCountNotification = "SetCountNotification";
    static constexpr const char* kCompleteNotification = "SetCompleteNotification";

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* oComment1 = nullptr;
    QLabel* oComment2 = nullptr;
    QLabel* oProgressComment = nullptr;
    QPushButton* m_cancelButton = nullptr;
    std::function<void()> m_cancelHandler;
    bool m_cancelled = false;
    bool m_askedToEnd = false;
    bool m_ending = false;
};

// The downloader's own texts: its string table, else the default given.
QString nyraText(const char* key, const char* fallback);
