/*
 * Runs the save dialog: it turns the given items and the choices in the window into a PDFSaveJob
 * and reports how the job went. The constructor fills the window and starts a thread that looks at
 * the pictures; Save stays off until finishItemChecks has applied its findings. Choices in the
 * option sheets enter m_localSettings when a sheet ends with OK, and reach the caller's settings
 * after a save. doOk checks items, names, page limits and disk space in that order, builds the
 * dictionary, hides the window and calls doSaveTo, which runs the job behind a progress window.
 */
#include "pdfutility/dialogs/PDFSaveWindowController.h"

#include "common/image/CGImageUtility.h"
#include "common/ui/FileChooser.h"
#include "common/ui/IGXSaveFileNameTextField.h"
#include "common/ui/MessageUtility.h"
#include "common/ui/MessageWindowController.h"
#include "common/util/FileUtility.h"
#include "common/util/GXHelper.h"
#include "pdfutility/PdfUtilityFramework.h"
#include "pdfutility/capture/DRFCaptureUtility.h"
#include "pdfutility/reading/VWNWUtility.h"
#include "platform/imageio/ImageProperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QLabel>
#include <QLocale>
#include <QMutex>
#include <QThread>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QProgressBar>
#include <QRadioButton>

namespace {

// isValidPath answers with the bits of the checks that failed, so a result masked with one of
// these sets is zero when all checks of the set passed.
constexpr quint32 kNameChecks = kPathNameLength | kPathLength;
constexpr quint32 kWritableChecks = kPathFolderWritable | kPathCreatable;

QString text(const QString& key)
{
    return pdfutilityframework::localizedString(key);
}

bool isPdf(const QString& path)
{
    return QFileInfo(path).suffix().toLower() == QLatin1String("pdf");
}

bool isPdfKind(int tag)
{
    return tag == kFileKindPDFPerPage || tag == kFileKindPDFAdd || tag == kFileKindPDFAll;
}

// A function-local static is created on first use, and C++ makes that creation safe between
// threads; the picture thread and a caller of setImageErrorProbe may both be the first to come
// here.
QMutex& probeLock()
{
    static QMutex lock;
    return lock;
}

std::function<int(const PDFSaveInfo&)>& imageErrorProbe()
{
    static std::function<int(const PDFSaveInfo&)> probe;
    return probe;
}

// Lets an installed probe answer in place of the real look. The lock is held while the probe runs,
// so the probe cannot be exchanged under it, but a probe that itself called setImageErrorProbe
// would wait forever. Without a probe the lock is released before the slow decoding begins.
int lookAtPicture(const PDFSaveInfo& item)
{
    {
        QMutexLocker guard(&probeLock());
        if (imageErrorProbe())
            return imageErrorProbe()(item);
    }
    return PDFSaveWindowController::getImageError(item);
}

// "2", "2 and 5", "2-4, 7 and 9": the numbers as runs.
QString pageList(const QList<int>& numbers)
{
    // Each round takes the longest run of consecutive numbers from i on. For 2, 3, 4, 7, 9 the
    // entries are a range 2 to 4, then 7, then 9. Two neighbours get no dash: 5, 6 becomes two
    // entries and reads "5 and 6". The numbers must ascend, and the list must not be empty,
    // because takeLast below needs an entry.
    QStringList runs;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype j = i;
        while (j + 1 < numbers.size() && numbers.at(j + 1) == numbers.at(j) + 1)
            ++j;
        runs << (j > i + 1 ? QStringLiteral("%1\u2013%2").arg(numbers.at(i)).arg(numbers.at(j))
                           : QString::number(numbers.at(i)));
        if (j == i + 1)
            runs << QString::number(numbers.at(j));
        i = j + 1;
    }
    if (runs.size() == 1)
        return runs.constFirst();
    const QString last = runs.takeLast();
    return runs.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// The name shown for a file: its base name, with ':' and '/' exchanged.
QString shownName(const QString& path)
{
    return FileUtility::swapColonsASlashes(QFileInfo(path).completeBaseName());
}

} // namespace

// A null settings pointer is allowed: m_localSettings then keeps its own starting values and
// nothing is written back after a save. Otherwise the caller's object is used again at the end of
// doOk, so it must outlive the dialog.
PDFSaveWindowController::PDFSaveWindowController(const QList<PDFSaveInfo>& items, PDFSaveSettings* settings,
                                                 const QString& baseDirectoryPath)
    : m_itemInfoArray(items),
      m_settings(settings),
      m_pdfAddDialogController(std::make_unique<PDFAddDialogController>())
{
    setWindow(std::make_unique<PDFSaveWindow>());
    m_savedPathArray.reserve(items.size());
    if (settings)
        m_localSettings.setSettings(*settings);
    setBaseDirectoryPath(baseDirectoryPath);
    // The sheets must exist before windowDidLoad, whose last step enables and greys their
    // controls.
    m_optionPanel = std::make_unique<PDFSaveOptionPanel>(window());
    m_jpegSettingPanel = std::make_unique<PDFJPEGSettingPanel>(window());

    PDFSaveWindow* w = window();
    QObject::connect(w->saveButton(), &QPushButton::clicked, w, [this] { doOk(); });
    QObject::connect(w->cancelButton(), &QPushButton::clicked, w, [this] { doCancel(); });
    QObject::connect(w->browseButton(), &QPushButton::clicked, w, [this] { browseDirectory(); });
    QObject::connect(w->todayDir(), &QCheckBox::clicked, w, [this] { todayDirChangeAction(); });
    QObject::connect(w->fileKindSetting(), &QPushButton::clicked, w, [this] { openFileKindSettings(); });
    QObject::connect(w->fileKind(), &QComboBox::activated, w, [this] { fileKindPopUpChanged(); });
    w->setFileKindWillPopUp([this] { fileKindPopUpWillChanging(); });
    QObject::connect(m_optionPanel->searchablePDF(), &QCheckBox::clicked, w, [this] { searchablePDFChanged(); });
    QObject::connect(m_optionPanel->okButton(), &QPushButton::clicked, w, [this] { doSheetOk(); });
    QObject::connect(m_optionPanel->cancelButton(), &QPushButton::clicked, w, [this] { doSheetCancel(); });
    QObject::connect(m_jpegSettingPanel->okButton(), &QPushButton::clicked, w, [this] { doSheetOk(); });
    QObject::connect(m_jpegSettingPanel->cancelButton(), &QPushButton::clicked, w, [this] { doSheetCancel(); });
    // A plain line edit stands in when the control library is missing (see PDFSaveWindow).
    if (!w->fileName())
        QObject::connect(w->fileNameEdit(), &QLineEdit::textEdited, w,
                         [this](const QString& t) { fileNameTextFieldDidChange(window()->fileNameEdit(), t); });

    windowDidLoad();
    m_addCancelObserver = platform::NotificationCenter::defaultCenter().addObserver(
        // Only this dialog's own add dialog: another save dialog's cancel is not ours.
        QString::fromLatin1(PDFAddDialogController::kCancelNotification), m_pdfAddDialogController->window(),
        [this](const platform::Notification&) { pdfAddCancel(); }, this);
    m_exopenOption = 0;
    m_compMode = 0;
    m_fileNemeChanged = false;
    // -1 matches no item, so until a kind has been noted fileKindPopUpChanged cannot mistake a
    // choice for the one already in place.
    m_beforeChangeIndex = -1;
}

PDFSaveWindowController::~PDFSaveWindowController()
{
    // The look at the pictures ends before the window it reports to goes.
    m_checkStop = true;
    // Destroying a std::thread that is still joinable ends the process. The stop flag is read only
    // between two pictures, so the join may last as long as the decoding of one picture.
    if (m_checkThread.joinable())
        m_checkThread.join();
    // The observer and the name field's delegate both point at this controller, so they are taken
    // off while it is still whole.
    platform::NotificationCenter::defaultCenter().removeObservers(this);
    if (window() && window()->fileName())
        window()->fileName()->setFileNameDelegate(nullptr);
    // The sheets are the window's children: they go before it.
    m_optionPanel.reset();
    m_jpegSettingPanel.reset();
}

QString PDFSaveWindowController::baseDirectoryPath() const
{
    // The copy is made under the lock, so a reader on another thread gets either the old path or
    // the new one, never a mixture.
    std::lock_guard guard(m_baseLock);
    return m_baseDirectoryPath;
}

void PDFSaveWindowController::setBaseDirectoryPath(const QString& path)
{
    std::lock_guard guard(m_baseLock);
    m_baseDirectoryPath = path;
}

QString PDFSaveWindowController::firstItemName() const
{
    return m_itemInfoArray.isEmpty() ? QString() : shownName(m_itemInfoArray.constFirst().filePath());
}

// Fills the controls from the first item and the settings. Without items the window keeps its
// blank controls and only the state of the options is worked out.
void PDFSaveWindowController::windowDidLoad()
{
    PDFSaveWindow* w = window();
    if (!m_itemInfoArray.isEmpty()) {
        // Only a null path is replaced by the first item's folder; an empty string that is not
        // null stays as the caller gave it.
        if (baseDirectoryPath().isNull())
            setBaseDirectoryPath(QFileInfo(m_itemInfoArray.constFirst().filePath()).absolutePath());
        w->directoryPath()->setText(baseDirectoryPath());
        w->fileNameEdit()->setText(firstItemName());
        if (w->fileName())
            w->fileName()->setFileNameDelegate(this);
        // A stored kind that has no item leaves the pop-up where it is instead of clearing the
        // selection.
        const int index = w->fileKind()->findData(m_localSettings.fileKind());
        if (index >= 0)
            w->fileKind()->setCurrentIndex(index);
        w->todayDir()->setChecked(m_localSettings.todayDir());
        w->fileNameEdit()->setFocus();
        setSaveDirectoryPath();
    }
    setQualityAndDetailState();
}

bool PDFSaveWindowController::calledFromScan() const
{
    // The mode is not stored but read from the number of kinds on offer: the window starts with
    // seven, which means scan mode, and removing all but two or fewer switches the answer to
    // false. Adding or removing a kind can therefore change naming, page counting and messages.
    return window()->fileKind()->count() > 2;
}

int PDFSaveWindowController::selectedTag() const
{
    return window()->fileKind()->currentData().toInt();
}

void PDFSaveWindowController::selectFileKindPopUpItem(int tag)
{
    const int index = window()->fileKind()->findData(tag);
    if (index < 0)
        return;
    // Setting the index in code does not emit activated, so the work that follows a user's choice
    // has to be called here.
    window()->fileKind()->setCurrentIndex(index);
    fileKindPopUpChanged();
}

void PDFSaveWindowController::deleteFileKindPopUpItem(int tag)
{
    const int index = window()->fileKind()->findData(tag);
    if (index >= 0)
        window()->fileKind()->removeItem(index);
}

void PDFSaveWindowController::updateFileKindSettingButton()
{
    switch (selectedTag()) {
    case kFileKindJPEG:
    case kFileKindPDFPerPage:
    case kFileKindPDFAdd:
    case kFileKindPDFAll:
        window()->fileKindSetting()->setEnabled(true);
        break;
    case kFileKindTIFF:
    case kFileKindPNG:
    case kFileKindOriginal:
        window()->fileKindSetting()->setEnabled(false);
        break;
    default:
        break;
    }
}

// Works out the shown folder from the base folder and the dated-folder box. The base itself is
// left unchanged, so clearing the box brings the plain folder back.
void PDFSaveWindowController::setSaveDirectoryPath()
{
    const QString base = baseDirectoryPath();
    QString folder = base;
    if (window()->todayDir()->isChecked()) {
        const QDate today = QDate::currentDate();
        // Zero-padded, so the names sort by date: 5 March 2024 gives 2024_03_05, and a base of
        // /scans becomes /scans/2024_03_05.
        const QString name = QString::asprintf("%04d_%02d_%02d", today.year(), today.month(), today.day());
        if (FileUtility::isValidPath(base, name, kNameChecks) & kNameChecks) {
            showErrorMessage(QStringLiteral("IDS_MSG_TOO_LONG_PATH_OR_FILENAME"), MessageUtility::kIconWarning);
            return;
        }
        folder = QDir(base).filePath(name);
    }
    window()->directoryPath()->setText(folder);
    // The base is tested, not the dated folder, which may not exist before validateWindow creates
    // it.
    setSaveAllowed(!(FileUtility::isValidPath(base, QString(), kWritableChecks) & kWritableChecks));
}

void PDFSaveWindowController::setSaveAllowed(bool allowed)
{
    // The verdict on folder and name is stored apart from the running look, so that
    // finishItemChecks can apply it again once m_checking is false.
    m_saveAllowed = allowed;
    // Save waits for the look at the pictures: their options are not known before it ends.
    window()->saveButton()->setEnabled(allowed && !m_checking);
}

void PDFSaveWindowController::todayDirChangeAction()
{
    setSaveDirectoryPath();
}

// Answers in bits: 0x1 for a 1-bit picture, 0x2 for a resolution out of range, 0x4 for a side
// above 10500 pixels. A 1-bit page of 2480 by 3508 pixels at 300 dpi gives 0x1. A file that cannot
// be read leaves all values at 0 and so gives 0x2.
int PDFSaveWindowController::getImageError(const PDFSaveInfo& item)
{
    int width = 0, height = 0, xdpi = 0, ydpi = 0;
    bool bilevel = false;
    if (isPdf(item.filePath())) {
        // A page number of 0 or less stands for the file as a whole, and its first page is taken.
        if (DRTIMG* record = VWNWUtility::newDRTIMGFromPDF(item.filePath(), item.pdfPageNum() > 0 ? item.pdfPageNum() : 1)) {
            width = record->width;
            height = record->height;
            xdpi = record->xResolution;
            ydpi = record->yResolution;
            bilevel = record->pixelType == DRTIMG_PIXEL_MONO1;
            // The record is given back here, so the values needed later are copied out of it
            // first.
            VWNWUtility::releaseNativeDRTIMG(record);
        }
    } else {
        // The resolution is the file's own (72 where it names none), never a reader's default.
        QVariantMap metadata;
        const QImage image = CGImageUtility::newCGImageAtPath(item.filePath(), &metadata);
        if (!image.isNull()) {
            width = image.width();
            height = image.height();
            const QSizeF dpi = CGImageUtility::getResolution(metadata);
            xdpi = int(std::lround(dpi.width()));
            ydpi = int(std::lround(dpi.height()));
            bilevel = metadata.value(platform::imageprops::kDepth).toInt() == 1;
        }
    }
    int word = bilevel ? 0x1 : 0;
    // Both axes must be out of range on the same side: 72 by 72 is too low and 1200 by 1200 too
    // high, while 72 by 300 passes because the larger value reaches 75 and the smaller stays
    // within 600.
    if (std::max(xdpi, ydpi) < 75 || std::min(xdpi, ydpi) > 600)
        word |= 0x2;
    if (width > 10500 || height > 10500)
        word |= 0x4;
    return word;
}

// Changes the text colour only; the label stays enabled. The normal colour is taken from the
// window's palette, because the label's own may already have been overwritten with grey.
void PDFSaveWindowController::setLabelGrey(QWidget* label, bool grey)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, grey ? QColor(Qt::gray) : window()->palette().color(QPalette::WindowText));
    label->setPalette(palette);
}

void PDFSaveWindowController::setQualityAndDetailState()
{
    // Only pictures go through the capture engine; the pages of PDF files are kept as they
    // are, so their resolution has no say in the options.
    QList<PDFSaveInfo> pictures;
    for (const PDFSaveInfo& item : std::as_const(m_itemInfoArray)) {
        if (!isPdf(item.filePath()))
            pictures.append(item);
    }
    if (pictures.isEmpty()) {
        applyItemChecks({});
        updateContentNotice();
        return;
    }
    // Decoding large pictures takes time: the dialog shows at once and says it is looking.
    m_checking = true;
    window()->showChecking(true);
    setSaveAllowed(m_saveAllowed);
    QPointer<QWidget> target(window());
    // The thread has its own copy of the picture list and touches no widget; Qt allows widgets to
    // be used on the main thread only, so the findings travel there by a queued call.
    m_checkThread = std::thread([this, pictures, target] {
        QList<int> words;
        for (const PDFSaveInfo& item : pictures) {
            if (m_checkStop)
                return;
            const int word = lookAtPicture(item);
            words.append(word);
            if (word & 0x6)
                break; // the first such picture decides
        }
        {
            // The words are stored before the call is posted, so finishItemChecks finds them when
            // the call arrives.
            std::lock_guard guard(m_checkLock);
            m_checkWords = words;
        }
        // Delivered only while the window lives: it goes after this thread is joined.
        QMetaObject::invokeMethod(target.data(), [this] { finishItemChecks(); }, Qt::QueuedConnection);
    });
}

// For a caller that cannot wait for the event loop: blocks until the thread has ended, then
// applies its words at once. Call it on the main thread, because the result is applied to widgets.
void PDFSaveWindowController::waitForItemChecks()
{
    if (m_checkThread.joinable())
        m_checkThread.join();
    finishItemChecks();
}

void PDFSaveWindowController::finishItemChecks()
{
    std::optional<QList<int>> words;
    {
        // The swap empties m_checkWords, so a result is applied once. When waitForItemChecks has
        // already taken it, the queued call that arrives later finds nothing and returns.
        std::lock_guard guard(m_checkLock);
        words.swap(m_checkWords);
    }
    if (!words)
        return;
    if (m_checkThread.joinable())
        m_checkThread.join(); // it has posted its result and is ending
    applyItemChecks(*words);
    m_checking = false;
    window()->showChecking(false);
    setSaveAllowed(m_saveAllowed);
    updateContentNotice();
}

// Switches options off by the findings and never on again. A word with 0x2 or 0x4 (mask 0x6)
// closes the recognition, rotation, tilt and compression choices at once; 1-bit pictures alone
// close only the compression choice. An empty list changes nothing.
void PDFSaveWindowController::applyItemChecks(const QList<int>& words)
{
    PDFSaveOptionPanel* p = m_optionPanel.get();
    bool bilevel = false;
    for (int word : words) {
        if (word & 0x6) {
            p->searchablePDF()->setEnabled(false);
            p->language()->setEnabled(false);
            p->rotate()->setEnabled(false);
            p->tiltCorrect()->setEnabled(false);
            p->compressionModeHigh()->setEnabled(false);
            p->compressionModeNormal()->setEnabled(false);
            setLabelGrey(p->languageLabel(), true);
            setLabelGrey(p->compressionModeLabel(), true);
            return;
        }
        bilevel = bilevel || (word & 0x1);
    }
    // doOk reads the label's enabled state, so disabling it makes the job's compression mode 0
    // whatever the settings say.
    if (bilevel) {
        p->compressionModeLabel()->setEnabled(false);
        p->compressionModeHigh()->setEnabled(false);
        p->compressionModeNormal()->setEnabled(false);
    }
}

bool PDFSaveWindowController::recognisesText() const
{
    // The stored setting is read, not the check box, whose state may be a choice the user has not
    // yet confirmed with OK.
    return m_optionPanel->searchablePDF()->isEnabled() && m_localSettings.searchablePDF();
}

void PDFSaveWindowController::updateContentNotice()
{
    QLabel* notice = window()->contentNotice();
    const QString text = contentNotice(m_itemInfoArray, selectedTag(), recognisesText(), calledFromScan());
    notice->setText(text);
    notice->setAccessibleDescription(text);
    notice->setVisible(!text.isEmpty());
}

// Chooses the sentence that says which pages are kept and which are made anew; empty when there is
// nothing to say. Being a pure function of its arguments, it needs no window. For a.pdf, b.jpg,
// c.pdf, d.png saved as one PDF outside scan mode, the pictures stand at 2 and 4, and those
// numbers replace %1 in the text.
QString PDFSaveWindowController::contentNotice(const QList<PDFSaveInfo>& items, int fileKind, bool recognises,
                                              bool scanMode)
{
    bool anyPdf = false;
    QList<int> made;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (isPdf(items.at(i).filePath()))
            anyPdf = true;
        else
            made.append(int(i + 1));
    }
    switch (fileKind) {
    case kFileKindJPEG:
    case kFileKindTIFF:
    case kFileKindPNG:
        return anyPdf ? text(QStringLiteral("IDS_NOTICE_PDF_TO_PICTURES")) : QString();
    case kFileKindPDFPerPage:
    case kFileKindPDFAdd:
    case kFileKindPDFAll:
        break;
    default:
        return {};
    }
    const QString suffix = recognises ? QStringLiteral("TEXT") : QStringLiteral("NO_TEXT");
    if (made.isEmpty())
        return text(QStringLiteral("IDS_NOTICE_ALL_KEPT"));
    // With the add kind the existing PDF's pages stay as they are, so "all made" is not used even
    // if every new item is a picture.
    if (!anyPdf && fileKind != kFileKindPDFAdd)
        return text(QStringLiteral("IDS_NOTICE_ALL_MADE_") + suffix);
    // Items of the scanner are whole files, and added pages follow the existing PDF's: their
    // positions are not page numbers.
    if (scanMode || fileKind == kFileKindPDFAdd)
        return text(QStringLiteral("IDS_NOTICE_PICTURES_MADE_") + suffix);
    QString notice = text((made.size() == 1 ? QStringLiteral("IDS_NOTICE_ONE_MADE_") : QStringLiteral("IDS_NOTICE_SOME_MADE_"))
                          + suffix);
    notice.replace(QLatin1String("%1"), pageList(made));
    return notice;
}

void PDFSaveWindowController::setImageErrorProbe(std::function<int(const PDFSaveInfo&)> probe)
{
    QMutexLocker guard(&probeLock());
    imageErrorProbe() = std::move(probe);
}

// A need of 0 or less chooses the text without a needed amount, in which %3 is the free space; in
// the other text %3 is the need and %4 the free space. A negative free amount is shown as 0.
void PDFSaveWindowController::showDiskSpaceMessage(const QString& path, qint64 neededBytes, qint64 freeBytes)
{
    const QFileInfo info(path);
    const QLocale locale;
    QString message = text(neededBytes > 0 ? QStringLiteral("IDS_ERROR_MSG_DISK_SPACE_AT")
                                           : QStringLiteral("IDS_ERROR_MSG_DISK_FULL_AT"));
    message.replace(QLatin1String("%1"), info.fileName());
    message.replace(QLatin1String("%2"), QDir::toNativeSeparators(info.absolutePath()));
    if (neededBytes > 0) {
        message.replace(QLatin1String("%3"), locale.formattedDataSize(neededBytes));
        message.replace(QLatin1String("%4"), locale.formattedDataSize(std::max<qint64>(freeBytes, 0)));
    } else {
        message.replace(QLatin1String("%3"), locale.formattedDataSize(std::max<qint64>(freeBytes, 0)));
    }
    MessageUtility::showMessage(message, text(QStringLiteral("IDS_OK")), QString(), QString(),
                                MessageUtility::kIconCritical, nullptr);
}

void PDFSaveWindowController::fileKindPopUpWillChanging()
{
    // Noted before the list opens, because by the time of fileKindPopUpChanged the old index is
    // gone.
    m_beforeChangeIndex = window()->fileKind()->currentIndex();
}

void PDFSaveWindowController::fileKindPopUpChanged()
{
    PDFSaveWindow* w = window();
    const int index = w->fileKind()->currentIndex();
    // Choosing the same kind again does nothing, so the add dialog is not opened a second time and
    // the name is left alone.
    if (m_beforeChangeIndex == index)
        return;
    m_useSourceName = false;
    const int tag = selectedTag();
    if (tag == kFileKindPDFAdd) {
        PDFAddDialogController* add = m_pdfAddDialogController.get();
        add->window()->setOpenPath(w->directoryPath()->text());
        QStringList paths;
        for (const PDFSaveInfo& item : std::as_const(m_itemInfoArray))
            paths << item.filePath();
        add->window()->setBasePDFFilePaths(paths);
        add->setParentWindow(w);
        add->setCentering(true);
        // Returns when the add dialog has ended. On a cancel, pdfAddCancel has run inside this
        // call and has already gone through fileKindPopUpChanged for the restored kind; the
        // updates at the end therefore read the pop-up again instead of using tag.
        add->showWindow();
        // A cancel has already put the previous kind back (pdfAddCancel).
        if (add->resultCode() == 1) {
            w->fileNameEdit()->setText(shownName(add->window()->selectedPDFFilePath()) + QStringLiteral("_NEW"));
            w->fileNameEdit()->setEnabled(true);
            m_fileNemeChanged = true;
        }
    } else if (m_itemInfoArray.size() > 1 && calledFromScan()) {
        // Several scanned items keep the names of their sources, so the field shows a fixed text
        // and is locked. From here on the field's text is not a file name, and naming code must
        // look at m_useSourceName first.
        m_useSourceName = true;
        w->fileNameEdit()->setText(text(QStringLiteral("IDS_MSG_USE_SOURCE_NAME")));
        w->fileNameEdit()->setEnabled(false);
    } else {
        const QVariant before = m_beforeChangeIndex >= 0 ? w->fileKind()->itemData(m_beforeChangeIndex) : QVariant();
        // While the add kind is chosen, the field holds a name made from the existing PDF, so
        // leaving that kind puts m_backupFileName in its place. A change between other kinds keeps
        // an edited name.
        if (m_fileNemeChanged && before.isValid() && before.toInt() == kFileKindPDFAdd) {
            w->fileNameEdit()->setText(m_backupFileName);
        } else if (!m_fileNemeChanged) {
            // Taken from the first item: scan.jpg gives "scan" in scan mode and "scan_NEW"
            // otherwise.
            QString name = firstItemName();
            if (!calledFromScan())
                name += QStringLiteral("_NEW");
            m_backupFileName = name;
            w->fileNameEdit()->setText(name);
        }
        w->fileNameEdit()->setEnabled(true);
    }
    updateFileKindSettingButton();
    updateContentNotice();
}

// Puts the earlier kind back and then swaps roles: the add kind becomes the one "before", so that
// fileKindPopUpChanged sees a change and sets name, button and notice for the restored kind.
// Without the swap both indexes would be equal and it would return at once.
void PDFSaveWindowController::pdfAddCancel()
{
    QComboBox* kinds = window()->fileKind();
    const int addIndex = kinds->currentIndex();
    if (m_beforeChangeIndex >= 0 && m_beforeChangeIndex < kinds->count())
        kinds->setCurrentIndex(m_beforeChangeIndex);
    m_beforeChangeIndex = addIndex;
    fileKindPopUpChanged();
}

// Save needs both a name that is not empty after correction and a writable base folder. An edit
// made under the add kind is not copied to the backup, which belongs to the other kinds.
void PDFSaveWindowController::fileNameTextFieldDidChange(QLineEdit*, const QString& fileName)
{
    const QString name = GXHelper::correctFileName(fileName);
    const bool writable = !(FileUtility::isValidPath(baseDirectoryPath(), QString(), kWritableChecks) & kWritableChecks);
    setSaveAllowed(!name.isEmpty() && writable);
    if (selectedTag() != kFileKindPDFAdd)
        m_backupFileName = name;
    m_fileNemeChanged = true;
}

// Language and rotation depend on text recognition, so they follow its box, and a box that is
// itself disabled counts as off. Tilt correction stands alone and is not touched.
void PDFSaveWindowController::searchablePDFChanged()
{
    PDFSaveOptionPanel* p = m_optionPanel.get();
    const bool on = p->searchablePDF()->isEnabled() && p->searchablePDF()->isChecked();
    p->language()->setEnabled(on);
    p->rotate()->setEnabled(on);
    setLabelGrey(p->languageLabel(), !on);
}

void PDFSaveWindowController::openFileKindSettings()
{
    QDialog* sheet = nullptr;
    // Loads the sheet from m_localSettings each time, so choices left behind by a cancelled sheet
    // do not come back.
    if (selectedTag() != kFileKindJPEG) {
        PDFSaveOptionPanel* p = m_optionPanel.get();
        p->searchablePDF()->setChecked(m_localSettings.searchablePDF());
        p->rotate()->setChecked(m_localSettings.rotate());
        p->tiltCorrect()->setChecked(m_localSettings.tiltCorrect());
        int index = p->language()->findData(m_localSettings.regCode());
        // A language code without an item falls back to 0, English, also in the settings, so that
        // the job does not use a language the sheet cannot show.
        if (index < 0) {
            m_localSettings.setRegCode(0);
            index = p->language()->findData(0);
        }
        p->language()->setCurrentIndex(index);
        if (m_localSettings.compressionMode() == 0)
            p->compressionModeNormal()->setChecked(true);
        else if (m_localSettings.compressionMode() == 1)
            p->compressionModeHigh()->setChecked(true);
        searchablePDFChanged();
        sheet = p;
    } else {
        m_jpegSettingPanel->imageQualityPopUp()->setCurrentIndex(m_localSettings.jpegCompressionMode());
        sheet = m_jpegSettingPanel.get();
    }
    sheet->setWindowModality(Qt::WindowModal);
    const int code = sheet->exec();
    sheetDidEnd(sheet, code);
}

void PDFSaveWindowController::doSheetOk()
{
    // The sheet is found by the selected kind, the same test with which openFileKindSettings
    // opened it; the two must stay in step. The 1 given to done is what sheetDidEnd takes as OK.
    QDialog* sheet = selectedTag() != kFileKindJPEG ? static_cast<QDialog*>(m_optionPanel.get())
                                                    : static_cast<QDialog*>(m_jpegSettingPanel.get());
    sheet->done(1);
}

void PDFSaveWindowController::doSheetCancel()
{
    QDialog* sheet = selectedTag() != kFileKindJPEG ? static_cast<QDialog*>(m_optionPanel.get())
                                                    : static_cast<QDialog*>(m_jpegSettingPanel.get());
    sheet->done(0);
}

void PDFSaveWindowController::sheetDidEnd(QDialog* sheet, int returnCode)
{
    // Any code other than 1, including a closed sheet, leaves the settings as they were.
    if (returnCode != 1)
        return;
    if (sheet == m_jpegSettingPanel.get()) {
        const int index = m_jpegSettingPanel->imageQualityPopUp()->currentIndex();
        if (index >= 0 && index <= 2)
            m_localSettings.setJpegCompressionMode(index);
        return;
    }
    PDFSaveOptionPanel* p = m_optionPanel.get();
    m_localSettings.setSearchablePDF(p->searchablePDF()->isChecked());
    m_localSettings.setRotate(p->rotate()->isChecked());
    m_localSettings.setTiltCorrect(p->tiltCorrect()->isChecked());
    m_localSettings.setRegCode(p->language()->currentData().toInt());
    if (p->compressionModeNormal()->isChecked())
        m_localSettings.setCompressionMode(0);
    else if (p->compressionModeHigh()->isChecked())
        m_localSettings.setCompressionMode(1);
    updateContentNotice();
}

void PDFSaveWindowController::browseDirectory()
{
    QFileDialog chooser(window());
    chooser.setObjectName(QStringLiteral("PDFSaveFolderPanel"));
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    FileChooser::restrict(&chooser, true);
    const QString start = window()->directoryPath()->text();
    chooser.setDirectory(start.isEmpty() ? QStringLiteral("/") : start);
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty()) {
        // The choice becomes the new base; setSaveDirectoryPath then adds the dated folder if its
        // box is ticked and tests the new place for writing.
        setBaseDirectoryPath(chooser.selectedFiles().constFirst());
        setSaveDirectoryPath();
    }
}

void PDFSaveWindowController::doCancel()
{
    stopModalWithCode(0);
}

bool PDFSaveWindowController::checkAvailable(const QString& path)
{
    return PDFSaveJob::checkAvailable(path);
}

void PDFSaveWindowController::showErrorMessage(const QString& key, int iconType)
{
    MessageUtility::showMessage(text(key), text(QStringLiteral("IDS_OK")), QString(), QString(), iconType, nullptr);
}

void PDFSaveWindowController::showErrorMessage(const QString& key, const QString& param1, int iconType)
{
    QString message = text(key);
    message.replace(QLatin1String("%1"), param1);
    MessageUtility::showMessage(message, text(QStringLiteral("IDS_OK")), QString(), QString(), iconType, nullptr);
}

// A code without a case of its own, such as none, shows no message.
void PDFSaveWindowController::showErrorMessageAtPDFSaveErrorID(int error)
{
    switch (error) {
    case kPDFSaveErrorDiskFull:
        showErrorMessage(QStringLiteral("IDS_ERROR_MSG_DISK_SPACE"), MessageUtility::kIconCritical);
        break;
    case kPDFSaveErrorFailed:
        showErrorMessage(QStringLiteral("IDS_ERROR_MSG_FAILED_TO_SAVE"), MessageUtility::kIconWarning);
        break;
    case kPDFSaveErrorTooLong:
        showErrorMessage(QStringLiteral("IDS_MSG_TOO_LONG_PATH_OR_FILENAME"), MessageUtility::kIconWarning);
        break;
    default:
        break;
    }
}

// Returns the items that can be saved, in their given order, or nullopt when the save must stop;
// in that case the user has already been told why.
std::optional<QList<PDFSaveInfo>> PDFSaveWindowController::getValidItemArray(const QList<PDFSaveInfo>& items,
                                                                             bool calledFromScan)
{
    QList<PDFSaveInfo> remaining;
    QList<bool> invalid;
    bool dropped = false;
    // Pages of one file share its answer: a long PDF is opened once, not once a page.
    QHash<QString, bool> usableFile;
    // remaining and invalid grow in step, one flag for each item at the same index. Walking
    // backwards and prepending keeps the original order.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        const PDFSaveInfo& item = items.at(i);
        if (!FileUtility::fileExistsAtPath(item.filePath())) {
            dropped = true;
            continue;
        }
        remaining.prepend(item);
        auto known = usableFile.find(item.filePath());
        if (known == usableFile.end())
            known = usableFile.insert(item.filePath(), checkAvailable(item.filePath()));
        invalid.prepend(!*known);
    }
    // The owner's permissions are kept: pages of a PDF that forbids changes are not saved
    // anew (the new file would hold them without the protection).
    QSet<QString> checked;
    for (const PDFSaveInfo& item : remaining) {
        if (item.pdfPageNum() <= 0 || checked.contains(item.filePath()))
            continue;
        // One question for each file, however many of its pages are in the list, and so at most
        // one message.
        checked.insert(item.filePath());
        const int denied = VWNWUtility::pdfDeniedPermissions(item.filePath());
        if (denied > 0 && (denied & VWNWUtility::kDeniesChanges)) {
            showErrorMessage(QStringLiteral("IDS_ERROR_PROTECTED_PDF"), QFileInfo(item.filePath()).fileName(),
                             MessageUtility::kIconWarning);
            return std::nullopt;
        }
    }
    const int invalidCount = int(invalid.count(true));
    if (remaining.isEmpty()) {
        showErrorMessage(calledFromScan ? QStringLiteral("IDS_ERROR_INVALID_IMAGES_ALL")
                                        : QStringLiteral("IDS_ERROR_DELETED_IMAGES"),
                         MessageUtility::kIconWarning);
        return std::nullopt;
    }
    if (invalidCount == remaining.size()) {
        showErrorMessage(QStringLiteral("IDS_ERROR_INVALID_IMAGES_ALL"), MessageUtility::kIconWarning);
        return std::nullopt;
    }
    if (!dropped && invalidCount == 0)
        return remaining;
    // Some items fell out but not all: the user is warned and the save goes on with the rest. Of
    // three items with one deleted and one unusable, remaining holds 2, one flag is set, and 1
    // item is returned.
    showErrorMessage(QStringLiteral("IDS_ERROR_ADD_THUMBNAIL"), MessageUtility::kIconWarning);
    QList<PDFSaveInfo> usable;
    for (qsizetype i = 0; i < remaining.size(); ++i) {
        if (!invalid.at(i))
            usable.append(remaining.at(i));
    }
    return usable;
}

// Tests the name first and creates the folder afterwards, so a refused name leaves no new folder
// behind. On false the message has already been shown.
bool PDFSaveWindowController::validateWindow(const QString& folder, const QString& fileName,
                                             const QString& baseDirectory)
{
    const QString name = GXHelper::correctFileName(fileName);
    const quint32 failed = FileUtility::isValidPath(folder, name, kPathNameLength | kPathNameCharacters | kPathLength);
    if (failed & kNameChecks) {
        showErrorMessage(QStringLiteral("IDS_MSG_TOO_LONG_PATH_OR_FILENAME"), MessageUtility::kIconWarning);
        return false;
    }
    if (failed & kPathNameCharacters) {
        showErrorMessage(QStringLiteral("IDS_ERROR4_MSG_11"), MessageUtility::kIconWarning);
        return false;
    }
    // Makes the dated folder, with missing parents, before the job writes into it; a folder that
    // already exists is fine.
    QDir().mkpath(folder);
    if (!FileUtility::hasPermission(baseDirectory, 2)) {
        showErrorMessage(QStringLiteral("IDS_ERROR4_MSG_3"), MessageUtility::kIconWarning);
        return false;
    }
    return true;
}

// Every return before the window is hidden leaves the dialog open with its choices, so the user
// can change something and press Save again.
void PDFSaveWindowController::doOk()
{
    PDFSaveWindow* w = window();
    if (m_checking)
        return; // Save is off until the pictures have been looked at
    const bool scan = calledFromScan();
    const std::optional<QList<PDFSaveInfo>> valid = getValidItemArray(m_itemInfoArray, scan);
    if (!valid)
        return;
    const QList<PDFSaveInfo>& usable = *valid;
    const int tag = selectedTag();
    // Used for the PDF kinds too, in the length test alone: each of these extensions has four
    // characters, just like ".pdf".
    const QString checkExtension = tag == kFileKindPNG ? QStringLiteral(".png")
        : tag == kFileKindTIFF                         ? QStringLiteral(".tif")
                                                       : QStringLiteral(".jpg");
    QString checkName;
    // With source names there are many targets, so the longest stands for all: if it fits the
    // length limits in this folder, the shorter ones fit as well.
    if (m_useSourceName) {
        for (const PDFSaveInfo& item : usable) {
            const QFileInfo info(item.filePath());
            const QString name = tag == kFileKindOriginal ? info.fileName() : info.completeBaseName() + checkExtension;
            if (name.size() > checkName.size())
                checkName = name;
        }
    } else {
        checkName = w->fileNameEdit()->text() + checkExtension;
    }
    const QString folder = w->directoryPath()->text();
    if (!validateWindow(folder, checkName, baseDirectoryPath()))
        return;
    if (scan && (tag == kFileKindJPEG || isPdfKind(tag))) {
        for (const PDFSaveInfo& item : usable) {
            // The question about reduced colour depth is put once, at the first item that calls
            // for it, and covers the whole save. An answer other than the first button stops it.
            if (CGImageUtility::checkImageBitsPerPixel(item.filePath())) {
                if (MessageUtility::showMessage(text(QStringLiteral("IDS_MSG_48BIT16BIT_TO_24BIT8BIT")),
                                                text(QStringLiteral("IDS_OK")), text(QStringLiteral("IDS_ZNVEX_MSG_19")),
                                                QString(), MessageUtility::kIconWarning, window())
                    != 1)
                    return;
                break;
            }
        }
    }

    PDFSaveJobDictionary dictionary;
    int fileCount = 0;
    QString pdfPath;
    // Run after the checks, so the field changes only when they have passed; the names built later
    // come from this corrected text.
    auto writeBackName = [w] {
        w->fileNameEdit()->setText(
            FileUtility::swapColonsASlashes(GXHelper::correctFileName(w->fileNameEdit()->text())));
    };
    if (!isPdfKind(tag)) {
        fileCount = PDFSaveJob::makeSaveDictionary(&dictionary, usable, tag);
        writeBackName();
    } else {
        const QString existing = m_pdfAddDialogController->window()->selectedPDFFilePath();
        if (tag == kFileKindPDFAdd || tag == kFileKindPDFAll) {
            int pages = tag == kFileKindPDFAdd ? std::max(0, VWNWUtility::pdfPageNum(existing)) : 0;
            for (const PDFSaveInfo& item : usable) {
                // A PDF from the scanner is one item but brings all its pages; otherwise an item
                // is one page. A negative page count adds nothing.
                pages += (scan && isPdf(item.filePath())) ? std::max(0, VWNWUtility::pdfPageNum(item.filePath())) : 1;
                // At most 99 pages go into one file. Added to an existing PDF of 95 pages, four
                // new pages make 99 and pass, and a fifth makes 100 and is refused. The kind that
                // writes one file per page has no such limit.
                if (pages >= 100) {
                    showErrorMessage(QStringLiteral("IDS_ZNVEX_MSG_106"), MessageUtility::kIconWarning);
                    return;
                }
            }
        }
        QHash<QString, QList<QSizeF>> pageSizes;
        for (const PDFSaveInfo& item : usable) {
            int check = 0;
            if (isPdf(item.filePath()) && item.pdfPageNum() >= 1) {
                // Every page size of a file from one reading of it.
                auto sizes = pageSizes.find(item.filePath());
                if (sizes == pageSizes.end())
                    sizes = pageSizes.insert(item.filePath(), VWNWUtility::pageSizesOfPDF(item.filePath()));
                const QSizeF size = sizes->value(item.pdfPageNum() - 1);
                check = (size.width() > 10500 || size.height() > 10500) ? 0x3 : 0;
            } else {
                // Pictures and whole files are measured one by one; only numbered PDF pages can
                // use the size list read above. In both cases bit 0x1 means too large.
                check = DRFCaptureUtility::isValidSizeAtPath(item.filePath(), item.pdfPageNum(), true);
            }
            if (check & 0x1) {
                showErrorMessage(QStringLiteral("IDS_ZNVEX_MSG_105"), MessageUtility::kIconWarning);
                return;
            }
        }
        writeBackName();
        const QString pdfName = (m_useSourceName ? QFileInfo(usable.constFirst().filePath()).completeBaseName()
                                                 : w->fileNameEdit()->text())
            + QStringLiteral(".pdf");
        // Tested again because the write-back may have changed the name, and in source-name mode
        // the first usable item alone names the PDF.
        if (FileUtility::isValidPath(folder, pdfName, kNameChecks) & kNameChecks) {
            showErrorMessage(QStringLiteral("IDS_MSG_TOO_LONG_PATH_OR_FILENAME"), MessageUtility::kIconWarning);
            return;
        }
        pdfPath = QDir(folder).filePath(pdfName);
        DRFCSaveInfo job = PDFSaveJob::createSaveInfo(pdfPath, usable, scan);
        if (tag == kFileKindPDFAdd) {
            const int count = VWNWUtility::pdfPageNum(existing);
            // The existing pages are handed over from last to first: 3, 2, 1 for a PDF of three.
            // The order matters to an insert at the front, which ends up with page 1 foremost.
            for (int page = count; page >= 1; --page)
                job.insertPage(DRFCSavePage(existing, page));
        }
        PDFSaveOptionPanel* p = m_optionPanel.get();
        int option = 0;
        if (p->rotate()->isEnabled() && m_localSettings.rotate())
            option |= DRFCSaveInfo::kOptionOrientation;
        if (p->tiltCorrect()->isEnabled() && m_localSettings.tiltCorrect())
            option |= DRFCSaveInfo::kOptionSkew;
        // The whole condition is decided before the question mark: 2 needs an enabled label and a
        // stored mode other than 0, anything else gives 0.
        job.setExmodeType(p->compressionModeLabel()->isEnabled() && m_localSettings.compressionMode() != 0 ? 2 : 0);
        if (p->searchablePDF()->isEnabled() && m_localSettings.searchablePDF()) {
            option |= DRFCSaveInfo::kOptionSearchable;
            job.setRegion(m_localSettings.regCode());
        }
        job.setExopenOption(option);
        job.setUseSourceName(m_useSourceName);
        // This count becomes the upper end of the progress indicator: one file for each page, or a
        // single file for the other two PDF kinds.
        fileCount = tag == kFileKindPDFPerPage ? int(job.pages().size()) : 1;
        dictionary.saveInfo = job;
    }

    // Before any long work: a folder without the room the files need is said at once, and
    // the dialog stays for another folder.
    qint64 needed = 0;
    QString firstTarget;
    if (dictionary.saveInfo) {
        needed = PDFSaveJob::estimatedBytes(dictionary.saveInfo->pages());
        firstTarget = pdfPath;
    } else {
        for (const PDFSaveInfo& source : std::as_const(dictionary.sourceImages))
            needed += PDFSaveJob::estimatedBytes(source, tag);
        const QString extension = tag == kFileKindOriginal ? QString() : checkExtension;
        // Only names the file in the disk space message. sourceImages.value(0) gives a default
        // item for an empty list where an index would fail.
        firstTarget = QDir(folder).filePath(m_useSourceName || tag == kFileKindOriginal
                                                ? QFileInfo(dictionary.sourceImages.value(0).filePath()).fileName()
                                                : w->fileNameEdit()->text() + extension);
    }
    const qint64 free = PDFSaveJob::freeBytes(folder);
    // A negative amount means the free space is not known; the save then goes ahead and the job
    // reports a full disk itself.
    if (free >= 0 && free < needed) {
        showDiskSpaceMessage(firstTarget, needed, free);
        return;
    }

    w->hide();
    dictionary.imageType = tag;
    dictionary.directoryPath = folder;
    const bool ok = doSaveTo(pdfPath, dictionary, fileCount, isPdfKind(tag), w);
    // Kind and dated folder are remembered whether or not the save worked, and only now do the
    // sheets' choices reach the caller's settings.
    m_localSettings.setFileKind(tag);
    m_localSettings.setTodayDir(w->todayDir()->isChecked());
    if (m_settings)
        m_settings->setSettings(m_localSettings);
    stopModalWithCode(ok ? 1 : 0);
}

// Saves copies in their original form without showing the dialog. It replaces the controller's
// item list, leaves m_useSourceName on, and ends no modal loop; the outcome shows in the saved
// paths and in messages.
void PDFSaveWindowController::saveWithoutSaveDialog(const QList<PDFSaveInfo>& items, const QString& folder,
                                                    QWidget* owner)
{
    m_itemInfoArray = items;
    const std::optional<QList<PDFSaveInfo>> valid = getValidItemArray(m_itemInfoArray, calledFromScan());
    if (!valid)
        return;
    m_useSourceName = true;
    QString longest;
    for (const PDFSaveInfo& item : std::as_const(m_itemInfoArray)) {
        const QString name = QFileInfo(item.filePath()).fileName();
        if (name.size() > longest.size())
            longest = name;
    }
    if (!validateWindow(folder, longest, folder))
        return;
    PDFSaveJobDictionary dictionary;
    const int count = PDFSaveJob::makeSaveDictionary(&dictionary, *valid, kFileKindOriginal);
    dictionary.imageType = kFileKindOriginal;
    dictionary.directoryPath = folder;
    doSaveTo(QString(), dictionary, count, false, owner);
}

namespace {

// What the progress window's worker runs: the job with the values at OK, on its dictionary.
struct SaveRun {
    // Plain pointers to objects on doSaveTo's stack; a SaveRun is valid only until
    // runModalWithDelegate returns.
    PDFSaveJob* job = nullptr;
    PDFSaveJobDictionary* dictionary = nullptr;
    IPDFSaveWindowControllerDelegate* delegate = nullptr;
};

// The progress window as the job sees it: the record's cancel flag, and the window's
// indicator and first message line, which the controller moves to the main thread.
class WorkerProgress : public PDFSaveJobProgress {
public:
    explicit WorkerProgress(MessageWindowWorkerArgument* args)
        : m_args(args)
    {
    }
    bool canceled() const override { return m_args->canceled(); }
    void incrementIndicator() override
    {
        if (MessageWindowController* window = m_args->controller())
            window->incrementIndicator();
    }
    void setMessage1(const QString& message) override
    {
        if (MessageWindowController* window = m_args->controller())
            window->setTitle(QString(), message, QString());
    }

private:
    MessageWindowWorkerArgument* m_args;
};

} // namespace

// Runs the job and waits for it, then shows the message for a failure. The caller's dictionary
// carries the result back: return code, failed path and byte counts are read from it afterwards.
bool PDFSaveWindowController::doSaveTo(const QString& pdfPath, PDFSaveJobDictionary& dictionary, int saveFileCount,
                                       bool byPDF, QWidget* owner)
{
    // The job works on the values at OK; the window is hidden and not edited meanwhile.
    PDFSaveJob job;
    job.fileName = window()->fileNameEdit()->text();
    job.useSourceName = m_useSourceName;
    job.localSettings.setSettings(m_localSettings);
    job.cacheDirPath = m_cacheDirPath;
    dictionary.returnCode = kPDFSaveErrorNone;

    MessageWindowController progress;
    progress.setParentWindow(owner);
    progress.setIndicatorMinValue(0);
    progress.setIndicatorMaxValue(saveFileCount);
    progress.setIndicatorCurrentValue(0);
    // A single file gives no useful steps, so the indicator appears from two files on.
    progress.showIndicator(saveFileCount > 1);
    progress.setTitle(QString(), PDFSaveJob::progressMessage(0, saveFileCount), QString());
    SaveRun run{&job, &dictionary, m_delegate};
    // Blocks while messageWindowDoWork runs the job. job, dictionary and run are borrowed by the
    // worker, so this call must not become one that returns early.
    progress.runModalWithDelegate(this, &run);
    // Work that never ran or broke off is a failed save, whatever it had set.
    if (progress.failed() && dictionary.returnCode == kPDFSaveErrorNone)
        dictionary.returnCode = kPDFSaveErrorFailed;

    // Taken over before the return code is looked at, so files written ahead of a failure are
    // listed too.
    m_savedPathArray.append(job.savedPathArray);
    if (byPDF && dictionary.saveInfo) {
        m_exopenOption = dictionary.saveInfo->exopenOption();
        m_compMode = dictionary.saveInfo->exmodeType();
        m_saveFileName = pdfPath;
    }
    if (dictionary.returnCode != kPDFSaveErrorNone) {
        // The detailed message needs the path that failed; without it the general text for the
        // code is shown.
        if (dictionary.returnCode == kPDFSaveErrorDiskFull && !dictionary.failedPath.isEmpty())
            showDiskSpaceMessage(dictionary.failedPath, dictionary.neededBytes, dictionary.freeBytes);
        else
            showErrorMessageAtPDFSaveErrorID(dictionary.returnCode);
        return false;
    }
    return true;
}

void PDFSaveWindowController::messageWindowDoWork(MessageWindowController*, MessageWindowWorkerArgument* args)
{
    // This form of any_cast yields null for another type instead of throwing, so an argument that
    // is not a SaveRun pointer, or is a null one, ends the work quietly.
    const auto* run = std::any_cast<SaveRun*>(&args->argument());
    if (!run || !*run)
        return;
    WorkerProgress progress(args);
    // The delegate is optional; its start and end calls enclose the job, on the same thread as the
    // job.
    if ((*run)->delegate)
        (*run)->delegate->saveWindowControllerProcessStart();
    (*run)->job->run(*(*run)->dictionary, &progress);
    if ((*run)->delegate)
        (*run)->delegate->saveWindowControllerProcessEnd();
}
