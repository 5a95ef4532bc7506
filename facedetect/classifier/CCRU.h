// The classifier unit: the mask table and the network read from a classifier text, and
// the region masks installed for it. A classifier text is, white-space separated:
//   "$1", the mask table (row count, then per row a word count and the node names),
//   "$D", the network definition (see CCP.h).
#pragma once

#include "facedetect/classifier/CCM.h"
#include "facedetect/classifier/CCP.h"
#include "facedetect/classifier/CCRE.h"
#include "facedetect/classifier/KTR_CMaskTable.h"
#include "facedetect/matrix/KTR_CIntensityMatrix.h"
#include "facedetect/stream/KTR_CPointerHolder.h"

#include <string>

namespace Rastelle {

class KTR_CInputStream;

class CCRU {
public:
    explicit CCRU(KTR_CInputStream& stream);
    CCRU(const CCRU&) = delete;
    CCRU& operator=(const CCRU&) = delete;
    ~CCRU();

    // Installs region mask index: a width × height mask with the inclusive rectangle
    // (left, top) … (right, bottom) set to 1.
    void setRegionMask(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                       std::int32_t width, std::int32_t height, std::int32_t index);
    // Binds the masks and the grid, runs the network and clears the bindings again.
    KTR_CPointerHolder<const CCRE> evaluateGrid(const KTR_CIntensityMatrix& grid);

    const std::string& tag() const { return m_tag; }
    const KTR_CMaskTable& maskTable() const { return m_maskTable; }
    std::int32_t rowCount() const { return m_maskTable.count; }

    // The masks of one evaluation, bound to the network's nodes for the scope's life.
    class CCS {
    public:
        CCS(CCP* network, const KTR_CMaskTable* maskTable, const CCM* maskSet);
        CCS(const CCS&) = delete;
        CCS& operator=(const CCS&) = delete;
        virtual ~CCS();
        KTR_CPointerHolder<const CCRE> evaluateGrid(const KTR_CIntensityMatrix& grid);
        const KTR_CMaskTable& maskTable() const { return *m_maskTable; }

    private:
        const KTR_CMaskTable* m_maskTable;
        CCP* m_network;
    };

private:
    std::string m_tag;
    KTR_CMaskTable m_maskTable;
    KTR_CPointerHolder<CCP> m_network;
    KTR_CPointerHolder<CCM> m_maskSet;
};

// Binds mask r of the set to every node named in row r of the table.
void bindRegionMasks(CCP& network, const CCM& maskSet, const KTR_CMaskTable& maskTable);

} // namespace Rastelle
