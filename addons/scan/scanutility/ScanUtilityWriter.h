// Writes what was scanned: the pages as files in the asked format under names not taken in
// the save folder, and the list file the caller reads them back from. Every file is written
// under a temporary name and renamed into place when complete, so the caller never reads a
// half-written page or list.
#pragma once

#include "addons/scan/scanutility/ScanUtilityOptions.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class ScanUtilityWriter {
public:
    ScanUtilityWriter() = delete;

    // The paths written, in page order; on a failure the files already written are removed
    // again and the list is empty. A multi-page PDF holds every page; the other formats
    // write one file per page.
    static QStringList writePages(const QList<QImage>& pages, ScanUtilityOptions::Format format,
                                  const QString& folder, const QString& baseName, QString* error);
    // One absolute path per line, each line ended by CR LF, in UTF-8.
    static bool writeList(const QString& listPath, const QStringList& paths, QString* error);
    // The name pages of a scan begin with: "Scan_" and the date and time.
    static QString baseNameNow();
    // One page's bytes in a format (a one-page PDF for PDF and MPDF).
    static QByteArray encode(const QList<QImage>& pages, ScanUtilityOptions::Format format);
};
