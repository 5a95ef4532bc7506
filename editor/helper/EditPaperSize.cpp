/*
 * Builds the value from its four arguments; the class has getters but no setters.
 */
#include "editor/helper/EditPaperSize.h"

EditPaperSize::EditPaperSize(const QString& paperName, const LengthUnitConverter& width,
                             const LengthUnitConverter& height, const QString& displayName)
    : m_paperName(paperName)
    , m_width(width)
    , m_height(height)
    , m_displayName(displayName)
{
}
