// The usage counters of one print mode's counter file ("ImagePrintCommand.srv",
// "WorkshopPrintCommand.srv", "PDFPrintCommand.srv"): the sheets of each successful print
// added to named counters by paper size, paper type and project category through fixed
// tables. Counts stay in memory until surveyPrintWriteCount. Every count does nothing without
// a store, for zero or fewer sheets, or when no table row matches.
#pragma once

#include "common/counters/SurveyWrapper.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct SurveyCategoryType {
    qint32 category;
    const char* counterName;
};

class SurveyForPrintHelper {
public:
    static constexpr const char* kImagePrintFile = "ImagePrintCommand.srv";
    static constexpr const char* kWorkshopPrintFile = "WorkshopPrintCommand.srv";
    static constexpr const char* kPDFPrintFile = "PDFPrintCommand.srv";

    // Makes and loads the store of the file; a null name makes none.
    explicit SurveyForPrintHelper(const char* fileName);
    ~SurveyForPrintHelper();
    SurveyForPrintHelper(const SurveyForPrintHelper&) = delete;
    SurveyForPrintHelper& operator=(const SurveyForPrintHelper&) = delete;

    std::shared_ptr<SurveyWrapper> survey() const { return m_survey; }
    void setSurvey(std::shared_ptr<SurveyWrapper> survey) { m_survey = std::move(survey); }

    void surveyPrintAddCount(const char* counterName, qint32 value);
    void surveyPrintWriteCount();
    void surveyPrintPaperSize(const QString& paperName, qint32 pageCount);
    // The PDF dialog's paper-size value, converted by the open dialog's settings range
    // (0xFFFFFFFE, a size it does not offer, counts nothing; 0xFFFFFFFF is a disc).
    void surveyPrintPaperSizeForPDFPrint(quint32 paperSize, qint32 pageCount);
    void surveyPrintPaperType(quint32 media, qint32 pageCount);
    void surveyPrintCategoryType(const SurveyCategoryType* table, int rowCount, qint32 category, qint32 pageCount);
    void surveyPrintCategory(bool proposal, bool premium, qint32 category, qint32 pageCount);

    // The counter names of the tables; null for no match.
    static const char* counterForPaperName(const QString& paperName);
    static const char* counterForSurveyPaperSize(qint32 number);
    static const char* counterForMedia(quint32 media);

private:
    std::shared_ptr<SurveyWrapper> m_survey;
    QByteArray m_counterFile;
};
