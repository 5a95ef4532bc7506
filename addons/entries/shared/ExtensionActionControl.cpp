/*
 * Decides whether an action fits a selection by checking each path against the list given at
 * construction; the static lists are ready-made arguments for that constructor.
 */
#include "addons/entries/shared/ExtensionActionControl.h"

namespace {

QString extensionOf(const QString& path)
{
    // Cutting to the last path component first keeps dots in folder names out: "/p.d/picture"
    // becomes "picture", which has no dot and so an empty extension.
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

} // namespace

ExtensionActionControl::ExtensionActionControl(QStringList acceptedExtensions)
    : m_accepted(std::move(acceptedExtensions))
{
}

QStringList ExtensionActionControl::imageExtensions()
{
    return { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("tif"), QStringLiteral("tiff"),
             QStringLiteral("png") };
}

QStringList ExtensionActionControl::imageAndPdfExtensions()
{
    return imageExtensions() << QStringLiteral("pdf");
}

QStringList ExtensionActionControl::movieExtensions()
{
    return { QStringLiteral("mov"), QStringLiteral("mp4") };
}

StatusCode ExtensionActionControl::canExecute(const QVariantList& selection, bool* result)
{
    if (!result)
        return kStatusInvalidArgument;
    // One file of another type makes the action unavailable for the whole selection.
    bool all = !selection.isEmpty();
    for (const QVariant& item : selection) {
        if (!m_accepted.contains(extensionOf(item.toString()), Qt::CaseInsensitive)) {
            all = false;
            break;
        }
    }
    *result = all;
    // An unsuitable selection is still an answered question: the status is OK and the result
    // false.
    return kStatusOK;
}
