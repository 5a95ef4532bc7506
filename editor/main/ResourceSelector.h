// The string lookup of the editor: the strings table of the bundle that holds the target
// class first (an add-on's own texts), then the editor framework's, so that an add-on
// overrides an editor text by defining its key. A key neither table has is its own text.
#pragma once

#include "platform/core/Object.h"

#include <QString>

#include <memory>

class ResourceSelector : public platform::Object {
public:
    ResourceSelector() = default;
    static std::unique_ptr<ResourceSelector> resourceSelectorWithClass(const QString& className);

    QString targetClass() const { return m_targetClass; }
    void setTargetClass(const QString& className) { m_targetClass = className; }
    QString loadLocalizedString(const QString& key) const;

    // The framework's own table only, for classes that are given no selector.
    static QString frameworkLocalizedString(const QString& key);

private:
    QString m_targetClass;
};
