// The classifier network, the classifier unit with its region masks, and the picture
// to grid conversion.
#include "FaceTestSupport.h"

#include "facedetect/classifier/CCC.h"
#include "facedetect/classifier/CCP.h"
#include "facedetect/classifier/CCRU.h"

#include <vector>

using namespace Rastelle;
using facetest::textReader;
using facetest::refuses;

namespace {

// Builds the classifier straight from its text. The definition is read during construction, so a
// bad text shows as an exception of this call.
std::unique_ptr<CCC> classifier(const std::string& text)
{
    return std::make_unique<CCC>(*textReader(text));
}

std::unique_ptr<CCP> network(const std::string& text)
{
    return std::make_unique<CCP>(*textReader(text), 0, 0);
}

// A grey picture of w × h, bottom-up, all pixels v.
struct Picture {
    Picture(int w, int h, unsigned char v, int channels = 1)
        : w(w), h(h), c(channels), row((w * channels + 3) / 4 * 4), bytes(std::size_t(row * h), v) { }
    unsigned char& at(int x, int y, int k = 0) { return bytes[std::size_t((h - 1 - y) * row + x * c + k)]; }
    KTR_CBitmap bitmap() { return KTR_CBitmap(c, w, h, -row, bytes.data()); }
    int w, h, c, row;
    std::vector<unsigned char> bytes;
};

// Two nodes: the input gI and the convolution c1 with bias 0.5, steps 1 and 1, activation 0 and
// one source, gI. Then come the kernel size 3 × 3, the factor 1 and nine weights of 1, so a cell
// is the sum of its 3 × 3 neighbourhood plus 0.5. The line end after the last weight is needed: a
// value that touches the end of the text raises the end-of-file exception.
const std::string kSum3x3 = "2\ninput gI\nconv c1 0.5 1 1 0 1 gI 3 3 1 1 1 1 1 1 1 1 1 1\n";

} // namespace

TEST(FaceClassifier, NetworkFormatErrors)
{
    // Each text ends in a blank, so that the fault under test is met before the end of the input.
    // The flag marks the one case that fails by assertion and not as a format error.
    struct Case {
        const char* text;
        bool assertion;
    } cases[] = {
        {"0 ", false},                                        // no node
        {"257 ", false},                                      // too many
        {"1 pool p ", false},                                 // unknown kind
        {"2 input a input b ", false},                        // two inputs
        {"2 input gI conv c 0 1 1 0 1 zz 1 1 1 1 ", false},   // unknown source
        {"2 input gI conv c 0 0 1 0 1 gI 1 1 1 1 ", false},   // step 0
        {"2 input gI conv c 0 1 1 2 1 gI 1 1 1 1 ", false},   // activate 2
        {"2 input gI conv c 0 1 1 0 0 ", false},              // no source
        {"2 input gI conv c 0 1 1 0 1 gI 1 1 0 1 ", true},    // factor 0
    };
    for (const Case& c : cases) {
        if (c.assertion)
            EXPECT_THROW(network(c.text), KTR_CAssertionException) << c.text;
        else
            EXPECT_TRUE(refuses<KTR_CStreamFormatException>([&] { network(c.text); })) << c.text;
    }
    // A definition cut short ends with the end-of-file exception of the reader.
    EXPECT_THROW(network("2 input gI conv c1 0 1 1 0 1 gI 1 1 1 1"), KTR_CEndOfFileException);
}

TEST(FaceClassifier, NetworkBindingsAndEvaluation)
{
    const auto net = network(kSum3x3);
    ASSERT_EQ(net->nodeCount(), 2u);
    // Cells are numbered row by row, so cell (x, y) holds 4y + x and the sums below can be checked
    // by hand.
    KTR_CIntensityMatrix grid(4, 4);
    for (int i = 0; i < 16; ++i)
        grid.cells()[i] = float(i);
    EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { net->setInput("gX", grid); }));
    net->setInput("gI", grid);
    auto result = net->evaluateNetwork();
    const KTR_CNodeMatrixDirect& out = result->outputGrid();
    ASSERT_EQ(out.width(), 4);
    // Centre (1, 1) sums cells 0,1,2, 4,5,6, 8,9,10 = 45; the border is never computed.
    EXPECT_FLOAT_EQ(out.cell(1, 1), 45.5f);
    // Cells 5, 6, 7, 9, 10, 11, 13, 14 and 15 add up to 90, plus the bias 0.5.
    EXPECT_FLOAT_EQ(out.cell(2, 2), 90.5f);
    // A 3 × 3 kernel does not fit around a border cell, which keeps the value -1 of a cell not
    // computed.
    EXPECT_EQ(out.cell(0, 0), -1.0f);
    EXPECT_EQ(result->outputMask().cell(0, 0), 1); // no mask bound: every cell
    EXPECT_EQ(result->outputMask().width(), 4);

    // The mask starts at 0 everywhere and is opened only around cell (2, 2). Cell (1, 1) has a
    // full neighbourhood too, so its -1 further down comes from the mask alone.
    KTR_CMaskMatrix mask(4, 4, 0);
    mask.fillRectangle(KTR_CRectangle(2, 1, 2, 1), 1);
    net->setNodeMask("c1", mask);
    EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { net->setNodeMask("nope", mask); }));
    // That failure cleared every binding: the input is gone too.
    EXPECT_THROW(net->evaluateNetwork(), KTR_CAssertionException);
    // Input and mask both have to be bound again, since the failed call dropped them together.
    net->setInput("gI", grid);
    net->setNodeMask("c1", mask);
    result = net->evaluateNetwork();
    EXPECT_EQ(result->outputGrid().cell(1, 1), -1.0f);
    EXPECT_FLOAT_EQ(result->outputGrid().cell(2, 2), 90.5f);
    EXPECT_EQ(result->outputMask().cell(2, 2), 1);
    EXPECT_EQ(result->outputMask().cell(1, 1), 0);
    net->clearBindings();
    EXPECT_THROW(net->evaluateNetwork(), KTR_CAssertionException);

    // A node that fails (a 3 × 3 kernel on a 2 × 2 input) clears the bindings it reached.
    KTR_CIntensityMatrix small(2, 2);
    net->setInput("gI", small);
    EXPECT_THROW(net->evaluateNetwork(), KTR_CAssertionException);
    EXPECT_THROW(net->evaluateNetwork(), KTR_CAssertionException); // input no longer bound
}

// A definition is the tag $1, the number of rows, a second count, the node names, the tag $D and
// then the network text. Each text here breaks one of these parts.
TEST(FaceClassifier, ConstructionFailuresByInput)
{
    const std::string net = "\n$D\n" + kSum3x3;
    // The first line has a wrong opening tag, the next one a wrong tag ahead of the network.
    EXPECT_TRUE(refuses<KTR_CStreamFormatException>([&] { classifier("$D 1 1 c1 $D " + kSum3x3); }));
    EXPECT_TRUE(refuses<KTR_CStreamFormatException>([&] { classifier("$1 1 1 c1 $E " + kSum3x3); }));
    // Zero rows fail by assertion, while a negative count, in either place, is a stream error.
    EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { classifier("$1 0" + net); }));
    EXPECT_TRUE(refuses<KTR_CStreamException>([&] { classifier("$1 -2" + net); }));
    EXPECT_TRUE(refuses<KTR_CStreamException>([&] { classifier("$1 1 -1" + net); }));
    EXPECT_THROW(classifier(""), KTR_CEndOfFileException);
    // The classifier part is sound here; the failure comes from the network behind it, which
    // announces no nodes.
    EXPECT_THROW(classifier("$1 1 1 c1 $D 0 "), KTR_CStreamFormatException);

    // Two rows, where the first names c1 and the 0 stands for a row without a node.
    const auto ok = classifier("$1 2 1 c1 0" + net);
    EXPECT_EQ(ok->unit().tag(), "$1");
    EXPECT_EQ(ok->unit().rowCount(), 2);
}

TEST(FaceClassifier, RegionMaskFailures)
{
    const std::string text = "$1 2 1 c1 0\n$D\n" + kSum3x3;
    CCRU unit(*textReader(text));
    // With two rows the valid indices are 0 and 1. The unit answers index 2 with an assertion and
    // -1 with an out-of-range exception; the classifier further down reports both as assertions.
    EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { unit.setRegionMask(0, 0, 1, 1, 4, 4, 2); }));
    EXPECT_TRUE(refuses<KTR_COutOfRangeException>([&] { unit.setRegionMask(0, 0, 1, 1, 4, 4, -1); }));
    EXPECT_THROW(unit.setRegionMask(0, 0, 4, 1, 4, 4, 0), KTR_CAssertionException); // past the right edge
    const auto c = classifier(text);
    for (int index : {2, -1})
        EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { c->setRegionMask(0, 0, 1, 1, 4, 4, index); }));
    EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { c->setRegionMask(0, 0, 9, 1, 4, 4, 0); }));
    // The corner (3, 3) is the last cell of a 4 × 4 picture and is accepted, whereas column 4 was
    // refused above: the far corner belongs to the region.
    EXPECT_NO_THROW(c->setRegionMask(0, 0, 3, 3, 4, 4, 0));
    EXPECT_NO_THROW(c->setRegionMask(1, 1, 2, 2, 4, 4, 0)); // replaces the first
}

TEST(FaceClassifier, EvaluationFailuresSurfaceAsTheirWrappers)
{
    // Row 1 names no node, yet its mask must be installed.
    const std::string text = "$1 2 1 c1 0\n$D\n" + kSum3x3;
    const auto c = classifier(text);
    // Only slot 0 of two is filled, and that is enough to refuse the evaluation. Slot 1 has to
    // stay empty until the check below has run.
    c->setRegionMask(0, 0, 3, 3, 4, 4, 0);
    Picture picture(4, 4, 255);
    EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { c->evaluatePicture(picture.bitmap()); }));

    CCRU unit(*textReader(text));
    unit.setRegionMask(0, 0, 3, 3, 4, 4, 0);
    KTR_CIntensityMatrix grid(4, 4);
    EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { unit.evaluateGrid(grid); }));
    const auto net = network(kSum3x3);
    // Two slots with no mask in either, so the first call is refused although no pointer is null.
    // The next three each pass one null pointer.
    CCM masks(2);
    EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { CCRU::CCS(net.get(), &unit.maskTable(), &masks); }));
    EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { CCRU::CCS(nullptr, &unit.maskTable(), &masks); }));
    EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { CCRU::CCS(net.get(), &unit.maskTable(), nullptr); }));
    EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { CCRU::CCS(net.get(), nullptr, &masks); }));
    // One filled slot for a table of two rows: the counts have to agree.
    CCM tooFew(1);
    tooFew.install(0, new KTR_CMaskMatrix(4, 4, 1));
    EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { CCRU::CCS(net.get(), &unit.maskTable(), &tooFew); }));

    // A mask table naming a node the network lacks.
    const auto stray = classifier("$1 1 1 zz\n$D\n" + kSum3x3);
    stray->setRegionMask(0, 0, 3, 3, 4, 4, 0);
    EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { stray->evaluatePicture(picture.bitmap()); }));

    Picture four(4, 4, 0, 4);
    // Filling the second slot first leaves the four channels as the reason for the refusal.
    c->setRegionMask(0, 0, 3, 3, 4, 4, 1);
    EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { c->evaluatePicture(four.bitmap()); }));
    // With every slot installed it evaluates, as often as asked.
    for (int round = 0; round < 2; ++round) {
        const auto result = c->evaluatePicture(picture.bitmap());
        // White pixels become 1.0, so the nine cells give 9 + 0.5. The second round shows that the
        // masks outlast an evaluation.
        EXPECT_FLOAT_EQ(result->outputGrid().cell(1, 1), 9.5f);
    }
}

TEST(FaceClassifier, PictureToGridConversion)
{
    // Bottom-up rows: the last stored row is grid row 0.
    unsigned char grey[2 * 4] = {10, 20, 0, 0, 30, 40, 0, 0};
    KTR_CIntensityMatrix g(2, 2);
    fillIntensityGrid(KTR_CBitmap(1, 2, 2, -4, grey), g);
    EXPECT_FLOAT_EQ(g.cell(0, 0), 30 / 255.0f);
    EXPECT_FLOAT_EQ(g.cell(1, 1), 20 / 255.0f);
    // A positive stride is a top-down picture and read as one.
    fillIntensityGrid(KTR_CBitmap(1, 2, 2, 4, grey), g);
    EXPECT_FLOAT_EQ(g.cell(0, 0), 10 / 255.0f);
    // Three channels, in any order: their sum / 255 / 3.
    unsigned char colour[8] = {255, 0, 6, 6, 0, 255, 0, 0};
    KTR_CIntensityMatrix one(2, 1);
    fillIntensityGrid(KTR_CBitmap(3, 2, 1, -8, colour), one);
    EXPECT_FLOAT_EQ(one.cell(0, 0), 261.0f / 255.0f / 3.0f);
    EXPECT_FLOAT_EQ(one.cell(1, 0), 261.0f / 255.0f / 3.0f);
    unsigned char four[8] = {};
    // The picture is 2 × 1 like the grid, so only the channel count can be refused.
    EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { fillIntensityGrid(KTR_CBitmap(4, 2, 1, 8, four), one); }));
    EXPECT_THROW(fillIntensityGrid(KTR_CBitmap(1, 2, 2, 4, grey), one), KTR_CAssertionException); // sizes differ
}
