// What the project print dialog pulls from an open project: the description of its content,
// preview pictures of its pages and its pages at print size. Every page is composed afresh
// from the project's data with a short-lived page manager; nothing is held between calls.
#pragma once

#include "common/contract/IPrintData.h"

#include "platform/core/Object.h"

#include <QSizeF>
#include <QString>

#include <memory>

class EditPaperSize;
class EditViewBaseController;
class IEditViewBaseController;

class EditPrintData : public platform::Object, public IPrintData {
public:
    // Null when there is no paper.
    static std::unique_ptr<EditPrintData> create(const std::shared_ptr<const EditPaperSize>& paper,
                                                 const QString& orientation, IEditViewBaseController* controller);
    EditPrintData(const QString& paperName, const QSizeF& uprightPoints, const QString& orientation,
                  IEditViewBaseController* controller);

    quint32 initialize() override;
    quint32 setPrintInfo(std::shared_ptr<IPrintInfo> info) override;
    quint32 getContentInfo(std::shared_ptr<IPrintContentInfo>* info) override;
    quint32 makePrintpreview(quint32 page, quint32 longSideSize, QImage* preview) override;
    quint32 makePage(quint32 page, QImage* printPage) override;
    void unInitialize() override;

    // Page n composed at `size` pixels in page state `pageState`; null when it cannot be.
    QImage makePageImage(quint32 page, const QSizeF& size, int pageState);
    // 8, plus 16, 32, 64 for the corrections the settings ask for.
    static int printPageState(const IPrintInfo& info);
    QSizeF paperSize() const { return m_paperSize; }

private:
    bool pageInRange(quint32 page) const;

    IEditViewBaseController* m_controller;
    qint32 m_initializeCount = 0;
    std::shared_ptr<IPrintInfo> m_printInfo;
    QString m_paperName;
    QSizeF m_paperSize;
    QString m_paperOrientation;
    float m_paperLongSideSize = 0;
};
