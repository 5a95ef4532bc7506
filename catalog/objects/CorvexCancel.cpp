/*
 * Maps cancel to signalling one wait handle and reset to clearing it; the object owns the handle.
 */
#include "catalog/objects/CorvexCancel.h"

CorvexCancel::CorvexCancel()
    : m_handle(std::make_unique<corvex::CorvexEventWaitHandle>(false))
{
}

CorvexCancel::~CorvexCancel() = default;

void CorvexCancel::reset()
{
    if (m_handle)
        m_handle->resetEvent();
}

void CorvexCancel::cancel()
{
    if (m_handle)
        m_handle->setEvent();
}
