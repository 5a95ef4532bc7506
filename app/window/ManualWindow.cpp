#include "app/window/ManualWindow.h"

#include "app/common/HostBundle.h"

#include "platform/core/StandardFolders.h"

#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

ManualWindow::ManualWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_status(new QLabel(this))
    , m_text(new QTextBrowser(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("oManualWindow"));
    setWindowTitle(HostBundle::text("ManualTitle"));
    m_status->setObjectName(QStringLiteral("oManualStatus"));
    m_status->setWordWrap(true);
    m_text->setObjectName(QStringLiteral("oManualText"));
    m_text->setAccessibleName(HostBundle::text("ManualTitle"));
    m_text->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_text, 1);
    QFile manual(manualPath());
    if (manual.open(QIODevice::ReadOnly | QIODevice::Text))
        m_text->setMarkdown(QString::fromUtf8(manual.readAll()));
    else
        m_text->setPlainText(HostBundle::text("ManualMissing").arg(manual.fileName()));
    // Closed as other help and document windows are.
    for (const QKeySequence& key : {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
    resize(760, 640);
}

QString ManualWindow::manualPath()
{
    return platform::StandardFolders::applicationFolder() + QLatin1String("/Resources/Manual/README.md");
}

void ManualWindow::setStatus(const QString& text)
{
    m_status->setText(text);
}
