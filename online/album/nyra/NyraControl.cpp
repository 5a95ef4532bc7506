/*
 * A progress window that follows a download through notifications instead of direct calls. The
 * constructor builds the labels and subscribes to the count and complete notifications, whose
 * handlers rewrite the texts and repaint at once. The Cancel button, the window's close control
 * and a quit signal all end in cancel(), which acts only the first time. The window closes only
 * through endDialog(); until then closeEvent() turns a close into a cancel.
 */
#include "online/album/nyra/NyraControl.h"

#include "platform/core/QuitOnSignals.h"
#include "platform/core/StandardFolders.h"
#include "platform/core/StringsFile.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The table is read once, at the first call, and kept for the life of the process. When the file
// cannot be read the table stays empty, so each text is its fallback.
QString nyraText(const char* key, const char* fallback)
{
    static const QHash<QString, QString> table = [] {
        const QString path = platform::StandardFolders::applicationFolder()
            + QStringLiteral("/AddOn/NYRA/Resources/en.lproj/Localizable.strings");
        const auto read = platform::StringsFile::read(path);
        return read ? *read : QHash<QString, QString>();
    }();
    return table.value(QString::fromLatin1(key), QString::fromUtf8(fallback));
}

NyraControl::NyraControl()
    : oComment1(new QLabel)
    , oComment2(new QLabel)
    , oProgressComment(new QLabel)
    , m_cancelButton(new QPushButton(nyraText("Cancel", "Cancel")))
{
    setObjectName(QStringLiteral("NyraControl"));
    setWindowTitle(QStringLiteral("NyraDownLoadAPP"));
    setWindowFlag(Qt::Dialog);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    for (QLabel* label : { oComment1, oComment2, oProgressComment }) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    oComment1->setText(nyraText("Download", "Downloading images..."));
    oComment2->setText(nyraText("Wait", "Please wait a few moments."));
    oProgressComment->setText(QStringLiteral(" "));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(m_cancelButton, 0, Qt::AlignRight);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    setFixedWidth(360);

    // The callbacks capture this, so they are registered under it and the destructor takes them
    // out by the same key.
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(QString::fromLatin1(kCountNotification), nullptr,
                       [this](const platform::Notification& n) { setDialogContentsCount(n); }, this);
    center.addObserver(QString::fromLatin1(kCompleteNotification), nullptr,
                       [this](const platform::Notification& n) { setDialogComplete(n); }, this);
    // The download runs outside the event loop, which a quit would end: the signal cancels.
    const auto askedToEnd = [this] {
        m_askedToEnd = true;
        cancel();
    };
    platform::QuitOnSignals::whenAsked(this, askedToEnd);
    // The request may have come before this window existed. The window then starts out cancelled,
    // and setCancelHandler() passes that on.
    if (platform::QuitOnSignals::wasAsked())
        askedToEnd();
}

NyraControl::~NyraControl()
{
    platform::NotificationCenter::defaultCenter().removeObservers(this);
}

void NyraControl::setDialogContentsCount(const platform::Notification& notification)
{
    const int total = notification.userInfo.value(QStringLiteral("TotalImageNum")).toInt();
    const int started = notification.userInfo.value(QStringLiteral("DownloadImageNum")).toInt();
    // The notification counts the images begun before this one, hence the + 1: 0 of 5 shows as
    // "1/5".
    oProgressComment->setText(QStringLiteral("%1/%2").arg(started + 1).arg(total));
    // The download keeps the main thread busy: draw now, not at the next pass of the loop.
    if (isVisible())
        repaint();
}

void NyraControl::setDialogComplete(const platform::Notification&)
{
    oComment1->setText(nyraText("Open", "Opening Ralvo Lumeno..."));
    oComment2->setText(nyraText("Wait", "Please wait a few moments."));
    oProgressComment->setText(QStringLiteral(" "));
    if (isVisible())
        repaint();
}

void NyraControl::endDialog()
{
    // Set before close(), which calls closeEvent() at once; without the flag the close would be
    // refused and taken for a cancel.
    m_ending = true;
    close();
}

void NyraControl::setCancelHandler(std::function<void()> handler)
{
    m_cancelHandler = std::move(handler);
    // cancel() does nothing the second time, so a handler that arrives after the cancel has to be
    // called here.
    if (m_cancelled && m_cancelHandler)
        m_cancelHandler();
}

void NyraControl::cancel()
{
    if (m_cancelled)
        return;
    // Set before the handler runs, so a handler that leads back here returns at once.
    m_cancelled = true;
    m_cancelButton->setEnabled(false);
    if (m_cancelHandler)
        m_cancelHandler();
}

void NyraControl::closeEvent(QCloseEvent* event)
{
    // The window's close control cancels; the window itself goes when the download has ended.
    if (m_ending)
        return QWidget::closeEvent(event);
    event->ignore();
    cancel();
}

QString NyraControl::comment1() const { return oComment1->text(); }
QString NyraControl::comment2() const { return oComment2->text(); }
QString NyraControl::progressComment() const { return oProgressComment->text(); }
