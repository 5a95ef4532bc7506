// The base of the catalog's domain services: each holds the catalog context and reaches
// the write gate, the change-set announcement and the new-record values through it under
// the names its operations use.
#pragma once

#include "catalog/db/CatalogContext.h"

class CatalogService {
public:
    CatalogService(const CatalogService&) = delete;
    CatalogService& operator=(const CatalogService&) = delete;

    CatalogContext& context() const { return m_context; }

protected:
    static constexpr qint32 kWriteDelayTicks = CatalogContext::kWriteDelayTicks;

    explicit CatalogService(CatalogContext& context)
        : m_context(context)
    {
    }
    ~CatalogService() = default;

    bool stopRegisteringSyncWithTime(qint32 ticks) { return m_context.stopRegisteringSyncWithTime(ticks); }
    void startRegistering() { m_context.startRegistering(); }
    static void announce(const char* state, const UpdateCorvexObjectsPtr& updates)
    {
        CatalogContext::announce(state, updates);
    }
    template <typename Call>
    static quint32 withOwnChangeSet(const char* state, Call&& call)
    {
        return CatalogContext::withOwnChangeSet(state, std::forward<Call>(call));
    }
    static QString getFilePathWithObject(const CorvexObject* file) { return CatalogContext::filePathOf(file); }
    quint32 loadDetailInfoObjects(const CorvexObjectList* objects, int type)
    {
        return m_context.loadDetailInfoObjects(objects, type);
    }
    quint32 releaseDetailInfoObjects(const CorvexObjectList* objects, int type)
    {
        return m_context.releaseDetailInfoObjects(objects, type);
    }

    CatalogContext& m_context;
};
