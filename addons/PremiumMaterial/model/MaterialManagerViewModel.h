// The materials the manager lists: the alive ones. Set from the download thread as well;
// the change reaches the screen on the main thread.
#pragma once

#include "addons/PremiumMaterial/model/PremiumMaterialItem.h"

#include <QList>
#include <QObject>

#include <mutex>

class MaterialManagerViewModel : public QObject {
    Q_OBJECT
public:
    QList<PremiumMaterialItemPtr> items() const
    {
        std::lock_guard guard(m_lock);
        return m_items;
    }
    // Any thread; itemsChanged is emitted on this object's thread.
    void setItems(const QList<PremiumMaterialItemPtr>& items)
    {
        {
            std::lock_guard guard(m_lock);
            m_items = items;
        }
        QMetaObject::invokeMethod(this, [this] { emit itemsChanged(); }, Qt::AutoConnection);
    }

signals:
    void itemsChanged();

private:
    mutable std::mutex m_lock;
    QList<PremiumMaterialItemPtr> m_items;
};
