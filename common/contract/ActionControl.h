// Base of the action controls of the entry bundles: the attributes of one item of the entry
// plist's "ActionControls", with its captions localised and its images taken from the bundle
// of the concrete class. The image attributes hold ResourceImage values, decoded at first use
// (value<QImage>() gives the image). Subclasses override canExecute() to refuse selections
// they cannot serve.
#pragma once

#include "common/contract/IActionControl.h"

#include "platform/core/Object.h"

#include <QImage>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <mutex>

namespace platform {
class Bundle;
}

class ActionControl : public platform::Object, public IActionControl {
public:
    // Attribute keys; they are the keys of the plist item as well.
    static constexpr const char* kControlType = "ControlType";
    static constexpr const char* kActionInterface = "ActionInterface";
    static constexpr const char* kClassName = "ClassName";
    static constexpr const char* kCaption = "Caption";
    static constexpr const char* kAccelerator = "Accelerator";
    static constexpr const char* kSubCaption = "SubCaption";
    static constexpr const char* kSubAccelerator = "SubAccelerator";
    static constexpr const char* kLiaisonActionType = "LiaisonActionType";
    static constexpr const char* kAddOnId = "AddOnId";
    static constexpr const char* kToolTip = "ToolTip";
    static constexpr const char* kOptions = "Options";

    StatusCode attributes(QVariantMap* out) const override;
    StatusCode canExecute(const QVariantList& selection, bool* result) override;

    // Rebuilds the attributes from one item of "ActionControls"; false, leaving them as they
    // were, when the class has no bundle or the item has no "ActionControl" dictionary.
    bool makeAttributesWithDictionary(const QVariantMap& item);
    // The image of the resource of exactly that name in the bundle of the control's class.
    QImage getImageResource(const QString& name) const;
    // The same object, or an object of this class (or a subclass) with equal attributes.
    bool isEqual(const platform::Object* other) const;
    QVariantMap attributesDictionary() const;
    // Where the captions and images come from: the bundle of the concrete class.
    virtual std::shared_ptr<platform::Bundle> resourceBundle() const;

private:
    mutable std::mutex m_lock;
    QVariantMap m_attributes;
};
