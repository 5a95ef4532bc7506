// The catalog as one proposal run sees it: every file, person and event master read once into
// the value types the selection works on, with each file's faces and sensing state.
#pragma once

#include "addons/presentation/ProposalPhoto.h"

struct ProposalCatalogData {
    // False when there is no open catalog: the run then finds nothing to propose.
    bool hasCatalog = false;
    ProposalPhotoList files;
    QList<ProposalPerson> persons;
    QList<ProposalEventMaster> masters;
};

class ProposalCatalog {
public:
    static constexpr quint32 kReadFailed = 2;
    // 0, or 2 when a read failed. Without a catalog 0 with `hasCatalog` clear.
    static quint32 read(ProposalCatalogData* data);
};
