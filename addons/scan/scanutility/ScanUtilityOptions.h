// What the scanning program was asked to do, read from its command line: one launch-option
// item per argument (-s="Auto", -p="<folder>", ...), as the scan add-on starts it.
//   -s  the scan: Auto, Photo, Document, Custom, Stitch or DriverScan
//   -p  the folder the scans go into;  -y  the list file to write there
//   -f  who asks (LMQ_Scan, LMQ_WorkShop);  -l  the function keyword to return with
//   -x  the file formats allowed (AUTO, JPG, TIF, PDF, MPDF, PNG)
//   -o  without -s: the functions the settings window offers
#pragma once

#include <QString>
#include <QStringList>

class ScanUtilityOptions {
public:
    enum class Mode { None, Auto, Photo, Document, Custom, Stitch, Driver, Settings };
    enum class Format { JPG, TIF, PNG, PDF, MPDF };

    // From the arguments without the program name. Arguments that are not option items are
    // refused (ok false, `error` says which).
    static ScanUtilityOptions fromArguments(const QStringList& arguments);

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    Mode mode() const { return m_mode; }
    QString savePath() const { return m_savePath; }
    QString listPath() const { return m_listPath; }
    QString source() const { return m_source; }
    QString returnTag() const { return m_returnTag; }
    QStringList formats() const { return m_formats; }
    QStringList functions() const { return m_functions; }

    // Whether the asker allows the format; everything is allowed without -x.
    bool allows(Format format) const;
    // The format to write: the wanted one when allowed, else the first allowed image format.
    Format formatFor(Format wanted) const;
    static QString extensionOf(Format format);
    static QString nameOf(Format format);

private:
    QString m_error;
    Mode m_mode = Mode::None;
    QString m_savePath;
    QString m_listPath;
    QString m_source;
    QString m_returnTag;
    QStringList m_formats;
    QStringList m_functions;
};
