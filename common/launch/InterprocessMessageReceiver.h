// The running instance's end of the single-instance connection: it holds MainConnectionName,
// keeps the last request that arrived and tells its delegate of each one.
#pragma once

#include "common/launch/NamedPipeServerStreamDelegate.h"

#include <QString>

#include <memory>

class InterprocessMessageReceiverDelegate;
class NamedPipeServerStream;

class InterprocessMessageReceiver : public NamedPipeServerStreamDelegate {
public:
    ~InterprocessMessageReceiver() override;

    // Null when another instance holds the name (or no safe socket can be made: `error`).
    static std::unique_ptr<InterprocessMessageReceiver> init(QString* error = nullptr);
    // The same on another connection name.
    static std::unique_ptr<InterprocessMessageReceiver> initWithName(const QString& name, QString* error = nullptr);

    bool startWaiting();
    // Frees the name; also done when the receiver is destroyed.
    void terminate();
    QString getMessage() const;

    void dataWritten(NamedPipeServerStream* stream) override;

    InterprocessMessageReceiverDelegate* delegate() const { return m_delegate; }
    void setDelegate(InterprocessMessageReceiverDelegate* delegate) { m_delegate = delegate; }

private:
    InterprocessMessageReceiver() = default;

    InterprocessMessageReceiverDelegate* m_delegate = nullptr;
    std::unique_ptr<NamedPipeServerStream> m_serverStream;
};
