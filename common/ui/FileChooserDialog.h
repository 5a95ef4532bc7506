// The program's file chooser as a dialog its caller sets up and runs: a FileChooser (see
// FileChooser::restrict) that hands back only ordinary files. A FIFO, a device or a file of
// the kernel's pseudo file systems (/proc/kmsg) named in it is refused there, with what it is,
// since reading it may never end; a folder named or opened in it is entered.
#pragma once

#include <QFileDialog>

class FileChooserDialog : public QFileDialog {
public:
    explicit FileChooserDialog(QWidget* parent, const QString& title = {}, const QString& folder = {});

    void accept() override;
};
