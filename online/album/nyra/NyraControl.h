// The album downloader's small progress window: two lines of explanation and a counter,
// driven by the downloader's "SetCountNotification" and "SetCompleteNotification".
#pragma once

#include "platform/core/NotificationCenter.h"

#include <QWidget>

class QLabel;

class NyraControl : public QWidget {
public:
    NyraControl();
    ~NyraControl() override;

    void setDialogContentsCount(const platform::Notification& notification);
    void setDialogComplete(const platform::Notification& notification);
    void endDialog();

    QString comment1() const;
    QString comment2() const;
    QString progressComment() const;

    static constexpr const char* kCountNotification = "SetCountNotification";
    static constexpr const char* kCompleteNotification = "SetCompleteNotification";

private:
    QLabel* oComment1 = nullptr;
    QLabel* oComment2 = nullptr;
    QLabel* oProgressComment = nullptr;
};

// The downloader's own texts: its string table, else the default given.
QString nyraText(const char* key, const char* fallback);
