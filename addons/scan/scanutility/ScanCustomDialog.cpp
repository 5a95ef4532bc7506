/*
 * Asks for the colour mode, resolution and file format of a custom scan. The constructor fills
 * three combo boxes from the scanner session and the allowed formats, keeping each value as item
 * data beside its translated title. The accessors read that data from the current entries, so
 * translating or reordering the titles does not change what they return.
 */
#include "addons/scan/scanutility/ScanCustomDialog.h"

#include <sane/saneopts.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

ScanCustomDialog::ScanCustomDialog(platform::ScannerSession& session, const ScanUtilityOptions& options,
                                   int defaultDpi, QWidget* parent)
    : QDialog(parent)
    , m_colour(new QComboBox(this))
    , m_dpi(new QComboBox(this))
    , m_format(new QComboBox(this))
{
    setWindowTitle(tr("Custom Scan"));
    m_colour->addItem(tr("Colour"), int(ScanUtilityScanner::Colour::Colour));
    m_colour->addItem(tr("Grey"), int(ScanUtilityScanner::Colour::Grey));
    m_colour->addItem(tr("Black and white"), int(ScanUtilityScanner::Colour::BlackAndWhite));
    const QList<int> dpis = resolutionsOf(session.option(QLatin1String(SANE_NAME_SCAN_RESOLUTION)));
    for (int dpi : dpis) {
        m_dpi->addItem(tr("%1 dpi").arg(dpi), dpi);
        // The last entry not above the default wins: with 75, 100, 150, 200, 300 and a default of
        // 250, the selection ends on 200. If every entry is higher, the first one stays selected,
        // as Qt picks it on insertion.
        if (dpi <= defaultDpi)
            m_dpi->setCurrentIndex(m_dpi->count() - 1);
    }
    using F = ScanUtilityOptions::Format;
    const std::pair<F, QString> formats[] = { { F::JPG, tr("JPEG") }, { F::PNG, tr("PNG") }, { F::TIF, tr("TIFF") },
                                              { F::PDF, tr("PDF") } };
    for (const auto& [format, title] : formats) {
        // PDF is also offered when only MPDF is allowed; format() answers PDF in both cases.
        if (options.allows(format) || (format == F::PDF && options.allows(F::MPDF)))
            m_format->addItem(title, int(format));
    }
    auto* form = new QFormLayout;
    form->addRow(tr("Colour mode:"), m_colour);
    form->addRow(tr("Resolution:"), m_dpi);
    form->addRow(tr("Save as:"), m_format);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Scan"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QList<int> ScanCustomDialog::resolutionsOf(const platform::ScannerOption& option)
{
    QList<int> result;
    if (option.constraint == platform::ScannerOption::List) {
        for (const QVariant& c : option.choices)
            result.append(c.toInt());
    } else {
        // With neither list nor range, 75 to 1200 lets all the values below through; a range of
        // 100 to 350 leaves 100, 150, 200 and 300.
        const double low = option.constraint == platform::ScannerOption::Range ? option.minimum : 75;
        const double high = option.constraint == platform::ScannerOption::Range ? option.maximum : 1200;
        for (int dpi : { 75, 100, 150, 200, 300, 400, 600, 1200 }) {
            if (dpi >= low && dpi <= high)
                result.append(dpi);
        }
    }
    // No choices, or a range between two values such as 80 to 90, still gives one entry, so the
    // resolution box is never empty.
    if (result.isEmpty())
        result.append(300);
    return result;
}

ScanUtilityScanner::Colour ScanCustomDialog::colour() const
{
    return ScanUtilityScanner::Colour(m_colour->currentData().toInt());
}

int ScanCustomDialog::dpi() const
{
    return m_dpi->currentData().toInt();
}

ScanUtilityOptions::Format ScanCustomDialog::format() const
{
    return ScanUtilityOptions::Format(m_format->currentData().toInt());
}
