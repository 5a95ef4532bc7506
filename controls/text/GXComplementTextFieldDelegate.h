// What a completion field tells and asks its delegate. Every method is optional: by default
// nothing is hidden, nothing is done and editing may end.
#pragma once

#include <QString>

#include <memory>

class GXComplementItem;
class GXComplementTextField;
class QEvent;

class GXComplementTextFieldDelegate {
public:
    virtual ~GXComplementTextFieldDelegate() = default;
    virtual void complementTextFieldBecomeFirstResponder(GXComplementTextField* field) { (void)field; }
    // False leaves a matching candidate out of the list.
    virtual bool complementTextFieldValidate(GXComplementTextField* field, const std::shared_ptr<GXComplementItem>& item)
    {
        (void)field;
        (void)item;
        return true;
    }
    virtual void complementTextFieldDidItemSelect(GXComplementTextField* field, const std::shared_ptr<GXComplementItem>& item)
    {
        (void)field;
        (void)item;
    }
    virtual void complementTextFieldDidEndEditing(GXComplementTextField* field, const QString& text)
    {
        (void)field;
        (void)text;
    }
    // The text from the start of the edit is back.
    virtual void complementTextFieldDidCancel(GXComplementTextField* field) { (void)field; }
    virtual bool complementTextFieldObserverWillEndEditing(GXComplementTextField* field, QEvent* event)
    {
        (void)field;
        (void)event;
        return true;
    }
    virtual void complementTextFieldObserverDidEndEditing(GXComplementTextField* field, QEvent* event)
    {
        (void)field;
        (void)event;
    }
    virtual bool complementTextFieldMainWindowWillEndEditing(GXComplementTextField* field)
    {
        (void)field;
        return true;
    }
    virtual void complementTextFieldMainWindowDidEndEditing(GXComplementTextField* field) { (void)field; }
};
