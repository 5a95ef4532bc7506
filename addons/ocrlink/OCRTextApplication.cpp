/*
 * Finds, remembers and starts the program that opens a recognised text. An application is passed
 * around as a path, either of a desktop entry or of a program file, and displayName() and launch()
 * tell the two apart by the ".desktop" suffix. Desktop entries are read through readEntry() and
 * judged by usable(), both when one is looked for and again when it is started. The remembered
 * choice lives in a small settings file under the add-on's data root.
 */
#include "addons/ocrlink/OCRTextApplication.h"

#include "addons/ocrlink/OCRLinkUtility.h"

#include "common/ui/FileChooser.h"

#include "platform/core/DesktopEntry.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SecureFile.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString str(const char* text)
{
    return QString::fromLatin1(text);
}

const QString kSettingsFile = QStringLiteral("OCRLink/OCRLinkSettings.plist");
const QString kTextApplicationKey = QStringLiteral("TextApplication");

// The values of a desktop entry's main group that a launcher reads.
struct DesktopEntry {
    QString name, exec, mimeTypes;
    // These defaults make an entry that yields no values unusable, since it is not marked as an
    // application.
    bool application = false, hidden = false, terminal = false;
};

// A program that runs in a terminal needs one to show it; none without a terminal emulator.
QString terminalEmulator()
{
    return QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
}

// Whether the entry can be started here at all.
bool usable(const DesktopEntry& entry)
{
    // A terminal program counts only if a terminal emulator is installed, because launch() has to
    // start it inside one.
    return entry.application && !entry.exec.isEmpty() && (!entry.terminal || !terminalEmulator().isEmpty());
}

DesktopEntry readEntry(const QString& path)
{
    const QHash<QString, QString> values = platform::readDesktopEntry(path);
    // Only the exact text "true" counts; a missing key or another spelling is false.
    const auto isTrue = [&](const char* key) { return values.value(QLatin1String(key)) == QLatin1String("true"); };
    DesktopEntry entry;
    entry.name = values.value(QStringLiteral("Name"));
    entry.exec = values.value(QStringLiteral("Exec"));
    entry.mimeTypes = values.value(QStringLiteral("MimeType"));
    entry.application = values.value(QStringLiteral("Type")) == QLatin1String("Application");
    entry.terminal = isTrue("Terminal");
    // Both keys keep an entry out of the list in textApplications(). defaultTextEditor() does not
    // look at this, so a hidden entry can still be the default.
    entry.hidden = isTrue("Hidden") || isTrue("NoDisplay");
    return entry;
}

} // namespace

// Asks xdg-mime which desktop entry handles text/plain and returns the path of that entry, not of
// its program. Empty when the tool is missing, fails or names an entry that cannot be started
// here.
QString OCRTextApplication::defaultTextEditor()
{
    const QString xdgMime = QStandardPaths::findExecutable(str("xdg-mime"));
    if (xdgMime.isEmpty())
        return {};
    QProcess query;
    query.start(xdgMime, { str("query"), str("default"), str("text/plain") });
    // The query gets five seconds. After that it is killed, and the second wait lets the process
    // end before the QProcess object is destroyed.
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished();
        return {};
    }
    const QString id = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    // A desktop file id names an entry in the applications folders, nothing else.
    if (query.exitCode() != 0 || !id.endsWith(QLatin1String(".desktop")) || id.contains(QLatin1Char('/')))
        return {};
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    return !path.isEmpty() && usable(readEntry(path)) ? path : QString();
}

QStringList OCRTextApplication::textApplications()
{
    QStringList found;
    QStringList ids;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList({ str("*.desktop") }, QDir::Files, QDir::Name)) {
            // The first folder that has an entry is the one that counts.
            if (ids.contains(file))
                continue;
            // Noted before the entry is judged, so a hidden or unusable entry in an earlier folder
            // also masks one of the same name in a later folder.
            ids.append(file);
            const DesktopEntry entry = readEntry(dir.filePath(file));
            // "text/plain;text/html;" gives two types and an empty last piece, which matches
            // nothing.
            const QStringList types = entry.mimeTypes.split(QLatin1Char(';'));
            if (usable(entry) && !entry.hidden
                && std::any_of(types.cbegin(), types.cend(), [](const QString& t) { return t.startsWith(QLatin1String("text/")); }))
                found.append(dir.filePath(file));
        }
    }
    // Sorted by the name the user sees, without regard to case, not by the file name.
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        return displayName(a).compare(displayName(b), Qt::CaseInsensitive) < 0;
    });
    return found;
}

QString OCRTextApplication::displayName(const QString& application)
{
    if (application.endsWith(QLatin1String(".desktop"))) {
        const QString name = readEntry(application).name;
        if (!name.isEmpty())
            return name;
    }
    // Used for plain programs and for entries without a name: "/usr/bin/editor" shows as "editor".
    return QFileInfo(application).fileName();
}

QString OCRTextApplication::rememberedChoice(const QString& dataRoot)
{
    if (dataRoot.isEmpty())
        return {};
    const auto settings = platform::PropertyList::readDictionaryFile(QDir(dataRoot).filePath(kSettingsFile));
    const QString application = settings ? settings->value(kTextApplicationKey).toString() : QString();
    // A program removed since the choice was made counts as no choice, so the search for one goes
    // on.
    return !application.isEmpty() && QFileInfo(application).isFile() ? application : QString();
}

bool OCRTextApplication::remember(const QString& dataRoot, const QString& application)
{
    if (dataRoot.isEmpty())
        return false;
    const QString path = QDir(dataRoot).filePath(kSettingsFile);
    // The settings file lies in a subfolder, which has to exist before the file can be written.
    if (!platform::SecureFile::makeFolders(QFileInfo(path).absolutePath()))
        return false;
    // The file is written as a whole with this one key; other values in it are not kept.
    const auto data = platform::PropertyList::toData(QVariantMap { { kTextApplicationKey, application } });
    return data && platform::SecureFile::writeAtomically(path, *data);
}

// Lets the user pick a listed application or browse for another program. Returns its path, or an
// empty string when the dialog is cancelled, which textApplication() reports as declined.
QString OCRTextApplication::choose(QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(str("OCRTextApplicationChooser"));
    dialog.setWindowTitle(OCRLinkUtility::localizedStringForKey(str("GX_OCR_CHOOSE_TITLE")));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel(OCRLinkUtility::localizedStringForKey(str("GX_OCR_CHOOSE_TEXT")), &dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* list = new QListWidget(&dialog);
    list->setAccessibleName(str("Text applications"));
    for (const QString& application : textApplications()) {
        auto* item = new QListWidgetItem(displayName(application), list);
        // The row shows just a name, and two applications may share one, so the path travels with
        // the item.
        item->setData(Qt::UserRole, application);
    }
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* other = buttons->addButton(OCRLinkUtility::localizedStringForKey(str("GX_OCR_CHOOSE_OTHER")),
                                            QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // Ok stays off until a row is current, so the dialog cannot be confirmed with nothing chosen.
    ok->setEnabled(false);
    QString chosen;
    QObject::connect(list, &QListWidget::currentItemChanged, ok, [ok](QListWidgetItem* item) { ok->setEnabled(item); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Capturing by reference works because exec() below keeps these local variables alive while
    // the dialog is open.
    QObject::connect(other, &QPushButton::clicked, &dialog, [&] {
        const QString program = FileChooser::chooseFiles(&dialog, OCRLinkUtility::localizedStringForKey(str("GX_OCR_CHOOSE_OTHER")),
                                                         str("/usr/bin"), QString(), false)
                                    .value(0);
        // Cancelling the file chooser leads back to the list, with this dialog still open.
        if (program.isEmpty())
            return;
        // The dialog's own text turns into the error message, and the user can pick again.
        if (!QFileInfo(program).isExecutable()) {
            text->setText(OCRLinkUtility::localizedStringForKey(str("GX_OCR_CHOOSE_NOT_A_PROGRAM")));
            return;
        }
        chosen = program;
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // A program found by browsing wins over the current row of the list.
    if (chosen.isEmpty() && list->currentItem())
        chosen = list->currentItem()->data(Qt::UserRole).toString();
    return chosen;
}

bool OCRTextApplication::launch(const QString& application, const QString& file)
{
    QString program = application;
    QStringList arguments;
    // A plain program gets the file as its only argument.
    if (!application.endsWith(QLatin1String(".desktop"))) {
        arguments.append(file);
        return QProcess::startDetached(program, arguments);
    }
    // The Exec line's program and arguments with the one file in place of its field codes;
    // no shell is involved.
    const DesktopEntry entry = readEntry(application);
    // Quoted parts of the Exec line stay together as one word. An entry that has become unusable
    // since it was chosen is refused below.
    QStringList words = QProcess::splitCommand(entry.exec);
    if (!usable(entry) || words.isEmpty())
        return false;
    program = words.takeFirst();
    bool placed = false;
    // "editor --wait %f" gives the program "editor" with the arguments "--wait" and the file.
    for (const QString& word : std::as_const(words)) {
        if (word == QLatin1String("%f") || word == QLatin1String("%F") || word == QLatin1String("%u")
            || word == QLatin1String("%U")) {
            arguments.append(file);
            placed = true;
        } else if (!(word.size() == 2 && word.startsWith(QLatin1Char('%')))) {
            // Other two-character codes such as %i or %c are left out, since there is no value to
            // put in their place.
            arguments.append(word);
        }
    }
    // An Exec line without a file code would start the program with no text, so the file goes
    // last.
    if (!placed)
        arguments.append(file);
    if (entry.terminal) {
        // The program is put in front first and "-e" before it: "editor" with "a.txt" becomes the
        // terminal emulator with "-e editor a.txt".
        arguments.prepend(program);
        arguments.prepend(QStringLiteral("-e"));
        program = terminalEmulator();
    }
    // The program runs on independently of this process; true says that it started, not that it
    // could read the file.
    return QProcess::startDetached(program, arguments);
}
