// The work manager of the kinds that lay photos out by their dates (cards, collages): the
// layout information handed to the automatic layouter gets one time scale per slice name of
// the design pages, spread over the span of the images' dates. Everything else is the plain
// work manager's.
#pragma once

#include "workdocs/manager/WorkManager.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>

class TimeSliceWorkManager : public WorkManager {
public:
    // Which design pages declare the slices.
    enum class Designs { All, FirstOnly };
    // First slice index and one past the last one of a scale.
    struct Range {
        qint64 first = 0;
        qint64 end = 0;
    };

    explicit TimeSliceWorkManager(Designs designs) : m_designs(designs) {}

    // "work/layoutinfo.xml" of the project with its time scales replaced; the file itself is
    // not rewritten. The document unchanged when there are no designs, images or slices.
    std::optional<QString> createLayoutInfo(const QStringList& designList, const QStringList& images) override;

    // Scale name ("" for the unnamed scale) to its range over the slices of the designs.
    static QHash<QString, Range> sliceRanges(const QStringList& designs, Designs which);
    // The attributes of one slice of `seconds`, in 365-day years and 30-day months, each part
    // only when it is not zero.
    static QList<QPair<QString, QString>> sliceAttributes(qint64 seconds);
    // `layoutInfo` with one "timescale" per range, the images taken between the two dates.
    static std::optional<QString> withTimeScales(const QString& layoutInfo, const QHash<QString, Range>& ranges,
                                                 const QDateTime& earliest, const QDateTime& latest);

private:
    Designs m_designs;
};
