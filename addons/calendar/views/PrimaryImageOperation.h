// One decode of a day's primary picture: the file reduced to a 288 x 288 cover crop. It runs
// on the month stack's image queue; its delegate (a day cell) hears of its end on the main
// thread. A cell that no longer wants the picture cancels the operation, which then never
// decodes (when still queued) and never reports.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <mutex>

class PrimaryImageOperation;

class IPrimaryImageOperationDelegate {
public:
    virtual ~IPrimaryImageOperationDelegate() = default;
    // Main thread.
    virtual void primaryImageOperationDidEnd(PrimaryImageOperation* operation) = 0;
};

class PrimaryImageOperation {
public:
    static constexpr int kPrimaryImageSize = 288;

    explicit PrimaryImageOperation(const QString& primaryPath);
    virtual ~PrimaryImageOperation() = default;

    QString primaryPath() const { return m_primaryPath; }
    // Null until the decode has run, and for a file that gave no picture.
    QImage primaryImage() const;
    // Main thread only.
    IPrimaryImageOperationDelegate* delegate() const { return m_delegate; }
    void setDelegate(IPrimaryImageOperationDelegate* delegate) { m_delegate = delegate; }
    void cancel() { m_cancelled.store(true); }
    bool isCancelled() const { return m_cancelled.load(); }

    // The decode itself (queue thread).
    virtual void main();
    // The picture of a file as a day cell shows it: decoded at reduced size where the format
    // allows it, scaled to cover `size` and cut from its middle; null when unreadable.
    static QImage decodePrimaryImage(const QString& path, const QSize& size);

private:
    QString m_primaryPath;
    mutable std::mutex m_mutex;
    QImage m_primaryImage;
    std::atomic<bool> m_cancelled { false };
    IPrimaryImageOperationDelegate* m_delegate = nullptr;
};
