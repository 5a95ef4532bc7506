/*
 * Shows the installed Markdown manual in a QTextBrowser whose links are decided on here, not by
 * the browser. A click goes to follow(), which hands the link to the desktop, moves to a local
 * page or leaves a note in the status line. Page changes come back as historyChanged, from which
 * updateButtons() sets Back, Forward and Home. The status line is shared: setStatus() keeps the
 * lasting text, and follow() puts a note over it for a while.
 */
#include "app/window/ManualWindow.h"

#include "app/common/HostBundle.h"

#include "platform/core/StandardFolders.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QToolButton* pageButton(QWidget* parent, const char* objectName, const char* textKey, const QKeySequence& key)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setText(HostBundle::text(textKey));
    // Has to follow setText, which replaces the button's shortcut with the text's mnemonic or
    // clears it.
    button->setShortcut(key);
    // Both values go into one arg() call, so a percent sign in the button's text is not taken for
    // a place to fill.
    button->setToolTip(QStringLiteral("%1 (%2)").arg(button->text(), key.toString(QKeySequence::NativeText)));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

ManualWindow::ManualWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_status(new QLabel(this))
    , m_text(new QTextBrowser(this))
    , m_back(pageButton(this, "oManualBack", "ManualBack", QKeySequence(QKeySequence::Back)))
    , m_forward(pageButton(this, "oManualForward", "ManualForward", QKeySequence(QKeySequence::Forward)))
    , m_home(pageButton(this, "oManualHome", "ManualHome", QKeySequence(Qt::ALT | Qt::Key_Home)))
{
    // Closing deletes the object, so a pointer kept elsewhere must be able to notice that, as
    // QPointer does.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("oManualWindow"));
    setWindowTitle(HostBundle::text("ManualTitle"));
    m_status->setObjectName(QStringLiteral("oManualStatus"));
    m_status->setWordWrap(true);
    m_text->setObjectName(QStringLiteral("oManualText"));
    m_text->setAccessibleName(HostBundle::text("ManualTitle"));
    // Every link passes follow(): an unknown one must not blank the page.
    m_text->setOpenLinks(false);
    connect(m_text, &QTextBrowser::anchorClicked, this, &ManualWindow::follow);
    connect(m_text, &QTextBrowser::historyChanged, this, &ManualWindow::updateButtons);
    connect(m_back, &QToolButton::clicked, m_text, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_text, &QTextBrowser::forward);
    connect(m_home, &QToolButton::clicked, m_text, &QTextBrowser::home);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(m_home);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
    layout->addWidget(m_text, 1);
    const QFileInfo manual(manualPath());
    // The type is given so that the file is read as Markdown. If it cannot be read, the window
    // still opens and names the path it looked for.
    if (manual.isReadable())
        m_text->setSource(QUrl::fromLocalFile(manual.absoluteFilePath()), QTextDocument::MarkdownResource);
    else
        m_text->setPlainText(HostBundle::text("ManualMissing").arg(manual.filePath()));
    // Sets the buttons' first state, also when no page was loaded and the history has nothing to
    // report.
    updateButtons();
    // Closed as other help and document windows are.
    for (const QKeySequence& key : {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
    resize(760, 640);
}

QString ManualWindow::manualPath()
{
    return platform::StandardFolders::applicationFolder() + QLatin1String("/Resources/Manual/manual.md");
}

void ManualWindow::setStatus(const QString& text)
{
    // Kept apart from the label, whose text follow() may replace with a note.
    m_helpStatus = text;
    m_status->setText(text);
}

void ManualWindow::follow(const QUrl& link)
{
    // Removes the note an earlier link may have left, before this link can leave its own.
    m_status->setText(m_helpStatus);
    if (link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https")
        || link.scheme() == QLatin1String("mailto")) {
        QDesktopServices::openUrl(link);
        return;
    }
    // Within the page, or another installed page beside it.
    const QUrl target = m_text->source().resolved(link);
    // Another scheme, such as ftp, ends here with a note and the page stays.
    if (!target.isLocalFile()) {
        m_status->setText(HostBundle::text("ManualNotInstalled").arg(link.toString()));
        return;
    }
    const QFileInfo file(target.toLocalFile());
    // On manual.md a link to #keys resolves to manual.md#keys; without fragments the two are
    // equal, so the browser just scrolls. This comes before the file check, as the page is already
    // loaded.
    if (target.adjusted(QUrl::RemoveFragment) == m_text->source().adjusted(QUrl::RemoveFragment)) {
        m_text->setSource(target);
        return;
    }
    // A folder fails isFile() too. The note leaves out the fragment: printing.md#paper is reported
    // as printing.md.
    if (!file.isFile() || !file.isReadable()) {
        m_status->setText(HostBundle::text("ManualNotInstalled").arg(link.toString(QUrl::RemoveFragment)));
        return;
    }
    // Upper-case MD counts as well; for other suffixes Qt works out the type itself.
    const bool markdown = file.suffix().compare(QLatin1String("md"), Qt::CaseInsensitive) == 0;
    m_text->setSource(target, markdown ? QTextDocument::MarkdownResource : QTextDocument::UnknownResource);
}

void ManualWindow::updateButtons()
{
    m_back->setEnabled(m_text->isBackwardAvailable());
    m_forward->setEnabled(m_text->isForwardAvailable());
    // Home is off until a link has been followed. After going Back to the first page it stays on,
    // since Forward is then available.
    m_home->setEnabled(m_text->isBackwardAvailable() || m_text->isForwardAvailable());
}
