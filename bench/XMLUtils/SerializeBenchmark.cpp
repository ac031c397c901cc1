// Serialising a document of 1M elements: Xerces-C's serialiser alone into a byte
// buffer (the lower bound), and domToBuffer per encoding, compact and indented.

#include "XMLUtils/DocumentLoader.h"
#include "XMLUtils/EncodingType.h"
#include "XMLUtils/Initializer.h"
#include "XMLUtils/Serialization.h"
#include "XMLUtils/TextCleaning.h"
#include "bench/XMLUtils/BenchmarkSupport.h"

#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>

#include <benchmark/benchmark.h>

namespace Tessel::XMLUtils::Bench {
namespace {

// The parsed document without its layout text, as the writer builds one.
const xercesc::DOMDocument& document() {
    // The parser owns the parsed document, so it is static too, and declared first because the
    // initialiser below uses it. The source text is local to that initialiser and is gone once the
    // tree stands.
    static const ParserPtr parser = createParser();
    static xercesc::DOMDocument* const parsed = [] {
        const std::string text = metadataLikeDocument(1'000'000);
        xercesc::DOMDocument* loaded = loadDocumentFromBuffer(text.data(), text.size(), *parser);
        // Without this step the indentation between elements would stay in the tree as text nodes
        // and be serialised as content.
        cleanEmptyTextNodes(*loaded);
        return loaded;
    }();
    return *parsed;
}

std::size_t serializeWithXercesAlone() {
    // Serialiser and output are created anew in each run, so their setup counts towards the lower
    // bound.
    xercesc::DOMImplementationLS& implementation = Initializer::instance().domImplementation();
    xercesc::DOMLSSerializer* serializer = implementation.createLSSerializer();
    xercesc::DOMLSOutput* output = implementation.createLSOutput();
    xercesc::MemBufFormatTarget target;
    output->setEncoding(encodingName(EncodingType::UTF8));
    // The output only refers to `target`, which therefore has to stay alive until the write is
    // done.
    output->setByteStream(&target);
    serializer->write(&document(), output);
    // Objects obtained from the DOM implementation are given back with release(), not delete. The
    // length can still be read afterwards, since the target is a local of this function.
    output->release();
    serializer->release();
    return target.getLen();
}

double xercesAloneSeconds() {
    // The first timing may include parsing the document, which document() does on its first call;
    // the other two do not, and the minimum keeps one of those.
    static const double seconds = fastestSeconds([] { serializeWithXercesAlone(); });
    return seconds;
}

void BM_SerializeXercesAlone(benchmark::State& state) {
    std::size_t bytes = 0;
    runAgainstLowerBound(state, "xXercesAlone", xercesAloneSeconds(),
                         [&] { bytes = serializeWithXercesAlone(); });
    // `bytes` holds the size from the last iteration, which stands for all of them because the
    // same document is written each time.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_DomToBuffer(benchmark::State& state) {
    // The first argument carries the enumerator's value as an integer, as the registration below
    // casts it.
    const auto encoding = static_cast<EncodingType>(state.range(0));
    const bool indent = state.range(1) != 0;
    // Declared outside the loop so that the last result is still there for the byte count.
    std::u16string text;
    runAgainstLowerBound(state, "xXercesAlone", xercesAloneSeconds(),
                         [&] { domToBuffer(document(), text, encoding, {indent}); });
    // The text is in UTF-16 code units, so it is encoded once more, after the timed loop, to get
    // the size in bytes of the chosen encoding.
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * encodeDocumentText(text, encoding).size()));
}

BENCHMARK(BM_SerializeXercesAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
// Four runs: each encoding, compact and indented.
BENCHMARK(BM_DomToBuffer)
    ->ArgNames({"utf16", "indent"})
    ->Args({static_cast<int>(EncodingType::UTF8), 0})
    ->Args({static_cast<int>(EncodingType::UTF8), 1})
    ->Args({static_cast<int>(EncodingType::UTF16), 0})
    ->Args({static_cast<int>(EncodingType::UTF16), 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace Tessel::XMLUtils::Bench
