#include "LaunchArguments.h"

#include "common/launch/AnalyzeOption.h"

#include <QDir>

namespace {

// Qt options that take the next argument as their value.
const QStringList kQtOptionsWithValue { QStringLiteral("-platform"),   QStringLiteral("-platformpluginpath"),
                                        QStringLiteral("-platformtheme"), QStringLiteral("-plugin"),
                                        QStringLiteral("-qwindowgeometry"), QStringLiteral("-qwindowicon"),
                                        QStringLiteral("-qwindowtitle"), QStringLiteral("-style"),
                                        QStringLiteral("-stylesheet"), QStringLiteral("-session"),
                                        QStringLiteral("-display"),    QStringLiteral("-geometry"),
                                        QStringLiteral("-title"),      QStringLiteral("-name") };
// Qt options written with "=", which must not be taken for launch options.
const QStringList kQtOptionsWithEquals { QStringLiteral("style"), QStringLiteral("stylesheet"),
                                         QStringLiteral("qmljsdebugger"), QStringLiteral("platform") };

QString absoluteIn(const QString& folder, const QString& path)
{
    return QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : QDir::cleanPath(folder + QLatin1Char('/') + path);
}

} // namespace

LaunchRequest LaunchArguments::fromArguments(const QStringList& arguments, const QString& currentFolder)
{
    LaunchRequest request;
    QStringList items;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (kQtOptionsWithValue.contains(argument)) {
            ++i;
            continue;
        }
        const qsizetype eq = argument.indexOf(QLatin1Char('='));
        if (argument.startsWith(QLatin1Char('-')) && eq > 1) {
            const QString identifier = argument.mid(1, eq - 1);
            if (kQtOptionsWithEquals.contains(identifier))
                continue;
            QString value = argument.mid(eq + 1);
            // Already quoted (perhaps a whole option string in one argument): kept as written and
            // checked with the rest below.
            if (value.startsWith(QLatin1Char('"'))) {
                items.append(argument);
                continue;
            }
            if (value.contains(QLatin1Char('"'))) {
                request.error = QStringLiteral("the value of option -%1 holds a double quote, which launch options "
                                               "cannot carry")
                                    .arg(identifier);
                return request;
            }
            if (identifier == QLatin1String("d") && !value.isEmpty())
                value = absoluteIn(currentFolder, value);
            items.append(QStringLiteral("-%1=\"%2\"").arg(identifier, value));
            continue;
        }
        if (argument.startsWith(QLatin1Char('-')))
            continue; // Qt's own switches (-reverse, ...)
        if (!argument.isEmpty())
            request.files.append(absoluteIn(currentFolder, argument));
    }
    if (items.isEmpty())
        return request;
    request.options = items.join(QLatin1Char(' '));
    QString reason;
    if (!AnalyzeOption::isWellFormed(request.options, &reason)) {
        request.error = QStringLiteral("malformed launch options: ") + reason;
        request.options.clear();
        return request;
    }
    // Paths in option strings that came already quoted are made absolute as well.
    const QStringList divided = AnalyzeOption::divideExecOption(request.options);
    QStringList rebuilt;
    for (const QString& item : divided) {
        if (item.startsWith(QLatin1String("-d=\""))) {
            const QString path = AnalyzeOption::optionParameter({ item }, QStringLiteral("d"));
            rebuilt.append(QStringLiteral("-d=\"%1\"").arg(path.isEmpty() ? path : absoluteIn(currentFolder, path)));
        } else {
            rebuilt.append(item);
        }
    }
    request.options = rebuilt.join(QLatin1Char(' '));
    return request;
}

QStringList LaunchArguments::messages(const LaunchRequest& request)
{
    QStringList result;
    if (!request.options.isEmpty())
        result.append(request.options);
    result.append(request.files);
    if (result.isEmpty())
        result.append(QStringLiteral(""));
    return result;
}
