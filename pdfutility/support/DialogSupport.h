// The modal pieces the PDF dialogs need: an alert with the message table's button codes,
// a modal run of a dialog, and long work on a worker thread under a modal progress window
// with a Cancel button. Kept in one place so that the shared alerts and progress window take
// it over whole.
#pragma once

#include "pdfutility/save/PDFSaveJob.h"

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace pdfdialog {

enum IconType : int { kIconWarning = 0, kIconCritical = 1, kIconInformational = 2 };

// 1 for the default button, 0 for the alternate; a null alternate leaves it out.
int showMessage(const QString& text, const QString& defaultButton, const QString& alternateButton, int iconType,
                QWidget* parent);
// Centred over `parent` (or the screen), application-modal; answers the dialog's result.
int runModal(QDialog* dialog, QWidget* parent, bool centering);

// Runs `work` on a worker thread while a modal progress window shows; answers when the work
// has returned and the window is closed. The work sees Cancel and reports through `progress`.
void runWithProgress(QWidget* parent, int total, const QString& message,
                     const std::function<void(PDFSaveJobProgress* progress)>& work);

} // namespace pdfdialog
