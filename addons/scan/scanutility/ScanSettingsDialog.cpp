/*
 * Edits a private copy of the scanner settings and saves it on OK. The constructor fills the
 * device list and adds one resolution box for each scan mode named in the function list,
 * remembering the boxes by mode name. accept copies the widgets into m_settings and saves, after
 * which the caller can fetch the result with settings().
 */
#include "addons/scan/scanutility/ScanSettingsDialog.h"

#include "platform/sane/ScannerSession.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QVBoxLayout>

ScanSettingsDialog::ScanSettingsDialog(const ScanUtilitySettings& settings, const QStringList& functions,
                                       QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_device(new QComboBox(this))
{
    setWindowTitle(tr("Scanning Settings"));
    auto* form = new QFormLayout;
    QString why;
    const auto devices = platform::ScannerSession::devices(&why);
    // Carries an empty device name, which openScanner in ScanUtilityApp takes as a request for the
    // first device listed. It also stays selected when the saved scanner is not among those found.
    m_device->addItem(tr("First scanner found"), QString());
    for (const platform::ScannerDevice& d : devices) {
        m_device->addItem(QStringLiteral("%1 %2 (%3)").arg(d.vendor, d.model, d.name), d.name);
        if (d.name == settings.device())
            m_device->setCurrentIndex(m_device->count() - 1);
    }
    form->addRow(tr("Scanner:"), m_device);
    if (devices.isEmpty())
        form->addRow(QString(), new QLabel(why));
    // Pairs the function name, in upper case because the option parser upper-cases the -o list,
    // with the key the resolution is stored under.
    const std::pair<const char*, QString> modes[] = { { "AUTO", QStringLiteral("Auto") },
                                                      { "PHOTO", QStringLiteral("Photo") },
                                                      { "DOCUMENT", QStringLiteral("Document") },
                                                      { "CUSTOM", QStringLiteral("Custom") },
                                                      { "STITCH", QStringLiteral("Stitch") } };
    for (const auto& [function, mode] : modes) {
        if (!functions.contains(QLatin1String(function)))
            continue;
        auto* spin = new QSpinBox(this);
        // A stored value outside these limits is clamped by the spin box, so 20 shows as 50.
        spin->setRange(50, 4800);
        spin->setSuffix(tr(" dpi"));
        spin->setValue(settings.resolution(mode));
        form->addRow(tr("%1 scan:").arg(mode), spin);
        m_resolutions.insert(mode, spin);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// A failed save keeps the dialog open for another try, though m_settings already holds the new
// values by then.
void ScanSettingsDialog::accept()
{
    m_settings.setDevice(m_device->currentData().toString());
    // Only the modes offered have a box here; the resolutions of the others keep the values they
    // were loaded with.
    for (auto it = m_resolutions.cbegin(); it != m_resolutions.cend(); ++it)
        m_settings.setResolution(it.key(), it.value()->value());
    QString error;
    if (!m_settings.save(&error)) {
        QMessageBox::warning(this, windowTitle(), tr("The settings cannot be saved: %1").arg(error));
        return;
    }
    QDialog::accept();
}
