/*
 * Turns what was printed into counter names by scanning small fixed tables from the top, then adds
 * the sheet count to the survey store. The lookups return null when nothing matches, and the
 * survey methods pass that result straight on, because surveyPrintAddCount is the one gate that
 * drops null names and counts below one. The added counts reach the counter file through
 * surveyPrintWriteCount, which has to be called before the object goes: the destructor ends the
 * store without calling it.
 */
#include "printplugin/survey/SurveyForPrintHelper.h"

#include "printplugin/base/IPrintDialog.h"
#include "printplugin/tree/PrinterSettingTreeRange.h"

namespace {

struct NamedCounter {
    const char* name;
    const char* counter;
};

struct NumberedCounter {
    qint32 number;
    const char* counter;
};

// Names are compared whole and with case, so "A4_FineArt" never hits the "A4" row. Rows may share
// a counter, whose total then covers them all: 2 sheets of "A3" and 3 of "Ledger" add 5 to
// SizeOther.
const NamedCounter kPaperNames[] = {
    {"A4", "SizeA4"},           {"Letter", "SizeLtr"},          {"Post", "SizePC"},
    {"L", "SizeL"},             {"2L", "Size2L"},               {"4x6", "Size4x6"},
    {"BusinessCard", "SizeNC"}, {"5x7", "Size5x7"},             {"CreditCard", "SizeCard"},
    {"A4_FineArt", "SizeFA"},   {"Letter_FineArt", "SizeFA"},   {"A3_FineArt", "SizeFA"},
    {"A3_Plus_FineArt", "SizeFA"}, {"8x10", "Size8x10"},        {"10x12", "SizeOther"},
    {"14x17", "SizeOther"},     {"A3", "SizeOther"},            {"A3_Plus", "SizeOther"},
    {"Ledger", "SizeOther"},    {"PhotoSticker", "SizePhStc"},  {"MiniSticker", "SizePtStc"},
    {"MiniStickerFree", "SizeFCStc"}, {"Disc12cm", "DiscTgt12"}, {"Disc12cmSmall", "DiscTgt12S"},
    {"Disc8cm", "DiscTgt8"},    {"Disc8cmSmall", "DiscTgt8S"},
};

// The -1 row is reached from the unsigned value 0xFFFFFFFF, which becomes -1 when
// surveyPrintPaperSizeForPDFPrint casts it.
const NumberedCounter kSurveyPaperSizes[] = {
    {3, "SizeA4"},   {13, "SizeLtr"},    {20, "SizePC"},    {50, "SizeL"},     {51, "Size2L"},    {52, "Size4x6"},
    {54, "SizeNC"},  {55, "Size5x7"},    {65, "SizeCard"},  {73, "Size8x10"},  {66, "SizeFA"},    {69, "SizeFA"},
    {67, "SizeFA"},  {68, "SizeFA"},     {77, "SizeFA"},    {78, "SizeFA"},    {80, "SizeFA"},    {72, "SizeOther"},
    {71, "SizeOther"}, {5, "SizeOther"}, {44, "SizeOther"}, {17, "SizeOther"}, {-1, "SizeDisc"},
};

const NumberedCounter kMedia[] = {
    {0, "MediaPP"},    {7, "MediaPC"},    {16, "MediaHR"},   {22, "MediaGP"},    {65, "MediaGP"},   {68, "MediaGP"},
    {27, "MediaIJPC"}, {28, "MediaMP"},   {69, "MediaMP"},   {31, "MediaCDR"},   {32, "MediaCDO"},  {42, "MediaSG"},
    {50, "MediaGL"},   {51, "MediaPT"},   {67, "MediaPT"},   {54, "MediaGPPC"},  {55, "MediaPRPC"}, {18, "MediaTR"},
    {40, "MediaFA"},   {44, "MediaFA"},   {49, "MediaFA"},   {41, "MediaFA"},    {58, "MediaFA"},   {59, "MediaFA"},
    {66, "MediaFA"},   {26, "MediaOther"}, {29, "MediaOther"}, {37, "MediaOther"}, {52, "MediaOther"}, {60, "MediaOther"},
    {61, "MediaOther"},
};

const SurveyCategoryType kCategories[] = {
    {1, "WSPrint01"}, {0, "WSPrint02"}, {3, "WSPrint03"}, {4, "WSPrint04"},
    {2, "WSPrint05"}, {5, "WSPrint06"}, {8, "WSPrint07"}, {6, "WSPrint08"},
};

const SurveyCategoryType kPremiumCategories[] = {
    {1, "WSPrintDXR01"}, {0, "WSPrintDXR02"}, {3, "WSPrintDXR03"}, {4, "WSPrintDXR04"},
    {2, "WSPrintDXR05"}, {5, "WSPrintDXR06"}, {8, "WSPrintDXR07"}, {6, "WSPrintDXR08"},
};

// Only categories 0, 1 and 2 have a row here; another category of a proposal shows up in the
// WSPrintRW total alone.
const SurveyCategoryType kProposalCategories[] = {
    {1, "WSPrintRW01"},
    {0, "WSPrintRW02"},
    {2, "WSPrintRW05"},
};

// Takes the array by reference so that its length comes from its type; a plain pointer would not
// compile.
template <size_t N>
constexpr int rows(const SurveyCategoryType (&)[N])
{
    return int(N);
}

} // namespace

SurveyForPrintHelper::SurveyForPrintHelper(const char* fileName)
{
    if (!fileName)
        return;
    // Copied because the name is needed again when writing. After a null name it stays empty, so a
    // store given later through setSurvey takes counts but surveyPrintWriteCount skips it.
    m_counterFile = QByteArray(fileName);
    m_survey = std::make_shared<SurveyWrapper>();
    m_survey->initialize();
    m_survey->initializeCounterInfo(fileName, nullptr, 0);
}

SurveyForPrintHelper::~SurveyForPrintHelper()
{
    if (m_survey)
        m_survey->terminate();
}

// The result points to a string literal, so callers may keep it and must not free it.
const char* SurveyForPrintHelper::counterForPaperName(const QString& paperName)
{
    for (const NamedCounter& row : kPaperNames) {
        if (paperName == QLatin1String(row.name))
            return row.counter;
    }
    return nullptr;
}

const char* SurveyForPrintHelper::counterForSurveyPaperSize(qint32 number)
{
    for (const NumberedCounter& row : kSurveyPaperSizes) {
        if (row.number == number)
            return row.counter;
    }
    return nullptr;
}

const char* SurveyForPrintHelper::counterForMedia(quint32 media)
{
    for (const NumberedCounter& row : kMedia) {
        // Compared as unsigned, like the argument; a value above 0x7FFFFFFF matches no row, as the
        // table has no negative numbers.
        if (quint32(row.number) == media)
            return row.counter;
    }
    return nullptr;
}

void SurveyForPrintHelper::surveyPrintAddCount(const char* counterName, qint32 value)
{
    // The sign is checked before the cast, since -1 as unsigned long would add an enormous count.
    if (m_survey && counterName && value > 0)
        m_survey->addCounterInfo(counterName, (unsigned long)value);
}

void SurveyForPrintHelper::surveyPrintWriteCount()
{
    if (m_survey && !m_counterFile.isEmpty())
        m_survey->writeCounterInfo(m_counterFile.constData());
}

void SurveyForPrintHelper::surveyPrintPaperSize(const QString& paperName, qint32 pageCount)
{
    surveyPrintAddCount(counterForPaperName(paperName), pageCount);
}

void SurveyForPrintHelper::surveyPrintPaperSizeForPDFPrint(quint32 paperSize, qint32 pageCount)
{
    IPrintDialog* dialog = IPrintDialog::shared();
    PrinterSettingTreeRange* range = dialog ? dialog->sharedTreeRange() : nullptr;
    // With no dialog or no range the size is treated as one not offered, so nothing is counted.
    const quint32 number = range ? range->paperSizeIDForSurvey(paperSize) : PrinterSettingTreeRange::kNotOfferedPaperSize;
    if (number == PrinterSettingTreeRange::kNotOfferedPaperSize)
        return;
    surveyPrintAddCount(counterForSurveyPaperSize(qint32(number)), pageCount);
}

void SurveyForPrintHelper::surveyPrintPaperType(quint32 media, qint32 pageCount)
{
    surveyPrintAddCount(counterForMedia(media), pageCount);
}

void SurveyForPrintHelper::surveyPrintCategoryType(const SurveyCategoryType* table, int rowCount, qint32 category,
                                                   qint32 pageCount)
{
    // A null table ends the loop at once, and the first matching row is the only one counted.
    for (int i = 0; table && i < rowCount; ++i) {
        if (table[i].category == category) {
            surveyPrintAddCount(table[i].counterName, pageCount);
            return;
        }
    }
}

void SurveyForPrintHelper::surveyPrintCategory(bool proposal, bool premium, qint32 category, qint32 pageCount)
{
    // Proposal is tested first, so a job that is both proposal and premium counts as a proposal.
    if (proposal) {
        surveyPrintCategoryType(kProposalCategories, rows(kProposalCategories), category, pageCount);
        // Added whether or not a row matched: 4 sheets of category 1 add 4 to both WSPrintRW01 and
        // WSPrintRW, while 4 of category 3 add 4 to WSPrintRW only.
        surveyPrintAddCount("WSPrintRW", pageCount);
    } else if (premium) {
        surveyPrintCategoryType(kPremiumCategories, rows(kPremiumCategories), category, pageCount);
    } else {
        surveyPrintCategoryType(kCategories, rows(kCategories), category, pageCount);
    }
}
