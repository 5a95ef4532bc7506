// The record a progress-window worker receives: what to run, on whom, the caller's argument
// and the cancel flag. Nothing in it is kept alive by it: the run is synchronous, so the
// caller's objects outlive it.
#pragma once

#include <any>
#include <atomic>
#include <functional>

class MessageWindowController;
class MessageWindowWorkerArgument;

// Optional methods of a progress-window delegate; both do nothing unless overridden.
class IMessageWindowDelegate {
public:
    virtual ~IMessageWindowDelegate() = default;
    // The worker thread: the work itself.
    virtual void messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args);
    // The main thread: the user pressed Cancel (or the close box).
    virtual void messageWindowDidCancel(MessageWindowController* controller, MessageWindowWorkerArgument* args);
};

// The selector form: the method run on the worker thread with the record as its one argument.
using MessageWindowSelector = std::function<void(MessageWindowWorkerArgument* args)>;

class MessageWindowWorkerArgument {
public:
    const MessageWindowSelector& selector() const { return m_selector; }
    void setSelector(MessageWindowSelector selector) { m_selector = std::move(selector); }
    IMessageWindowDelegate* delegate() const { return m_delegate; }
    void setDelegate(IMessageWindowDelegate* delegate) { m_delegate = delegate; }
    const std::any& argument() const { return m_argument; }
    void setArgument(std::any argument) { m_argument = std::move(argument); }
    MessageWindowController* controller() const { return m_controller; }
    void setController(MessageWindowController* controller) { m_controller = controller; }
    // Written by the main thread, read by the worker; it only goes from false to true in a run.
    bool canceled() const { return m_canceled.load(); }
    void setCanceled(bool canceled) { m_canceled.store(canceled); }

private:
    MessageWindowSelector m_selector;
    IMessageWindowDelegate* m_delegate = nullptr;
    std::any m_argument;
    MessageWindowController* m_controller = nullptr;
    std::atomic<bool> m_canceled { false };
};
