// What a number field tells its delegate; both calls are optional. The value is empty for an
// accepted empty text.
#pragma once

#include <optional>

class GXNumberField;

class GXNumberFieldDelegate {
public:
    virtual ~GXNumberFieldDelegate() = default;
    // After every change of the text.
    virtual void fieldChanged(GXNumberField* field, std::optional<double> formattedValue)
    {
        (void)field;
        (void)formattedValue;
    }
    // When editing has ended.
    virtual void fieldEdited(GXNumberField* field, std::optional<double> formattedValue)
    {
        (void)field;
        (void)formattedValue;
    }
};
