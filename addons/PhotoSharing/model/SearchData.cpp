#include "addons/PhotoSharing/model/SearchData.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(SearchData, platform::Object)

void SearchData::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeObject(QStringLiteral("option"), &option);
    coder.encodeObject(QStringLiteral("result"), &result);
}

bool SearchData::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    const auto decodedOption = coder.decodeObject<SearchOption>(QStringLiteral("option"));
    option = decodedOption ? *decodedOption : SearchOption();
    const auto decodedResult = coder.decodeObject<SearchResult>(QStringLiteral("result"));
    result = decodedResult ? *decodedResult : SearchResult();
    return true;
}
