/*
 * Splits a launch-option string into items, looks up one item's value, and derives from the -f
 * value how the program is to start. bootMode runs the whole chain: divideExecOption, then
 * optionParameter, then execOptionInFuntionString, and any gap along it ends in the user interface
 * mode. The lookups keep null apart from empty: null means absent or malformed, empty means given
 * with nothing in it. isWellFormed uses the same split but is strict where the lookups are
 * lenient.
 */
#include "common/launch/AnalyzeOption.h"

namespace {

const QString kSeparator = QStringLiteral("\" -");

} // namespace

QStringList AnalyzeOption::divideExecOption(const QString& options)
{
    QStringList items;
    if (options.isEmpty())
        return items;
    qsizetype start = 0;
    for (;;) {
        // In -f="A" -d="B" the separator is found at 5, so the first item is the 6 characters up
        // to the quote and the next starts at 7.
        const qsizetype at = options.indexOf(kSeparator, start);
        if (at < 0) {
            items.append(options.mid(start));
            break;
        }
        // The item ends with the separator's double quote; the next starts at its hyphen.
        items.append(options.mid(start, at + 1 - start));
        start = at + 2;
    }
    return items;
}

// The first item with the prefix decides, even when it is malformed; later ones with the same
// identifier are not tried.
QString AnalyzeOption::optionParameter(const QStringList& items, const QString& identifier)
{
    const QString prefix = QLatin1Char('-') + identifier + QLatin1Char('=');
    for (const QString& item : items) {
        if (!item.startsWith(prefix))
            continue;
        // Drop the prefix and the opening quote, whatever that character is.
        const QString rest = item.mid(prefix.size() + 1);
        // Searching from the end keeps quotes inside the value and drops anything after the last
        // one. For -f="A:b" the rest is A:b" and the result A:b.
        const qsizetype lastQuote = rest.lastIndexOf(QLatin1Char('"'));
        if (item.size() <= prefix.size() || lastQuote < 0)
            return {};
        // An item such as -f="" must give an empty string that is not null.
        return rest.left(lastQuote).isNull() ? QStringLiteral("") : rest.left(lastQuote);
    }
    return {};
}

QString AnalyzeOption::execOptionInFuntionString(const QString& function)
{
    if (function.isNull())
        return {};
    const qsizetype colon = function.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return function;
    // A leading colon means an empty keyword, not a missing one.
    return colon == 0 ? QStringLiteral("") : function.left(colon);
}

QString AnalyzeOption::parameterInFuntionString(const QString& function)
{
    if (function.isNull() || !function.contains(QLatin1Char(':')))
        return {};
    // Takes only the second field: A:b:c gives b, and A: gives an empty string.
    const QString parameter = function.section(QLatin1Char(':'), 1, 1);
    return parameter.isNull() ? QStringLiteral("") : parameter;
}

int AnalyzeOption::bootMode(const QString& options)
{
    if (options.isEmpty())
        return kBootModeUserInterface;
    const QStringList items = divideExecOption(options);
    if (items.isEmpty())
        return kBootModeUserInterface;
    const QString keyword = execOptionInFuntionString(optionParameter(items, QStringLiteral("f")));
    if (keyword.isEmpty())
        return kBootModeUserInterface;
    // The keyword may stand anywhere in the text and in any case. Clean-up is tested first, so it
    // wins if both kinds occur.
    if (keyword.contains(QLatin1String("QDK_ArrangeListBG"), Qt::CaseInsensitive))
        return kBootModeCleanUp;
    if (keyword.contains(QLatin1String("QDK_CreateListBG"), Qt::CaseInsensitive)
        || keyword.contains(QLatin1String("ZUL_OCR"), Qt::CaseInsensitive))
        return kBootModeBackgroundJob;
    return kBootModeUserInterface;
}

bool AnalyzeOption::isWellFormed(const QString& options, QString* reason)
{
    auto refuse = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (options.isEmpty())
        return refuse(QStringLiteral("the launch options are empty"));
    const QStringList items = divideExecOption(options);
    for (const QString& item : items) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        // The equals sign at 2 or later leaves room for the hyphen and at least one identifier
        // character; a missing sign gives -1 and fails too.
        if (!item.startsWith(QLatin1Char('-')) || eq < 2)
            return refuse(QStringLiteral("\"%1\" is not an option of the form -x=\"value\"").arg(item));
        for (qsizetype i = 1; i < eq; ++i) {
            const QChar c = item.at(i);
            // Qt counts accented and other scripts' letters as letters, so the limit of 127 is
            // what keeps identifiers to ASCII.
            if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 127)
                return refuse(QStringLiteral("option \"%1\" has a malformed identifier").arg(item));
        }
        const QString value = item.mid(eq + 1);
        // The length test is needed because a lone quote both starts and ends with one.
        if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) || !value.endsWith(QLatin1Char('"')))
            return refuse(QStringLiteral("the value of option \"%1\" is not in double quotes").arg(item.left(eq)));
        if (value.mid(1, value.size() - 2).contains(QLatin1Char('"')))
            return refuse(QStringLiteral("the value of option \"%1\" holds a double quote").arg(item.left(eq)));
    }
    return true;
}
