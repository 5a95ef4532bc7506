// Told by the receiver, on the thread that created it, each time a request arrived.
#pragma once

class InterprocessMessageReceiver;

class InterprocessMessageReceiverDelegate {
public:
    virtual ~InterprocessMessageReceiverDelegate() = default;
    virtual void dataWritten(InterprocessMessageReceiver* receiver) = 0;
};
