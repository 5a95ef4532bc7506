// A rendered job as the engine hands it to a printer: the PDF document of its pages.
//
// Header only.
#pragma once

#include <QString>

struct OMRAPrintJob {
    QString documentPath; // the PDF file, deleted by the engine after the print
    QString title;
    int pageCount = 0;
};
