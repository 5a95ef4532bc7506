// What a page-range field tells its delegate; every call is optional. The text is the
// normalised range.
#pragma once

#include <QString>

class GXRangeField;

class GXRangeFieldDelegate {
public:
    virtual ~GXRangeFieldDelegate() = default;
    virtual void textFieldDidValueChanged(GXRangeField* field, const QString& range)
    {
        (void)field;
        (void)range;
    }
    // The answer is not used: editing always ends.
    virtual bool textFieldShouldEndEditing(GXRangeField* field, const QString& range)
    {
        (void)field;
        (void)range;
        return true;
    }
    virtual void textFieldDidEndEditing(GXRangeField* field, const QString& range)
    {
        (void)field;
        (void)range;
    }
};
