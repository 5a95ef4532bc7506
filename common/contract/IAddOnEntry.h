// What an add-on's entry bundle offers the host: its entry data, its images and its action
// controls (buttons, menu entries and tree nodes).
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class ActionControl;

class IAddOnEntry {
public:
    virtual ~IAddOnEntry() = default;
    // {"AddOnEntryData": the entry plist's "AddOnEntryData"}; none when the plist cannot be read
    // or lacks the key.
    virtual std::optional<QVariantMap> getAddOnEntryData() = 0;
    // The image of the entry bundle's resource of exactly that name; a null image when missing.
    virtual QImage getAddOnEntryImageResource(const QString& name) = 0;
    // The add-on's action controls in plist order; empty when it has none.
    virtual QList<std::shared_ptr<ActionControl>> getActionControls() = 0;
};
