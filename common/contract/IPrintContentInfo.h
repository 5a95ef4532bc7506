// The description of a print project's content as its editor makes it: the editor creates
// the class "PrintContentInfo" by name from the loaded print plug-in and fills it through
// this interface.
//
// Header only.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class PositioningInfo;

class IPrintContentInfo {
public:
    // The answers of scalingType.
    enum ScalingType : qint32 {
        kScalingNormally = 0,    // scaled to the printer's paper
        kScalingContentOnly = 1, // only the content is scaled, no white paper behind it
        kScalingNone = 2,        // printed on its own paper size
        kScalingNoneE2E = 3,     // on its own paper size, borderless
        kScalingNoneEdgeOver = 4 // on its own paper size, with edge-over
    };

    virtual ~IPrintContentInfo() = default;

    // Fills the description. The answer is 0, or 0x8000FFFF for no pages or a paper name the
    // paper-size table lacks: the description is then left empty and must be discarded.
    virtual quint32 initWithContentName(const QString& name, quint32 pageCount, const QString& paperSizeName,
                                        bool landscape, const QStringList& mediaGroupNames, qint32 category,
                                        bool proposal) = 0;
    virtual QString name() const = 0;
    virtual quint32 pageCount() const = 0;
    virtual QString contentPaperSizeName() const = 0;
    virtual bool landscape() const = 0;
    virtual bool hasPremiumInfo() const = 0;
    virtual void setHasPremiumInfo(bool premium) = 0;
    virtual std::shared_ptr<PositioningInfo> positioningInfo() const = 0;
    virtual void setPositioningInfo(std::shared_ptr<PositioningInfo> info) = 0;
    virtual qint32 printCategory() const = 0;
    virtual bool proposalStatus() const = 0;
    virtual qint32 scalingType() const = 0;
    virtual void setScalingContentOnly(bool on) = 0;
    virtual void setScalingNone(bool on) = 0;
    virtual void setScalingNoneE2E(bool on) = 0;
    virtual void setScalingNoneEdgeOver(bool on) = 0;
    virtual void resetScalingType() = 0;
};
