// The current search: its request and its result page.
#pragma once

#include "addons/PhotoSharing/model/SearchOption.h"
#include "addons/PhotoSharing/model/SearchResult.h"

class SearchData : public platform::Object, public platform::Archivable {
public:
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

    SearchOption option;
    SearchResult result;
};
