/*
 * Registers the entry, whose actions use the control registered under the name given here.
 */
#include "addons/entries/PDFEdit/PDFEdit.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PDFEdit, AddOnEntry)

QList<std::shared_ptr<ActionControl>> PDFEdit::getActionControls()
{
    return getActionControlsWithClassName(QStringLiteral("PDFEditActionControl"));
}
