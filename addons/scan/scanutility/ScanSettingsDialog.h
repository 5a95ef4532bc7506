// The scanning program's settings window: which scanner to use and the resolution of each
// scan mode the asker offers. OK writes them to the user's settings file.
#pragma once

#include "addons/scan/scanutility/ScanUtilitySettings.h"

#include <QDialog>
#include <QMap>
#include <QStringList>

class QComboBox;
class QSpinBox;

class ScanSettingsDialog : public QDialog {
public:
    // `functions`: the -o list; the resolution of each scan mode named in it is offered.
    ScanSettingsDialog(const ScanUtilitySettings& settings, const QStringList& functions, QWidget* parent = nullptr);

    void accept() override;
    ScanUtilitySettings settings() const { return m_settings; }

private:
    ScanUtilitySettings m_settings;
    QComboBox* m_device;
    QMap<QString, QSpinBox*> m_resolutions;
};
