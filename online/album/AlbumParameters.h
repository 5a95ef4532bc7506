// The five values a web album page hands over, and the small XML file that carries them from
// the browser side to the downloader. The files live in one private folder of the user's
// (mode 0700), and only files of ours in it are ever deleted.
#pragma once

#include <QString>
#include <QStringList>

struct AlbumParameters {
    QString u1;  // first service address
    QString u2;  // second service address
    QString p3;  // area
    QString p5;  // album id
    QString p11; // register type

    bool operator==(const AlbumParameters&) const = default;

    // The embed element's names and values (attributes and parameters together). False, and
    // nothing taken, when there are 11 or fewer; a later duplicate replaces an earlier one.
    static bool pickUp(const QStringList& names, const QStringList& values, AlbumParameters* out);

    bool writeFile(const QString& path, QString* error = nullptr) const;
    // False when the file cannot be read or is not XML; absent elements stay empty.
    static bool readFile(const QString& path, AlbumParameters* out, QString* error = nullptr);

    // The user's private folder for parameter files (made when missing); empty when it cannot
    // be made or is not the user's alone.
    static QString parameterFolder();
    // "<folder>/<prefix>.xml", else "<prefix>_0001.xml" ... "_0999.xml"; empty when all are taken.
    static QString freeFilePath(const QString& folder, const QString& prefix);
    // Whether `path` names a parameter file of ours: a plain file of the user's own that no one
    // else may read or write, directly in the parameter folder, with one of our names.
    static bool isOurParameterFile(const QString& path);
};
