// The progress window of long work. A run starts a worker thread, shows the window modally
// on the main thread, lets the work begin once the window is modal, and hides the window when
// the work returns. The worker reports progress through the hops below and polls the cancel
// flag; Cancel and the close box only set the flag.
//
// Work that throws ends the run as well: the exception is caught on the worker, the modal loop
// is ended, and the run answers 0 with failed() set and the exception's text in errorMessage().
#pragma once

#include "common/ui/MessageWindowWorkerArgument.h"
#include "common/ui/ModalWindowController.h"

#include <QString>
#include <QVariantMap>

#include <any>
#include <memory>
#include <mutex>

class MessageWindow;

class MessageWindowController : public ModalWindowController {
public:
    static constexpr const char* kTitleKey = "MESSAGEWINDOW_TITLE";
    static constexpr const char* kMessage1Key = "MESSAGEWINDOW_MESSAGE1";
    static constexpr const char* kMessage2Key = "MESSAGEWINDOW_MESSAGE2";

    MessageWindowController();
    ~MessageWindowController() override;

    MessageWindow* messageWindow() const;

    // 1 when the work ran to its end without Cancel, 0 when the user cancelled (or the work failed).
    int runModalWithDelegate(IMessageWindowDelegate* delegate, std::any argument);
    int runModalWithSelector(MessageWindowSelector selector, IMessageWindowDelegate* target, std::any argument);

    // From any thread; waits for the main thread. A null string leaves that text as it is.
    void setTitle(const QString& title, const QString& message1, const QString& message2);
    void setMessageFromDictionary(const QVariantMap& texts);
    void showCancelButton(bool show);
    void showIndicator(bool show);
    void setIndicatorMinValue(double value);
    void setIndicatorMaxValue(double value);
    void setIndicatorCurrentValue(double value);
    double indicatorMinValue() const;
    double indicatorMaxValue() const;
    double indicatorCurrentValue() const;
    // One step more, drawn at once.
    void incrementIndicator();

    // The Cancel button's action (main thread).
    void cancelButtonClick();
    bool isCanceled() const { return m_args.canceled(); }
    bool cancelButtonAutoDisable() const { return m_cancelButtonAutoDisable; }
    void setCancelButtonAutoDisable(bool disable) { m_cancelButtonAutoDisable = disable; }

    std::any resultObject() const;
    void setResultObject(std::any object);

    // Whether the last run's work threw, and what it said.
    bool failed() const;
    QString errorMessage() const;

    MessageWindowWorkerArgument* args() { return &m_args; }

protected:
    void modalLoopDidStart() override;

private:
    struct Run;
    void workerProcedure(const std::shared_ptr<Run>& run);
    void updateIndicator();

    MessageWindowWorkerArgument m_args;
    bool m_cancelButtonAutoDisable = false;
    double m_minValue = 0.0;
    double m_maxValue = 100.0;
    double m_currentValue = 0.0;
    mutable std::mutex m_lock;
    std::any m_resultObject;
    bool m_failed = false;
    QString m_errorMessage;
    std::shared_ptr<Run> m_run;
};
