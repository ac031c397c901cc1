// Speed of the XML-to-metadata reader against what Xerces-C alone needs for the same
// text. For each input (the grown files of the writer benchmark, the 8,069-set sample)
// and each reference mode (nested, flat): the document the writer makes of it, read
// from a buffer into a new partition by the classic (DOM) entry point, and the lower
// bound, Xerces-C parsing the same bytes into a DOM; the streaming (SAX2) reader,
// lenient and strict, and its lower bound, a bare Xerces-C SAX2 parse of the same
// bytes. When the program ends it prints per input and mode
// "RATIO reader <sets> <reader time / DOM parse time>",
// "RATIO reader-sax <sets> <streaming reader time / SAX2 parse time>" and
// "RATIO reader-strict <sets> <strict streaming time / lenient streaming time>".
//
// Run it from the repository root out of a release build:
//   bench/XMLBuilder/WriterInputs.sh && build/rel/bench/xmlbuilder_bench --benchmark_filter=Read
// The grown files are read from $TESSEL_BENCH_INPUTS (default build/rel/bench-inputs),
// the sample from $TESSEL_SAMPLES_DIR (default tests/data/samples); a missing input is
// reported as an error of its benchmarks and the others still run.

#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLBuilder/ReaderOptions.h"
#include "XMLBuilder/XML2Partition.h"
#include "XMLUtils/EncodingType.h"
#include "XMLUtils/Initializer.h"
#include "bench/XMLBuilder/BenchmarkSupport.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMLSInput.hpp>
#include <xercesc/dom/DOMLSParser.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tessel;
namespace Bench = XMLBuilder::Bench;

struct Input {
    std::string name;
    std::string path;
};

std::vector<Input> inputs() {
    std::vector<Input> all;
    for (const char* size : {"10k", "40k", "400k", "1m"})
        all.push_back({std::string("grown-") + size, Bench::grownFile(size)});
    all.push_back({"sample-seg4000", Bench::bigSample()});
    return all;
}

// The document of one input in one mode, made once for all its benchmarks.
struct Document {
    std::string key;
    std::size_t sets = 0;
    std::string bytes; // UTF-8
    Metadata::PartitionDictionary::DictionaryPointer dictionary;
};

const Document& documentOf(const Input& input, bool nested) {
    static Document document;
    const std::string key = input.name + (nested ? "/nested" : "/flat");
    if (document.key != key) {
        document = Document{};
        MXF::ReadPartition file = MXF::readPartitionMetadataFromFile(input.path);
        std::u16string text;
        XMLBuilder::partition2XML(file.metadata.get(), nested, false, XMLUtils::EncodingType::UTF8,
                                  text);
        document.bytes = XMLUtils::encodeDocumentText(text, XMLUtils::EncodingType::UTF8);
        document.sets = file.metadata->size();
        document.dictionary = file.metadata->partitionDictionary().dictionary();
        document.key = key;
    }
    return document;
}

struct Figures {
    std::size_t sets = 0;
    double reader = 0;     // seconds per read
    double lowerBound = 0; // seconds per bare parse
    double streaming = 0;  // seconds per lenient streaming read
    double strict = 0;     // seconds per strict streaming read
    double saxParse = 0;   // seconds per bare SAX2 parse
};

// The figures per input and mode, in the order of registration; printed at exit, after
// every benchmark of the program has run.
struct RatioReport {
    std::vector<std::string> order;
    std::map<std::string, Figures> figures;

    ~RatioReport() {
        for (const std::string& key : order) {
            const Figures& input = figures[key];
            if (input.reader > 0 && input.lowerBound > 0)
                std::printf("RATIO reader %zu %.3f\n", input.sets, input.reader / input.lowerBound);
            if (input.streaming > 0 && input.saxParse > 0)
                std::printf("RATIO reader-sax %zu %.3f\n", input.sets,
                            input.streaming / input.saxParse);
            if (input.strict > 0 && input.streaming > 0)
                std::printf("RATIO reader-strict %zu %.3f\n", input.sets,
                            input.strict / input.streaming);
        }
        std::fflush(stdout);
    }
};

RatioReport& report() {
    static RatioReport instance;
    return instance;
}

// The reader from the buffer into a new partition; the partition is made and destroyed
// outside the measured time.
void readerBuffer(benchmark::State& state, const Input& input, bool nested) {
    if (!Bench::inputReady(state, input.path))
        return;
    const Document& document = documentOf(input, nested);
    const double mean = Bench::measure(state, document.sets, [&] {
        auto partition = std::make_unique<Metadata::PartitionMetadata>(document.dictionary);
        const auto start = Bench::Clock::now();
        const auto sets = XML2Partition::getPartitionMetadataFromBuffer(
            reinterpret_cast<const std::uint8_t*>(document.bytes.data()),
            static_cast<std::uint32_t>(document.bytes.size()), partition.get());
        const double seconds = Bench::secondsSince(start);
        benchmark::DoNotOptimize(sets.data());
        return seconds;
    });
    Figures& figures = report().figures[document.key];
    figures.sets = document.sets;
    figures.reader = mean;
}

// The streaming reader from the buffer into a new partition, strict or lenient, new
// InstanceUIDs as the classic entry point gives.
void readerStreaming(benchmark::State& state, const Input& input, bool nested, bool strict) {
    if (!Bench::inputReady(state, input.path))
        return;
    const Document& document = documentOf(input, nested);
    XML2Partition::ReaderOptions options;
    options.strict = strict;
    const double mean = Bench::measure(state, document.sets, [&] {
        auto partition = std::make_unique<Metadata::PartitionMetadata>(document.dictionary);
        const auto start = Bench::Clock::now();
        const auto sets = XML2Partition::readPartitionMetadataFromBuffer(
            document.bytes.data(), document.bytes.size(), L"benchmark", *partition, options);
        const double seconds = Bench::secondsSince(start);
        benchmark::DoNotOptimize(sets.data());
        return seconds;
    });
    Figures& figures = report().figures[document.key];
    figures.sets = document.sets;
    (strict ? figures.strict : figures.streaming) = mean;
}

// Xerces-C alone: a SAX2 parse of the same bytes, namespaces on, events ignored.
void xercesSAXParse(benchmark::State& state, const Input& input, bool nested) {
    if (!Bench::inputReady(state, input.path))
        return;
    const Document& document = documentOf(input, nested);
    const double mean = Bench::measure(state, document.sets, [&] {
        XMLUtils::Initializer::instance();
        const auto start = Bench::Clock::now();
        const std::unique_ptr<xercesc::SAX2XMLReader> parser(
            xercesc::XMLReaderFactory::createXMLReader());
        parser->setFeature(xercesc::XMLUni::fgSAX2CoreNameSpaces, true);
        xercesc::DefaultHandler handler;
        parser->setContentHandler(&handler);
        parser->setErrorHandler(&handler);
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(document.bytes.data()),
                                          document.bytes.size(), "benchmark");
        parser->parse(source);
        return Bench::secondsSince(start);
    });
    report().figures[document.key].saxParse = mean;
}

// Xerces-C alone: a DOM parse of the same bytes, namespaces on, and its release.
void xercesParse(benchmark::State& state, const Input& input, bool nested) {
    if (!Bench::inputReady(state, input.path))
        return;
    const Document& document = documentOf(input, nested);
    const double mean = Bench::measure(state, document.sets, [&] {
        const auto start = Bench::Clock::now();
        xercesc::DOMLSParser* parser =
            XMLUtils::Initializer::instance().domImplementation().createLSParser(
                xercesc::DOMImplementationLS::MODE_SYNCHRONOUS, nullptr,
                xercesc::XMLPlatformUtils::fgMemoryManager, nullptr);
        parser->getDomConfig()->setParameter(xercesc::XMLUni::fgDOMNamespaces, true);
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(document.bytes.data()),
                                          document.bytes.size(), "benchmark");
        source.setCopyBufToStream(false);
        xercesc::Wrapper4InputSource wrapper(&source, false);
        benchmark::DoNotOptimize(parser->parse(&wrapper));
        parser->release();
        return Bench::secondsSince(start);
    });
    report().figures[document.key].lowerBound = mean;
}

const bool registered = [] {
    for (const Input& input : inputs()) {
        const bool large = input.name.find("400k") != std::string::npos ||
                           input.name.find("1m") != std::string::npos;
        const int iterations = large ? 2 : 10;
        for (const bool nested : {true, false}) {
            const std::string mode = nested ? "nested/" : "flat/";
            report().order.push_back(input.name + (nested ? "/nested" : "/flat"));
            benchmark::RegisterBenchmark(("ReaderBuffer/" + mode + input.name).c_str(),
                                         readerBuffer, input, nested)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations);
            benchmark::RegisterBenchmark(("ReaderXercesLowerBound/" + mode + input.name).c_str(),
                                         xercesParse, input, nested)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations);
            for (const bool strict : {false, true})
                benchmark::RegisterBenchmark(
                    ((strict ? "ReaderStreamingStrict/" : "ReaderStreaming/") + mode + input.name)
                        .c_str(),
                    readerStreaming, input, nested, strict)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(iterations);
            benchmark::RegisterBenchmark(("ReaderXercesSAXLowerBound/" + mode + input.name).c_str(),
                                         xercesSAXParse, input, nested)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations);
        }
    }
    return true;
}();

} // namespace
