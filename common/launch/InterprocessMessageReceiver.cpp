/*
 * Wraps a named server stream for the running instance: the init functions claim the name,
 * startWaiting begins to accept, and each arrival is passed from the stream through dataWritten to
 * the delegate.
 */
#include "common/launch/InterprocessMessageReceiver.h"

#include "common/launch/ConnectionNames.h"
#include "common/launch/InterprocessMessageReceiverDelegate.h"
#include "common/launch/NamedPipeServerStream.h"

InterprocessMessageReceiver::~InterprocessMessageReceiver()
{
    terminate();
}

std::unique_ptr<InterprocessMessageReceiver> InterprocessMessageReceiver::init(QString* error)
{
    return initWithName(MainConnectionName(), error);
}

std::unique_ptr<InterprocessMessageReceiver> InterprocessMessageReceiver::initWithName(const QString& name,
                                                                                      QString* error)
{
    auto stream = NamedPipeServerStream::initWithName(name, error);
    if (!stream)
        return nullptr;
    std::unique_ptr<InterprocessMessageReceiver> receiver(new InterprocessMessageReceiver);
    receiver->m_serverStream = std::move(stream);
    // The stream gets a plain pointer to the receiver, which stays valid when the unique_ptr is
    // moved because the object itself does not.
    receiver->m_serverStream->setDelegate(receiver.get());
    return receiver;
}

bool InterprocessMessageReceiver::startWaiting()
{
    return m_serverStream && m_serverStream->beginWaitForConnection();
}

void InterprocessMessageReceiver::terminate()
{
    // From here on startWaiting gives false and getMessage a null string; a second call does
    // nothing.
    m_serverStream.reset();
}

QString InterprocessMessageReceiver::getMessage() const
{
    return m_serverStream ? m_serverStream->BeginRead() : QString();
}

void InterprocessMessageReceiver::dataWritten(NamedPipeServerStream*)
{
    if (m_delegate)
        m_delegate->dataWritten(this);
}
