// The icons and kind names the program's file choosers show, from what the listing already
// knows of an entry (folder, file or something else, and its name) and never from its
// contents. Qt's own provider opens and reads every file whose name does not tell its type, on
// the window's thread, and a read that never returns (/proc/kmsg, a FIFO, a hung network file)
// froze the window for good.
#pragma once

#include <QFileIconProvider>

class ChooserIconProvider : public QFileIconProvider {
public:
    // One for every chooser: it keeps no state.
    static ChooserIconProvider* shared();

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};
