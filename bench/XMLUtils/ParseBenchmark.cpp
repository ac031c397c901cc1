// Parsing a document of 1M elements from a buffer: Xerces-C's DOM parser alone (the
// lower bound), the structure guard alone, and loadDocumentFromBuffer (guard + parse).

#include "XMLUtils/DocumentLoader.h"
#include "XMLUtils/Initializer.h"
#include "XMLUtils/StructureGuard.h"
#include "bench/XMLUtils/BenchmarkSupport.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>

#include <benchmark/benchmark.h>

namespace Tessel::XMLUtils::Bench {
namespace {

// The text is built once, on the first call, and shared by all three benchmarks and the byte
// count. For 1,000,000 requested elements it holds (1,000,000 - 1) / 10 = 99,999 sets of ten
// elements, so 999,991 elements with the root.
const std::string& document() {
    static const std::string text = metadataLikeDocument(1'000'000);
    return text;
}

// The source does not take over the text's bytes, so `text` must outlive it; the static document
// does.
xercesc::MemBufInputSource sourceOf(const std::string& text) {
    return xercesc::MemBufInputSource(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                      u"benchmark");
}

// The DOM parse with the loader's configuration and nothing before it.
void parseWithXercesAlone(xercesc::DOMLSParser& parser) {
    xercesc::MemBufInputSource source = sourceOf(document());
    // `false` keeps the wrapper from adopting `source`, which lives on the stack and must not be
    // deleted through it.
    xercesc::Wrapper4InputSource input(&source, false);
    benchmark::DoNotOptimize(parser.parse(&input));
    // The parser owns each document it returns. Without the reset, every run would keep another
    // tree of a million elements alive; the time to free it is part of the run.
    parser.resetDocumentPool();
}

double xercesAloneSeconds() {
    // Measured once per process, so all ratios share one divisor. The first of the three timings
    // may include building the text in document(); taking the fastest drops it.
    static const double seconds = [] {
        const ParserPtr parser = createParser();
        return fastestSeconds([&] { parseWithXercesAlone(*parser); });
    }();
    return seconds;
}

void setBytes(benchmark::State& state) {
    // Counts the input text once per iteration, so it is called after the loop, when the iteration
    // count is final.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document().size()));
}

void BM_ParseXercesAlone(benchmark::State& state) {
    const ParserPtr parser = createParser();
    runAgainstLowerBound(state, "xXercesAlone", xercesAloneSeconds(),
                         [&] { parseWithXercesAlone(*parser); });
    setBytes(state);
}

void BM_StructureGuardAlone(benchmark::State& state) {
    // No parser is created in this function, so Xerces-C is initialised explicitly before the
    // first source is made.
    Initializer::instance();
    runAgainstLowerBound(state, "xXercesAlone", xercesAloneSeconds(), [] {
        const xercesc::MemBufInputSource source = sourceOf(document());
        checkDocumentStructure(source);
    });
    setBytes(state);
}

void BM_LoadDocumentFromBuffer(benchmark::State& state) {
    const ParserPtr parser = createParser();
    runAgainstLowerBound(state, "xXercesAlone", xercesAloneSeconds(), [&] {
        benchmark::DoNotOptimize(
            loadDocumentFromBuffer(document().data(), document().size(), *parser));
        // Frees the tree inside the timed body, as parseWithXercesAlone does, so that both sides
        // of the ratio include it.
        parser->resetDocumentPool();
    });
    setBytes(state);
}

// Real time matches the steady clock behind the ratio counter.
BENCHMARK(BM_ParseXercesAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StructureGuardAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadDocumentFromBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace Tessel::XMLUtils::Bench
