/*
 * Turns keys and failure codes into the add-on's texts, and cleans strings that come from outside.
 * A failure takes two steps: one of the keyFor functions reduces a code to a message key, then
 * that key selects both a localized text and an icon number. An empty key means that nothing is to
 * be shown. Nothing here keeps state between calls; the set of names already taken belongs to the
 * caller.
 */
#include "addons/PhotoSharing/view/PhotoSharingUtility.h"

#include "platform/core/Bundle.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

namespace {

std::shared_ptr<platform::Bundle> addOnBundle()
{
    // May come back null; localizedStringForKey then answers with a null string instead of
    // dereferencing it.
    return platform::Bundle::bundleForClass(QStringLiteral("PhotoSharingMain"));
}

// The limit counts UTF-16 units and leaves out the dots: with a limit of 100, a title of 101 units
// comes back as 100 units plus "...", 103 in all.
QString shortened(const QString& text, int limit)
{
    if (text.isEmpty())
        return {};
    return text.size() <= limit ? text : text.left(limit) + QLatin1String("...");
}

bool isSpace(QChar c)
{
    return c == QChar(0x20) || c == QChar(0x3000);
}

} // namespace

QString PhotoSharingUtility::localizedStringForKey(const QString& key)
{
    const auto bundle = addOnBundle();
    return bundle ? bundle->localizedString(key, QString(QLatin1String(""))) : QString();
}

QString PhotoSharingUtility::localizedStringForKey(const QString& key, const QString& a)
{
    return localizedStringForKey(key).arg(a);
}

// Both values go in with one arg call, so a "%2" inside the first value stays as text and is not
// replaced by the second.
QString PhotoSharingUtility::localizedStringForKey(const QString& key, const QString& a, const QString& b)
{
    return localizedStringForKey(key).arg(a, b);
}

int PhotoSharingUtility::messageIconTypeForKey(const QString& key)
{
    static const QHash<QString, int> icons {
        { QStringLiteral("MSG0001"), 1 }, { QStringLiteral("MSG0002"), 1 }, { QStringLiteral("MSG0004"), 0 },
        { QStringLiteral("MSG0005"), 0 }, { QStringLiteral("MSG0006"), 0 }, { QStringLiteral("MSG0007"), 0 },
        { QStringLiteral("MSG0008"), 0 }, { QStringLiteral("MSG0013"), 0 }, { QStringLiteral("MSG0014"), 0 },
        { QStringLiteral("MSG0015"), 1 }, { QStringLiteral("MSG0017"), 2 }, { QStringLiteral("MSG0018"), 0 },
        { QStringLiteral("MSG0020"), 0 }, { QStringLiteral("MSG0021"), 0 }, { QStringLiteral("MSG0023"), 0 },
        { QStringLiteral("MSG0024"), 0 }, { QStringLiteral("MSG0026"), 0 }, { QStringLiteral("MSG_NOT_XML"), 0 },
        { QStringLiteral("MSG_NOT_PHOTO_LIST"), 0 }, { QStringLiteral("MSG_TIMED_OUT"), 0 },
        { QStringLiteral("IDS_ERROR_MSG_FAILED_TO_SAVE"), 0 }, { QStringLiteral("IDS_ERROR_MSG_TOO_LARGE"), 0 },
    };
    // A key without an entry gives kNotInTable, which cannot be mistaken for one of the icon
    // numbers 0 to 2.
    return icons.value(key, kNotInTable);
}

QString PhotoSharingUtility::keyForPXQLibError(uint16_t code)
{
    switch (code) {
    case 1:
        return QStringLiteral("MSG0001");
    case 1025:
        return QStringLiteral("MSG0005");
    case 1026:
        return QStringLiteral("MSG0017");
    case 1027:
        return QStringLiteral("MSG0007");
    case 1028:
        return QStringLiteral("MSG0008");
    case 1029:
        return QStringLiteral("MSG0006");
    case 1030:
        return QStringLiteral("MSG0014");
    case 1031:
        return QStringLiteral("MSG0020");
    case 1033:
        return QStringLiteral("MSG_NOT_XML");
    case 1034:
        return QStringLiteral("MSG_NOT_PHOTO_LIST");
    case 1035:
        return QStringLiteral("MSG_TIMED_OUT");
    // Takes each code without a case of its own, 1032 for example.
    default:
        return QStringLiteral("MSG0015");
    }
}

// The three values are tested in order and the first that reports trouble decides: the library
// error, then the communication status, then the HTTP status. With 0, 3 and 500 the answer is the
// time-out key, and the 500 is not looked at.
QString PhotoSharingUtility::keyForHttpLibError(long error, int communicationStatus, int httpStatus)
{
    if (error != 0)
        return error == -3 ? QStringLiteral("MSG0001") : QStringLiteral("MSG0015");
    if (communicationStatus != 0) {
        if (communicationStatus == 4)
            return QStringLiteral("IDS_ERROR_MSG_FAILED_TO_SAVE");
        if (communicationStatus == 6)
            return QStringLiteral("IDS_ERROR_MSG_TOO_LARGE");
        // A time-out is no failing network: said as what it is.
        if (communicationStatus == 3)
            return QStringLiteral("MSG_TIMED_OUT");
        return communicationStatus == 5 ? QStringLiteral("MSG0002") : QStringLiteral("MSG0005");
    }
    // 500 to 503 share one key; 504 and above fall to the general one.
    if (httpStatus >= 500)
        return httpStatus <= 503 ? QStringLiteral("MSG0005") : QStringLiteral("MSG0015");
    switch (httpStatus) {
    case 401:
    case 403:
    case 405:
    case 406:
    case 407:
    case 408:
    case 409:
        return QStringLiteral("MSG0005");
    // An empty key, so a picture that is gone raises no message of its own.
    case 404:
        return {};
    default:
        return QStringLiteral("MSG0015");
    }
}

// Code 102 is what the thumbnail download passes when each answer was a 404. Codes other than 100
// and 102 give no message.
QString PhotoSharingUtility::keyForPSError(int code)
{
    if (code == 100)
        return QStringLiteral("MSG0013");
    if (code == 102)
        return QStringLiteral("MSG0023");
    return {};
}

QString PhotoSharingUtility::setToolTipThumbnailImageCell(const QString& title, const QString& authorName,
                                                          uint16_t license)
{
    static const QList<QList<int>> lines {
        { 26, 38 }, { 32, 33, 34, 37, 36 }, { 30, 33, 34, 37 }, { 31, 33, 34, 37, 35 },
        { 27, 33, 34 }, { 29, 33, 34, 36 }, { 28, 33, 34, 35 },
    };
    QString licenceText;
    // The licence number is an index into the table, 0 to 6. A larger one leaves the licence text
    // empty, and the tool tip is still built.
    if (license < lines.size()) {
        QStringList texts;
        // The number is padded to four digits, so 26 becomes the key TOOLTIP0026.
        for (const int line : lines.at(license))
            texts.append(localizedStringForKey(QStringLiteral("TOOLTIP%1").arg(line, 4, 10, QLatin1Char('0'))));
        licenceText = texts.join(QStringLiteral(" \n")) + QLatin1Char(' ');
    }
    // All six values are filled in by one call, so a title that contains "%3" is shown as written.
    return QStringLiteral("%1 \n%2 \n\n%3 \n%4 \n\n%5 \n%6 ")
        .arg(localizedStringForKey(QStringLiteral("TOOLTIP0023")), shortened(title, 100),
             localizedStringForKey(QStringLiteral("TOOLTIP0024")), shortened(authorName, 50),
             localizedStringForKey(QStringLiteral("TOOLTIP0025")), licenceText);
}

QString PhotoSharingUtility::createNoSpaceString(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && isSpace(text.at(start)))
        ++start;
    // Text made up of spaces alone ends here, so the backward scan below has at least one other
    // character to stop at.
    if (start == text.size())
        return {};
    qsizetype end = text.size();
    while (end > start && isSpace(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QString PhotoSharingUtility::safeFileNameForURL(const QString& url, QSet<QString>* taken)
{
    // The path as it stands, never percent-decoded, so "%2F" cannot become a separator.
    const QString path = QUrl(url).path(QUrl::FullyEncoded);
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    // Comes after the replacement above. A name such as ".." shrinks to nothing and gets the
    // default name below.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("photo.jpg");
    // Cuts from the front, because the extension at the end tells which kind of picture it is.
    while (name.toUtf8().size() > 255)
        name.remove(0, 1);
    const QFileInfo parts(name);
    // The base keeps inner dots: "a.b.jpg" splits into "a.b" and "jpg", so a repeat becomes
    // "a.b_0001.jpg".
    const QString base = parts.completeBaseName();
    const QString suffix = parts.suffix().isEmpty() ? QString() : QLatin1Char('.') + parts.suffix();
    QString candidate = name;
    // Names are compared in lower case, as a file system may treat "IMG.JPG" and "img.jpg" as one
    // file. If the first is taken, the second becomes "img_0001.jpg". Without a set the name is
    // returned unchanged.
    for (int n = 1; taken && taken->contains(candidate.toLower()); ++n)
        candidate = QStringLiteral("%1_%2%3").arg(base).arg(n, 4, 10, QLatin1Char('0')).arg(suffix);
    if (taken)
        taken->insert(candidate.toLower());
    return candidate;
}

// The scheme is checked before the desktop sees the address, since openUrl would also start
// handlers for other schemes, such as local files. An empty address returns false too.
bool PhotoSharingUtility::launchWEBBrowser(const QString& url)
{
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (url.isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(address);
}
