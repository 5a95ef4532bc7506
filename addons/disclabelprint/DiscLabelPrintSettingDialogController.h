// The disc label's diameter dialog: the outer and inner diameters of the printable ring within
// the paper's limits, in millimetres (steps of 0.1) or, where the locale does not use the
// metric system, in inches (steps of 0.01), with a drawing of the disc.
#pragma once

#include "common/ui/ModalWindowController.h"

#include <QVariantMap>

#include <optional>

class DiscLabelPrintDiscPreviewView;
class QDoubleSpinBox;
class QLabel;

class DiscLabelPrintSettingDialogController : public ModalWindowController {
public:
    // `metric` in place of the locale's measurement system, for a look at both.
    explicit DiscLabelPrintSettingDialogController(std::optional<bool> metric = std::nullopt);

    // True for OK, with the diameters written into `record` in millimetres.
    bool showPanel(const QString& paperName, QVariantMap* record);
    // The fields' limits and values for the paper and the record (0 or missing: the paper's
    // default).
    void initSettingDialog(const QString& paperName, const QVariantMap& record);
    // Each diameter in millimetres rounded to 0.1, written with "%f".
    void dialogInfo(QVariantMap* record) const;

    bool isMetric() const { return m_metric; }
    QDoubleSpinBox* outerField() const { return m_outer; }
    QDoubleSpinBox* innerField() const { return m_inner; }
    DiscLabelPrintDiscPreviewView* discPreview() const { return m_preview; }

    // Millimetres shown in the dialog's unit (inches rounded to 0.01), and back (to 0.1 mm).
    static double toDisplay(double mm, bool metric);
    static double toMillimetres(double shown, bool metric);

private:
    void setUpField(QDoubleSpinBox* field, QLabel* title, const char* key, const char* fallback, double minMM,
                    double maxMM);

    bool m_metric;
    DiscLabelPrintDiscPreviewView* m_preview = nullptr;
    QDoubleSpinBox* m_outer = nullptr;
    QDoubleSpinBox* m_inner = nullptr;
    QLabel* m_outerTitle = nullptr;
    QLabel* m_innerTitle = nullptr;
};
