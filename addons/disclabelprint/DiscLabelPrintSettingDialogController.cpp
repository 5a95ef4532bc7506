/*
 * Runs the modal dialog for the two diameters. The constructor builds the fields for one unit
 * system, showPanel fills them from the record, waits for the answer and writes the record back on
 * OK. Records and the drawing use millimetres, while the fields hold millimetres or inches, so
 * every value passes through toDisplay on its way in and toMillimetres on its way out.
 */
#include "addons/disclabelprint/DiscLabelPrintSettingDialogController.h"

#include "addons/disclabelprint/DiscLabelPrintDataManager.h"
#include "addons/disclabelprint/DiscLabelPrintDiscPreviewView.h"

#include "editor/main/PrintAddOnText.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>

#include <cmath>

namespace {

QString text(const char* key, const char* fallback)
{
    return PrintAddOnText::text(QStringLiteral("DiscLabelPrintDataManager"), key, fallback);
}

} // namespace

// Rounds to what the fields can show, 0.1 mm or 0.01 inch: 116 mm is 4.5669 inches and shows as
// 4.57.
double DiscLabelPrintSettingDialogController::toDisplay(double mm, bool metric)
{
    return metric ? std::round(mm * 10) / 10 : std::round(mm / 25.4 * 100) / 100;
}

double DiscLabelPrintSettingDialogController::toMillimetres(double shown, bool metric)
{
    const double mm = metric ? shown : shown * 25.4;
    // Results are in tenths of a millimetre for both units: 4.57 inches is 116.078 mm and becomes
    // 116.1.
    return std::round(mm * 10) / 10;
}

// A given `metric` wins; otherwise the locale decides, and any system but the metric one gets
// inches. The choice holds for the dialog's lifetime.
DiscLabelPrintSettingDialogController::DiscLabelPrintSettingDialogController(std::optional<bool> metric)
    : m_metric(metric.value_or(QLocale().measurementSystem() == QLocale::MetricSystem))
{
    auto window = std::make_unique<QDialog>();
    window->setWindowTitle(text("DiscLabelSettings_Title", "Printable Area"));
    // The layout belongs to the window, and each widget added to it becomes the window's child.
    // The member pointers own nothing and are valid as long as the window is.
    auto* layout = new QGridLayout(window.get());
    m_preview = new DiscLabelPrintDiscPreviewView;
    layout->addWidget(m_preview, 0, 0, 4, 1);
    m_outerTitle = new QLabel;
    m_innerTitle = new QLabel;
    m_outer = new QDoubleSpinBox;
    m_inner = new QDoubleSpinBox;
    for (QDoubleSpinBox* field : { m_outer, m_inner }) {
        // Set before any range or value, because the spin box rounds both to its number of
        // decimals.
        field->setDecimals(m_metric ? 1 : 2);
        field->setSingleStep(m_metric ? 0.1 : 0.01);
        field->setSuffix(m_metric ? QStringLiteral(" mm") : QStringLiteral(" in"));
        // Makes valueChanged fire while the user types, not just when the field is left.
        field->setKeyboardTracking(true);
    }
    layout->addWidget(m_outerTitle, 0, 1);
    layout->addWidget(m_outer, 1, 1);
    layout->addWidget(m_innerTitle, 2, 1);
    layout->addWidget(m_inner, 3, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons, 4, 0, 1, 2);
    // The code tells showPanel how the dialog ended: 1 for OK, 0 for Cancel. The window as context
    // ends the connection along with it.
    QObject::connect(buttons, &QDialogButtonBox::accepted, window.get(), [this] { stopModalWithCode(1); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, window.get(), [this] { stopModalWithCode(0); });
    // The drawing follows every change of a field at once.
    QObject::connect(m_outer, &QDoubleSpinBox::valueChanged, window.get(),
                     [this](double v) { m_preview->setLabelOuterDiameter(float(toMillimetres(v, m_metric))); });
    QObject::connect(m_inner, &QDoubleSpinBox::valueChanged, window.get(),
                     [this](double v) { m_preview->setLabelInnerDiameter(float(toMillimetres(v, m_metric))); });
    // Moving the unique_ptr passes on ownership without moving the dialog, so the captured and
    // stored pointers still hold.
    setWindow(std::move(window));
    setCentering(true);
}

void DiscLabelPrintSettingDialogController::setUpField(QDoubleSpinBox* field, QLabel* title, const char* key,
                                                       const char* fallback, double minMM, double maxMM)
{
    // The limits are rounded like the values, so field and title agree: 106 to 118 mm reads "(4.17
    // - 4.65 in)".
    const double low = toDisplay(minMM, m_metric), high = toDisplay(maxMM, m_metric);
    field->setRange(low, high);
    const QString range = m_metric ? text("LOCAL9998", "(%1 - %2 mm)").arg(low, 0, 'f', 1).arg(high, 0, 'f', 1)
                                   : text("LOCAL9999", "(%1 - %2 in)").arg(low, 0, 'f', 2).arg(high, 0, 'f', 2);
    title->setText(QStringLiteral("%1%2").arg(text(key, fallback), range));
}

void DiscLabelPrintSettingDialogController::initSettingDialog(const QString& paperName, const QVariantMap& record)
{
    const DiscLabelPrintDataManager::Paper paper = DiscLabelPrintDataManager::paper(paperName);
    // The ranges have to come before the values: a spin box clamps to its present range, which
    // starts as 0 to 99.99, so 116 would not survive.
    setUpField(m_outer, m_outerTitle, "LOCAL1302", "Outer diameter ", paper.outerMin, paper.outerMax);
    setUpField(m_inner, m_innerTitle, "LOCAL1303", "Inner diameter ", DiscLabelPrintDataManager::kInnerMin,
               DiscLabelPrintDataManager::kInnerMax);
    const double outer = DiscLabelPrintDataManager::outer(record);
    const double inner = DiscLabelPrintDataManager::inner(record);
    // Needed before the drawing is painted, as the circles are scaled by the disc's diameter.
    m_preview->setDiscSize(float(paper.disc), float(DiscLabelPrintDataManager::kHole));
    // A diameter that is missing or 0 shows the paper's default instead.
    m_outer->setValue(toDisplay(outer != 0 ? outer : paper.outerDefault, m_metric));
    m_inner->setValue(toDisplay(inner != 0 ? inner : paper.innerDefault, m_metric));
    // setValue emits nothing when the value stays the same, so the drawing is also set directly,
    // from the rounded value the field really holds.
    m_preview->setLabelOuterDiameter(float(toMillimetres(m_outer->value(), m_metric)));
    m_preview->setLabelInnerDiameter(float(toMillimetres(m_inner->value(), m_metric)));
}

// Writes the same six-decimal text as the data manager does; other entries of the record stay.
void DiscLabelPrintSettingDialogController::dialogInfo(QVariantMap* record) const
{
    record->insert(DiscLabelPrintDataManager::kOuterKey, QString::asprintf("%f", toMillimetres(m_outer->value(), m_metric)));
    record->insert(DiscLabelPrintDataManager::kInnerKey, QString::asprintf("%f", toMillimetres(m_inner->value(), m_metric)));
}

// `record` supplies the starting values and takes the result. It is changed just when the answer
// is OK, so after false the caller still has the old diameters.
bool DiscLabelPrintSettingDialogController::showPanel(const QString& paperName, QVariantMap* record)
{
    if (!record)
        return false;
    initSettingDialog(paperName, *record);
    // Must have returned with the dialog closed, since the result code is read right after it.
    showWindow();
    if (resultCode() != 1)
        return false;
    dialogInfo(record);
    return true;
}
