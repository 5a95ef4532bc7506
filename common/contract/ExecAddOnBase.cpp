#include "common/contract/ExecAddOnBase.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(ExecAddOnBase, platform::Object)

void ExecAddOnBase::initialize()
{
    ++m_counter;
}

StatusCode ExecAddOnBase::setDataSource(const QVariantList& dataSource)
{
    if (m_counter.load() <= 0)
        return kStatusNotInitialized;
    std::lock_guard guard(m_lock);
    m_dataSource = dataSource;
    return kStatusOK;
}

StatusCode ExecAddOnBase::execAddOn(QWidget* ownerWindow)
{
    if (m_counter.load() <= 0)
        return kStatusNotInitialized;
    std::lock_guard guard(m_lock);
    m_ownerWindow = ownerWindow;
    return kStatusOK;
}

void ExecAddOnBase::unInitialize()
{
    qint32 value = m_counter.load();
    while (value > 0 && !m_counter.compare_exchange_weak(value, value - 1)) {
    }
}

StatusCode ExecAddOnBase::setExecParameters(const QString& launchOptions)
{
    if (m_counter.load() <= 0)
        return kStatusNotInitialized;
    std::lock_guard guard(m_lock);
    m_execParameters = launchOptions;
    return kStatusOK;
}

QWidget* ExecAddOnBase::ownerWindow() const
{
    std::lock_guard guard(m_lock);
    return m_ownerWindow.data();
}

QVariantList ExecAddOnBase::dataSource() const
{
    std::lock_guard guard(m_lock);
    return m_dataSource;
}

QString ExecAddOnBase::execParameters() const
{
    std::lock_guard guard(m_lock);
    return m_execParameters;
}
