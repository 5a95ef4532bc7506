// Actions that run only on files of certain types: every selected file's extension (the text
// after the last dot of its name) must be one of the accepted ones, compared without regard
// to case. An empty selection cannot be served. Compiled into each entry bundle that uses it;
// only the concrete classes are created by name.
#pragma once

#include "common/contract/ActionControl.h"

#include <QStringList>

class ExtensionActionControl : public ActionControl {
public:
    static QStringList imageExtensions();
    static QStringList imageAndPdfExtensions();
    static QStringList movieExtensions();

    StatusCode canExecute(const QVariantList& selection, bool* result) override;

protected:
    explicit ExtensionActionControl(QStringList acceptedExtensions);

private:
    QStringList m_accepted;
};
