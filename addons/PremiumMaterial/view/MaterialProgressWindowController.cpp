/*
 * Shows a window-modal dialog with a busy bar and passes the user's cancel on to a callback.
 * Cancelling does not close it: the button, Escape and closing all end in cancelDownload(), and
 * the dialog stays up until the owner calls endSheet() or destroys the controller.
 */
#include "addons/PremiumMaterial/view/MaterialProgressWindowController.h"

#include "addons/PremiumMaterial/model/PremiumMaterialResourceProvider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

MaterialProgressWindowController::MaterialProgressWindowController(QWidget* parent)
    : m_window(new QDialog(parent, Qt::Sheet | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint))
{
    m_window->setObjectName(QStringLiteral("materialProgressWindow"));
    m_window->setFixedSize(360, 120);
    auto* layout = new QVBoxLayout(m_window);
    auto* message = new QLabel(PremiumMaterialResourceProvider::localizedStringForKey(QStringLiteral("SaveData")), m_window);
    message->setObjectName(QStringLiteral("message"));
    layout->addWidget(message);
    auto* bar = new QProgressBar(m_window);
    bar->setRange(0, 0); // the sizes of the queued downloads are not known ahead
    layout->addWidget(bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancelButton = new QPushButton(PremiumMaterialResourceProvider::localizedStringForKey(QStringLiteral("Cancel")), m_window);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons);
    QObject::connect(m_cancelButton, &QPushButton::clicked, m_window, [this] { cancelDownload(); });
    // Escape and the close control cancel as the button does; the sheet stays until the end.
    QObject::connect(m_window, &QDialog::rejected, m_window, [this] {
        cancelDownload();
        // QDialog has already hidden itself when it emits rejected, so it has to be shown again.
        m_window->show();
    });
}

MaterialProgressWindowController::~MaterialProgressWindowController()
{
    QObject::disconnect(m_cancelButton, nullptr, m_window, nullptr);
    delete m_window;
}

void MaterialProgressWindowController::beginSheet()
{
    // Modality has to be set while the window is hidden; on a visible one it would not take effect
    // until the next show.
    m_window->setWindowModality(Qt::WindowModal);
    m_window->show();
    m_window->raise();
}

void MaterialProgressWindowController::endSheet()
{
    // Hiding emits no rejected, so ending the sheet does not count as a cancel.
    m_window->hide();
}

void MaterialProgressWindowController::cancelDownload()
{
    // Calling an empty std::function throws, so a sheet without a callback ignores the cancel.
    if (m_didCancel)
        m_didCancel();
}
