/*
 * Refuses unsuitable files at the moment the dialog is confirmed, so exec cannot end as accepted
 * with one of them selected in a file mode.
 */
#include "common/ui/FileChooserDialog.h"

#include "common/ui/FileChooser.h"

#include <QMessageBox>

FileChooserDialog::FileChooserDialog(QWidget* parent, const QString& title, const QString& folder)
    : QFileDialog(parent, title, folder)
{
    FileChooser::restrict(this);
}

void FileChooserDialog::accept()
{
    if (fileMode() == ExistingFile || fileMode() == ExistingFiles) {
        // One refused path among several keeps the dialog open with nothing handed back; only the
        // first is reported.
        for (const QString& path : selectedFiles()) {
            // A folder is Qt's to enter, and what does not exist Qt's to tell.
            const QString why = FileChooser::whyNotChosen(path);
            if (why.isEmpty())
                continue;
            QMessageBox box(QMessageBox::Warning, windowTitle(), why, QMessageBox::Ok, this);
            box.exec();
            return;
        }
    }
    QFileDialog::accept();
}
