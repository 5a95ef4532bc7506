#include "common/ui/FileChooserDialog.h"

#include "common/ui/FileChooser.h"
#include "common/ui/UiText.h"

#include <QFileInfo>
#include <QMessageBox>

FileChooserDialog::FileChooserDialog(QWidget* parent, const QString& title, const QString& folder)
    : QFileDialog(parent, title, folder)
{
    FileChooser::restrict(this);
}

void FileChooserDialog::accept()
{
    if (fileMode() == ExistingFile || fileMode() == ExistingFiles) {
        for (const QString& path : selectedFiles()) {
            // What does not exist is Qt's to tell; what exists must be an ordinary file.
            if (!QFileInfo::exists(path) || FileChooser::isOrdinaryFile(path))
                continue;
            QMessageBox box(QMessageBox::Warning, windowTitle(),
                            uitext::text(QStringLiteral("FileChooserNotAFile")).arg(QFileInfo(path).fileName()),
                            QMessageBox::Ok, this);
            box.exec();
            return;
        }
    }
    QFileDialog::accept();
}
