// The manager's cancel handle: one engine wait handle, made not signalled.
#pragma once

#include "catalog/objects/ICorvexCancel.h"
#include "platform/corvex/CorvexEventWaitHandle.h"

#include <memory>

class CorvexCancel : public ICorvexCancel {
public:
    CorvexCancel();
    ~CorvexCancel() override;

    void reset() override;
    void cancel() override;
    corvex::CorvexEventWaitHandle* eventHandle() const { return m_handle.get(); }

private:
    std::unique_ptr<corvex::CorvexEventWaitHandle> m_handle;
};
