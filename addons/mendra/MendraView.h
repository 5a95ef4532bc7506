// The correction started on the files selected in the library: the engine in correction mode
// (MendraEffectView: effects). The host does not wait; the view reports the saved files when
// the engine's run ends.
#pragma once

#include "addons/mendra/MendraParameter.h"

#include "common/contract/ExecAddOnBase.h"

#include <QStringList>
#include <QVariantList>

class IDiraVudeInterface;

class MendraView : public ExecAddOnBase, public MendraManagerDelegate {
public:
    void initialize() override;
    void unInitialize() override;
    StatusCode setDataSource(const QVariantList& dataSource) override;
    StatusCode setExecParameters(const QString& launchOptions) override;
    StatusCode execAddOn(QWidget* ownerWindow) override;
    bool isAsynchronousAddOn() override { return true; }

    void mendraManagerDidSaveImage(const QString& sourcePath, const QString& savePath) override;
    void mendraManagerDidImageProcessEnd() override;

    virtual uint32_t mendraFlag() const;
    QString propertyFilePath() const { return propertyFilePathOf(m_host); }
    // The stored window place under the host's add-on data root; empty without preferences.
    static QString propertyFilePathOf(IDiraVudeInterface* host);
    void setDiraVudeIF(IDiraVudeInterface* host) { m_host = host; }
    QStringList filePathArray() const { return m_filePathArray; }
    // One {source: saved} map per saved picture, in the order saved.
    QVariantList filePathDictArray() const { return m_results; }

private:
    IDiraVudeInterface* m_host = nullptr;
    QStringList m_filePathArray;
    QVariantList m_results;
};
