// The description of a print project's content: its name (the job title), page count, the
// paper size and orientation it was laid out for, the paper types that suit its template,
// position limits, its category for the usage counters, whether it came from an automatic
// proposal, and how it is scaled to the printer's paper. Registered by name for the editors
// that make it (IPrintContentInfo).
#pragma once

#include "common/contract/IPrintContentInfo.h"
#include "common/contract/PositioningInfo.h"
#include "printplugin/paper/GXPaperSize.h"
#include "printplugin/paper/GXPaperType.h"

#include "platform/core/Object.h"

#include <QList>

#include <memory>

class PrintContentInfo : public platform::Object, public IPrintContentInfo {
public:
    static constexpr quint32 kInvalidContent = 0x8000FFFF;

    PrintContentInfo() = default;

    quint32 initWithContentName(const QString& name, quint32 pageCount, const QString& paperSizeName, bool landscape,
                                const QStringList& mediaGroupNames, qint32 category, bool proposal) override;

    QString name() const override { return m_name; }
    void setName(const QString& name) { m_name = name; }
    quint32 pageCount() const override { return m_pageCount; }
    void setPageCount(quint32 count) { m_pageCount = count; }
    std::shared_ptr<GXPaperSize> contentPaperSize() const { return m_contentPaperSize; }
    void setContentPaperSize(std::shared_ptr<GXPaperSize> size) { m_contentPaperSize = std::move(size); }
    QString contentPaperSizeName() const override { return m_contentPaperSize ? m_contentPaperSize->paperName() : QString(); }
    bool landscape() const override { return m_landscape; }
    void setLandscape(bool landscape) { m_landscape = landscape; }
    QList<std::shared_ptr<GXPaperType>> mediaGroups() const { return m_mediaGroups; }
    void setMediaGroups(const QList<std::shared_ptr<GXPaperType>>& groups) { m_mediaGroups = groups; }
    bool hasPremiumInfo() const override { return m_premium; }
    void setHasPremiumInfo(bool premium) override { m_premium = premium; }
    std::shared_ptr<PositioningInfo> positioningInfo() const override { return m_positioningInfo; }
    void setPositioningInfo(std::shared_ptr<PositioningInfo> info) override { m_positioningInfo = std::move(info); }
    qint32 printCategory() const override { return m_printCategory; }
    void setPrintCategory(qint32 category) { m_printCategory = category; }
    bool proposalStatus() const override { return m_proposal; }
    void setProposalStatus(bool proposal) { m_proposal = proposal; }

    qint32 scalingType() const override { return m_scalingType; }
    bool scalingNormally() const { return m_scalingType == kScalingNormally; }
    bool scalingContentOnly() const { return m_scalingType == kScalingContentOnly; }
    bool scalingNone() const { return m_scalingType == kScalingNone; }
    bool scalingNoneE2E() const { return m_scalingType == kScalingNoneE2E; }
    bool scalingNoneEdgeOver() const { return m_scalingType == kScalingNoneEdgeOver; }
    // Each stores its type when on and 0 when off.
    void setScalingContentOnly(bool on) override { m_scalingType = on ? kScalingContentOnly : kScalingNormally; }
    void setScalingNone(bool on) override { m_scalingType = on ? kScalingNone : kScalingNormally; }
    void setScalingNoneE2E(bool on) override { m_scalingType = on ? kScalingNoneE2E : kScalingNormally; }
    void setScalingNoneEdgeOver(bool on) override { m_scalingType = on ? kScalingNoneEdgeOver : kScalingNormally; }
    void resetScalingType() override { m_scalingType = kScalingNone; }

private:
    QString m_name;
    quint32 m_pageCount = 0;
    std::shared_ptr<GXPaperSize> m_contentPaperSize;
    bool m_landscape = false;
    QList<std::shared_ptr<GXPaperType>> m_mediaGroups;
    bool m_premium = false;
    std::shared_ptr<PositioningInfo> m_positioningInfo;
    qint32 m_printCategory = 0;
    bool m_proposal = false;
    qint32 m_scalingType = kScalingNormally;
};
