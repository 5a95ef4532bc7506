// Correction asked for by another add-on ("Mendra", "Effect"; the print projects' image slots
// ask for "MendraWS" and "EffectWS"): the engine runs on the request's paths and the saved
// files go back to the requester with the end of the liaison.
#pragma once

#include "addons/mendra/MendraParameter.h"

#include "common/contract/ExecAddOnBase.h"
#include "common/contract/IAddOnLiaisonDst.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

class IDiraVudeInterface;

class MendraLiaisonExec : public ExecAddOnBase, public IAddOnLiaisonDst, public MendraManagerDelegate {
public:
    void initialize() override;
    void unInitialize() override;
    // `liaisonParams`: the first map holds "TargetPath", the paths to correct.
    StatusCode setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                    const QVariantList& liaisonParams) override;
    // The saved files go with the end of the liaison instead.
    QVariant getLiaisonResult() override { return {}; }
    bool isLiaisonWithViewChange() override { return false; }
    StatusCode execAddOn(QWidget* ownerWindow) override;

    void mendraManagerDidSaveImage(const QString& sourcePath, const QString& savePath) override;
    void mendraManagerDidImageProcessEnd() override;

    QString propertyFilePath() const;
    void setDiraVudeIF(IDiraVudeInterface* host) { m_host = host; }
    IDiraVudeInterface* diraVudeIF() const { return m_host; }
    platform::Object* liaisonSrcDelegate() const { return m_liaisonSrcDelegate; }
    void setLiaisonSrcDelegate(platform::Object* delegate) { m_liaisonSrcDelegate = delegate; }
    uint32_t flag() const { return m_flag; }
    QStringList srcPathArray() const { return m_srcPathArray; }
    QVariantList filePathDictArray() const { return m_results; }

private:
    IDiraVudeInterface* m_host = nullptr;
    platform::Object* m_liaisonSrcDelegate = nullptr;
    uint32_t m_flag = kMendraFlagCorrect;
    QStringList m_srcPathArray;
    QHash<QString, QString> m_shownNames;
    QVariantList m_results;
};
