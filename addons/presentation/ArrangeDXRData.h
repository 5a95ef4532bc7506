// Removes the proposed works built on given themes: the liaison target "ArrangeDXRData" that
// the premium material add-on asks before it deletes downloaded themes, or a plain job with
// the theme folders as its data source.
#pragma once

#include "addons/presentation/PresentationExec.h"
#include "common/contract/IAddOnLiaisonDst.h"

#include <QHash>
#include <QStringList>

class ArrangeDXRData : public PresentationExec, public IAddOnLiaisonDst {
public:
    ArrangeDXRData();
    ~ArrangeDXRData() override;

    // Where the works are read from; the user's Showcase folder unless set (before the themes).
    void setShowcaseFolder(const QString& folder);

    StatusCode setDataSource(const QVariantList& dataSource) override;
    StatusCode setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                    const QVariantList& liaisonParams) override;
    QVariant getLiaisonResult() override { return {}; }
    bool isLiaisonWithViewChange() override { return false; }
    bool isAsynchronousAddOn() override { return !m_isLiaison; }
    StatusCode execAddOn(QWidget* ownerWindow) override;

    const QStringList& arrangeProposalDataPaths() const { return m_arrangeProposalDataPaths; }

    static QString getThemeIdFromTemplatePath(const QString& folder);
    // Theme id to the slot folders of the works built on it.
    static QHash<QString, QStringList> getProposalDataPaths(const QString& showcaseFolder);
    // Removes each slot folder and its list file; only slot folders of the Showcase folder.
    static void arrangeProposalData(const QString& showcaseFolder, const QStringList& slotFolders);

private:
    void notifyEnd();

    QString m_showcaseFolder;
    QHash<QString, QStringList> m_proposalDataPaths;
    QStringList m_arrangeProposalDataPaths;
    platform::Object* m_delegate = nullptr;
    bool m_isLiaison = false;
};
