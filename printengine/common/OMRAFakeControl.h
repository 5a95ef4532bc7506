// The scripting side of the fake back end, for tests and demonstrations without a printer:
// printers with the items, choices and dependencies a test gives them, every engine call
// recorded, and printed jobs kept with their document. A caller reaches it by casting the
// engine's back end when the loader chose "fake".
//
// Header only.
#pragma once

#include "printengine/common/OMRASettingItems.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct OMRAFakePrinter {
    QString name;
    bool isDefault = false;
    OMRASettingItems items;
    // The media offered with each paper size; a size not listed keeps the media as they are.
    QMap<quint32, OMRARange> mediaByPaperSize;
    // The paper sizes borderless printing is possible with.
    QList<quint32> borderlessPaperSizes;
    bool duplexSupported = false;
    // The media two-sided printing is possible with; empty: every medium.
    QList<quint32> duplexMedia;
    bool cdrGuide = false;
    int resolution = 360;
    int printResult = OMRAResult::kSuccess;
    // False: a printer that takes a job and then says nothing, until the engine gives up.
    bool answersPrint = true;
    // The answer of reading the printer's settings (the printer cannot be reached, ...).
    int prepareResult = OMRAResult::kSuccess;
    // Forced answers of sets, by item.
    QMap<OMRAItem, int> setResults;
};

struct OMRAFakeJob {
    QString printer;
    QString title;
    int pageCount = 0;
    QByteArray document; // the PDF as the engine rendered it
    OMRASettingItems settings;
};

class OMRAFakeControl {
public:
    virtual ~OMRAFakeControl() = default;

    // Replaces the printers (their current state is what `printers` answers later).
    virtual void setPrinters(const QList<OMRAFakePrinter>& printers) = 0;
    virtual QList<OMRAFakePrinter> printers() const = 0;
    // A colour photo printer (the default) and a plain office printer.
    virtual QList<OMRAFakePrinter> defaultPrinters() const = 0;
    // What the engine asked, one line per call ("set Media 22").
    virtual QStringList calls() const = 0;
    virtual void clearCalls() = 0;
    virtual QList<OMRAFakeJob> jobs() const = 0;
    // The default printers with no calls or jobs recorded, a printing system that answers: the
    // state of a freshly loaded back end.
    virtual void reset() = 0;
    // While silent, the printing system says nothing to a listing, which gives up after its
    // time-out as on a scheduler that does not answer; a listing under way answers as soon as
    // it speaks again.
    virtual void setSilent(bool silent) = 0;
};
