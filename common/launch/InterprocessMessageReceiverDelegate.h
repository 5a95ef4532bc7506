// Told by the receiver, on the thread that created it, each time a request arrived. The
// sender waits for the answer, which goes once this returns: work that may take a while (a
// window, a question) is left to the event loop, or the sender takes the instance for hung.
#pragma once

class InterprocessMessageReceiver;

class InterprocessMessageReceiverDelegate {
public:
    virtual ~InterprocessMessageReceiverDelegate() = default;
    virtual void dataWritten(InterprocessMessageReceiver* receiver) = 0;
};
