// The paper-size table as callers outside the print plug-in reach it: they create the class
// "GXPaperSizeResources" by name from the loaded plug-in and ask it through this interface.
//
// Header only.
#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

class IGXPaperSizeLookup {
public:
    virtual ~IGXPaperSizeLookup() = default;

    // The paper names a print mode offers (0 image, 1 project, 2 PDF), in table order.
    virtual QStringList paperNames(int printMode) const = 0;
    // The localised name; empty when the table or the bundle has none.
    virtual QString localizedPaperName(const QString& paperName) const = 0;
    // Width and height in hundredths of a millimetre; an empty size for an unknown name.
    virtual QSizeF paperSizeMM100(const QString& paperName) const = 0;
};
