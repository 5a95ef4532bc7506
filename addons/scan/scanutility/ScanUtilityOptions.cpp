/*
 * Turns the command line into a checked set of scan options and answers which file format to
 * write. fromArguments first collects all items, then reads the values by letter, then validates
 * them, stopping at the first error; callers have to test ok() before using the rest. The format
 * list it stores is what allows and formatFor consult later.
 */
#include "addons/scan/scanutility/ScanUtilityOptions.h"

#include "common/launch/AnalyzeOption.h"

#include <QDir>

namespace {

struct ModeName {
    const char* name;
    ScanUtilityOptions::Mode mode;
};

const ModeName kModes[] = {
    { "Auto", ScanUtilityOptions::Mode::Auto },         { "Photo", ScanUtilityOptions::Mode::Photo },
    { "Document", ScanUtilityOptions::Mode::Document }, { "Custom", ScanUtilityOptions::Mode::Custom },
    { "Stitch", ScanUtilityOptions::Mode::Stitch },     { "DriverScan", ScanUtilityOptions::Mode::Driver },
};

// Upper-cases the parts so that later lookups can be exact: "jpg, pdf" becomes JPG and PDF. This
// is why nameOf returns upper-case names.
QStringList commaList(const QString& value)
{
    QStringList result;
    for (const QString& part : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
        result.append(part.trimmed().toUpper());
    return result;
}

} // namespace

ScanUtilityOptions ScanUtilityOptions::fromArguments(const QStringList& arguments)
{
    ScanUtilityOptions o;
    QStringList items;
    for (const QString& argument : arguments) {
        // Qt's own options are taken by Qt before we see them; anything else must be exactly
        // one item, so that a value cannot carry a second option.
        const QStringList divided = AnalyzeOption::divideExecOption(argument);
        if (divided.size() != 1 || !AnalyzeOption::isWellFormed(argument)) {
            o.m_error = QStringLiteral("not one launch option: %1").arg(argument);
            return o;
        }
        items.append(divided);
    }
    const auto value = [&](const char* letter) { return AnalyzeOption::optionParameter(items, QLatin1String(letter)); };
    const QString scan = value("s");
    o.m_savePath = value("p");
    o.m_listPath = value("y");
    o.m_source = value("f");
    o.m_returnTag = value("l");
    o.m_formats = commaList(value("x"));
    o.m_functions = commaList(value("o"));
    // Only a null value, meaning no -s, leads to the settings; an empty but non-null one ends
    // below as an unknown scan. The settings mode returns before the path checks because it writes
    // no scans.
    if (scan.isNull()) {
        if (o.m_functions.isEmpty()) {
            o.m_error = QStringLiteral("neither a scan (-s) nor the settings (-o) were asked for");
            return o;
        }
        o.m_mode = Mode::Settings;
        return o;
    }
    // The comparison is case-sensitive, so "auto" matches nothing and the mode stays None.
    for (const ModeName& m : kModes) {
        if (scan == QLatin1String(m.name))
            o.m_mode = m.mode;
    }
    if (o.m_mode == Mode::None) {
        o.m_error = QStringLiteral("unknown scan \"%1\"").arg(scan);
        return o;
    }
    if (o.m_savePath.isEmpty() || !QDir::isAbsolutePath(o.m_savePath)) {
        o.m_error = QStringLiteral("a scan needs an absolute save folder (-p)");
        return o;
    }
    // The list file is optional, so an empty path passes.
    if (!o.m_listPath.isEmpty() && !QDir::isAbsolutePath(o.m_listPath)) {
        o.m_error = QStringLiteral("the list file (-y) must be an absolute path");
        return o;
    }
    return o;
}

// Exact match against the stored names. A list holding only AUTO therefore allows no format by
// name, which formatFor deals with at its end.
bool ScanUtilityOptions::allows(Format format) const
{
    return m_formats.isEmpty() || m_formats.contains(nameOf(format));
}

// Tries the wanted format, then its PDF counterpart, then a fixed order of preference. With
// -x="PNG,PDF", a wanted MPDF gives PDF and a wanted JPG gives PNG.
ScanUtilityOptions::Format ScanUtilityOptions::formatFor(Format wanted) const
{
    if (allows(wanted))
        return wanted;
    // A multi-page PDF stands in for single ones and the other way round.
    if (wanted == Format::MPDF && allows(Format::PDF))
        return Format::PDF;
    if (wanted == Format::PDF && allows(Format::MPDF))
        return Format::MPDF;
    for (Format f : { Format::JPG, Format::PNG, Format::TIF, Format::PDF, Format::MPDF }) {
        if (allows(f))
            return f;
    }
    // Only "AUTO": the program's own choice.
    return wanted;
}

QString ScanUtilityOptions::extensionOf(Format format)
{
    switch (format) {
    case Format::JPG: return QStringLiteral("jpg");
    case Format::TIF: return QStringLiteral("tif");
    case Format::PNG: return QStringLiteral("png");
    // Both PDF kinds share one extension; they differ in name only so that the asker can allow
    // them separately.
    case Format::PDF:
    case Format::MPDF: return QStringLiteral("pdf");
    }
    return QStringLiteral("jpg");
}

QString ScanUtilityOptions::nameOf(Format format)
{
    switch (format) {
    case Format::JPG: return QStringLiteral("JPG");
    case Format::TIF: return QStringLiteral("TIF");
    case Format::PNG: return QStringLiteral("PNG");
    case Format::PDF: return QStringLiteral("PDF");
    case Format::MPDF: return QStringLiteral("MPDF");
    }
    return {};
}
