/*
 * Finds saved works on disk and judges them from their files. `damageOfSavedWork` looks at the
 * property lists first, then the page sequence, then each page that the sequence names; a sequence
 * that is missing or unreadable ends the check, because the pages are found through it. `xmlFault`
 * gives the strict XML reading used along the way. `savedWorkSignature` opens no file: it joins
 * names, sizes and times into one string to compare with an earlier one.
 */
#include "app/tests/journey/SavedWorkCheck.h"

#include "platform/core/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace journey {

namespace {

// Empty when the file reads as XML to its end, its root element closed; else what is wrong.
QString xmlFault(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot be read");
    QXmlStreamReader xml(&file);
    int depth = 0;
    bool rooted = false;
    // atEnd() also turns true at the first error, so a broken file leaves the loop and is judged
    // below.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            rooted = true;
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    if (xml.hasError())
        return QStringLiteral("is not whole XML (%1 bytes; %2 at line %3)").arg(file.size()).arg(xml.errorString()).arg(xml.lineNumber());
    // Holds without leaning on the reader's error state: a root must have been seen and each start
    // matched by an end. `<a><b></b>` would leave the depth at 1.
    if (!rooted || depth != 0)
        return QStringLiteral("is not whole XML (%1 bytes)").arg(file.size());
    return {};
}

// Tells by the first five bytes whether the strict XML reading applies, so that a property list in
// another form is not failed by it. A file that cannot be opened or is shorter gives false.
bool startsAsXml(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "<?xml";
}

} // namespace

QStringList savedWorks(const QString& catalogFolder)
{
    QStringList works;
    const QDir addOns(catalogFolder + QLatin1String("/AddOn"));
    // Sorted by name, so the result has a steady order. A missing folder lists nothing and adds no
    // works.
    for (const QString& addOn : addOns.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir work(addOns.filePath(addOn + QLatin1String("/work")));
        for (const QString& project : work.entryList({QStringLiteral("*.lmq")}, QDir::Dirs, QDir::Name))
            works.append(work.filePath(project));
    }
    return works;
}

QStringList damageOfSavedWork(const QString& projectFolder)
{
    QStringList damage;
    const QDir project(projectFolder);
    // Adds at most one line for a file. An absent file is damage only when `required`, and the
    // strict XML reading comes only after the dictionary has been read.
    const auto plist = [&](const QString& name, bool required) {
        const QString path = project.filePath(name);
        if (!QFileInfo(path).isFile()) {
            if (required)
                damage.append(QStringLiteral("%1 is missing").arg(name));
            return;
        }
        QString error;
        if (!platform::PropertyList::readDictionaryFile(path, &error))
            damage.append(QStringLiteral("%1 does not read (%2 bytes): %3").arg(name).arg(QFileInfo(path).size()).arg(error));
        else if (const QString fault = startsAsXml(path) ? xmlFault(path) : QString(); !fault.isEmpty())
            damage.append(QStringLiteral("%1 %2").arg(name, fault));
    };
    plist(QStringLiteral("ProjectIdentifier.plist"), true);
    plist(QStringLiteral("work/ProjectSettings.plist"), false);
    // Cleaned like the page paths below, so that the prefix test compares paths of one form.
    const QString work = QDir::cleanPath(project.filePath(QStringLiteral("work")));
    const QString sequence = work + QLatin1String("/docseq.wkx");
    // With neither a sequence nor page files the work passes; page files without a sequence are
    // damage.
    if (!QFileInfo(sequence).isFile()) {
        if (!QDir(work + QLatin1String("/wkx")).entryList({QStringLiteral("*.wkx")}, QDir::Files).isEmpty())
            damage.append(QStringLiteral("work/docseq.wkx, the sequence of its pages, is missing"));
        return damage;
    }
    if (const QString fault = xmlFault(sequence); !fault.isEmpty()) {
        damage.append(QStringLiteral("work/docseq.wkx %1").arg(fault));
        return damage;
    }
    QFile file(sequence);
    if (!file.open(QIODevice::ReadOnly)) {
        damage.append(QStringLiteral("work/docseq.wkx cannot be read"));
        return damage;
    }
    QXmlStreamReader xml(&file);
    int pages = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        // name() leaves out any namespace prefix, while the attribute below is looked up by its
        // name as written, prefix included.
        if (!xml.isStartElement() || xml.name() != QLatin1String("page"))
            continue;
        ++pages;
        const QString href = xml.attributes().value(QStringLiteral("xlink:href")).toString();
        // Resolves the `..` parts before the test: with the work at /p/work, "../../x.wkx" becomes
        // /x.wkx and is refused. The slash added to the prefix keeps a sibling such as /p/work2
        // from passing as inside.
        const QString path = QDir::cleanPath(work + QLatin1Char('/') + href);
        const QString name = project.relativeFilePath(path);
        if (href.isEmpty() || !path.startsWith(work + QLatin1Char('/')))
            damage.append(QStringLiteral("work/docseq.wkx names a page outside the work: \"%1\"").arg(href));
        else if (!QFileInfo(path).isFile())
            damage.append(QStringLiteral("the page document %1 that work/docseq.wkx names is missing").arg(name));
        else if (const QString fault = xmlFault(path); !fault.isEmpty())
            damage.append(QStringLiteral("the page document %1 %2").arg(name, fault));
    }
    // A sequence can be whole XML and still lead to no page.
    if (pages == 0)
        damage.append(QStringLiteral("work/docseq.wkx names no page"));
    return damage;
}

QString savedWorkSignature(const QString& projectFolder)
{
    QStringList parts;
    QStringList files {QStringLiteral("ProjectIdentifier.plist"), QStringLiteral("work/ProjectSettings.plist"), QStringLiteral("work/docseq.wkx")};
    // Taken from the folder rather than the sequence, so a page file added or removed changes the
    // signature even if the sequence stays as it was. The sorting keeps the order steady between
    // calls.
    for (const QString& page : QDir(projectFolder + QLatin1String("/work/wkx")).entryList(QDir::Files, QDir::Name))
        files.append(QStringLiteral("work/wkx/") + page);
    for (const QString& name : files) {
        const QFileInfo info(projectFolder + QLatin1Char('/') + name);
        // A missing file is given size -1, which keeps it apart from an empty one with size 0.
        parts.append(QStringLiteral("%1:%2:%3").arg(name).arg(info.exists() ? info.size() : -1).arg(info.lastModified().toMSecsSinceEpoch()));
    }
    return parts.join(QLatin1Char('|'));
}

} // namespace journey
