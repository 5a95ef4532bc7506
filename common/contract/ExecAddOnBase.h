// Default behaviour of an add-on job: keeps its data source, launch options and owner window
// once initialised. Subclasses call the base execAddOn() and then start their work (often on a
// thread of their own) and report its end to the host.
#pragma once

#include "common/contract/IExecAddOn.h"

#include "platform/core/Object.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QWidget>

#include <atomic>
#include <mutex>

class ExecAddOnBase : public platform::Object, public virtual IExecAddOn {
public:
    void initialize() override;
    StatusCode setDataSource(const QVariantList& dataSource) override;
    StatusCode execAddOn(QWidget* ownerWindow) override;
    void unInitialize() override;
    StatusCode setExecParameters(const QString& launchOptions) override;

    QWidget* ownerWindow() const;
    QVariantList dataSource() const;
    QString execParameters() const;
    qint32 initializeCounter() const { return m_counter.load(); }

private:
    std::atomic<qint32> m_counter { 0 };
    mutable std::mutex m_lock;
    QPointer<QWidget> m_ownerWindow;
    QVariantList m_dataSource;
    QString m_execParameters;
};
