// Speed of the metadata-to-XML writer against what Xerces-C alone needs for the same
// document. For each input (grown real files, partitions built in memory, the big
// sample): the time to the document and to the serialised UTF-16 text, nested and
// flat, and the lower bound: building a document of the same elements, attributes and
// texts with bare Xerces-C calls and serialising it. The streaming writer
// (partition2XMLStream, UTF-8, into a file) is measured against writing the same bytes
// into a file with fwrite. The program ends with lines per input,
// "RATIO writer <sets> <writer text time / lower-bound time>" and
// "RATIO stream <sets> <streaming writer time / fwrite time>".
//
// Run it from the repository root out of a release build:
//   bench/XMLBuilder/WriterInputs.sh && build/rel/bench/xmlbuilder_bench
// The grown files are read from $TESSEL_BENCH_INPUTS (default build/rel/bench-inputs),
// the sample from $TESSEL_SAMPLES_DIR (default tests/data/samples); a missing input is
// reported as an error of its benchmarks and the others still run.

#include "Tessel/MXF/PartitionReader.h"
#include "Tessel/MetaMetadata/Dictionary.h"
#include "Tessel/Metadata/CollectionReferenceElement.h"
#include "Tessel/Metadata/PartitionMetadata.h"
#include "Tessel/Metadata/ReferenceElement.h"
#include "Tessel/Metadata/SimpleElement.h"
#include "Tessel/Types/Length.h"
#include "Tessel/Types/Position.h"
#include "Tessel/Types/Rational.h"
#include "Tessel/Types/UInt32.h"
#include "Tessel/Types/UTF16String.h"
#include "Tessel/Types/UniversalLabel.h"
#include "XMLBuilder/Partition2XML.h"
#include "XMLBuilder/Partition2XMLText.h"
#include "XMLUtils/Initializer.h"
#include "XMLUtils/Serialization.h"
#include "XMLUtils/UnicodeString.h"
#include "bench/XMLBuilder/BenchmarkSupport.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMText.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Tessel;
namespace Bench = Tessel::XMLBuilder::Bench;

// ---- Inputs ----

std::unique_ptr<Metadata::PartitionMetadata> readFile(const std::string& path) {
    return MXF::readPartitionMetadataFromFile(path).metadata;
}

// A partition of the usual shape built in memory: Preface, Identification,
// ContentStorage, a material package with `tracks` tracks of `clips` source clips each,
// and an event track of `segments` DM segments, each with a descriptive framework.
class PartitionBuilder {
public:
    PartitionBuilder()
        : partition_(std::make_unique<Metadata::PartitionMetadata>(
              MetaMetadata::Dictionary::createDefault())) {}

    std::unique_ptr<Metadata::PartitionMetadata> build(std::size_t tracks, std::size_t clips,
                                                       std::size_t segments) {
        Metadata::MetadataSet& preface = create(L"Preface");
        Metadata::MetadataSet& identification = create(L"Identification");
        text(identification, L"CompanyName", L"Tessel");
        text(identification, L"ProductName", L"Writer benchmark");
        append(preface, L"Identifications", identification);
        Metadata::MetadataSet& storage = create(L"ContentStorage");
        refer(preface, L"ContentStorage", storage);
        Metadata::MetadataSet& package = create(L"MaterialPackage");
        append(storage, L"Packages", package);
        text(package, L"Name", L"Material");
        for (std::size_t track = 0; track < tracks; ++track) {
            Metadata::MetadataSet& sequence = addTrack(package, L"Track", track + 1);
            for (std::size_t clip = 0; clip < clips; ++clip) {
                Metadata::MetadataSet& sourceClip = create(L"SourceClip");
                component(sourceClip);
                value<Types::Position>(sourceClip, L"StartPosition", 0);
                value<Types::UInt32>(sourceClip, L"SourceTrackID", 1u);
                append(sequence, L"StructuralComponents", sourceClip);
            }
        }
        Metadata::MetadataSet& events = addTrack(package, L"EventTrack", tracks + 1);
        for (std::size_t segment = 0; segment < segments; ++segment) {
            Metadata::MetadataSet& dmSegment = create(L"DMSegment");
            component(dmSegment);
            value<Types::Position>(dmSegment, L"EventStartPosition",
                                   static_cast<std::int64_t>(segment));
            Metadata::MetadataSet& framework = create(L"AS11CoreFramework");
            text(framework, L"AS11SeriesTitle", L"Series");
            text(framework, L"AS11ProgrammeTitle", L"Programme");
            text(framework, L"AS11EpisodeTitleNumber", std::to_wstring(segment));
            refer(dmSegment, L"DMFramework", framework);
            append(events, L"StructuralComponents", dmSegment);
        }
        return std::move(partition_);
    }

private:
    Metadata::MetadataSet& create(const std::wstring& tagName) {
        const auto entry =
            partition_->partitionDictionary().dictionary()->findMetaMetadataSetByTagName(tagName);
        return *partition_->createMetadataSet(entry->key());
    }

    static Metadata::Element& element(Metadata::MetadataSet& set, const std::wstring& tagName) {
        for (auto it = set.begin(); it != set.end(); ++it)
            if ((*it)->metaElement()->property(L"XMLTagName") == tagName)
                return **it;
        std::fprintf(stderr, "no element %ls\n", tagName.c_str());
        std::abort();
    }

    template <typename Value, typename... Arguments>
    static void value(Metadata::MetadataSet& set, const std::wstring& tagName,
                      Arguments... arguments) {
        static_cast<Metadata::SimpleElement&>(element(set, tagName))
            .set(std::make_unique<Value>(arguments...));
    }

    static void text(Metadata::MetadataSet& set, const std::wstring& tagName,
                     const std::wstring& content) {
        value<Types::UTF16String>(set, tagName, content);
    }

    static void refer(Metadata::MetadataSet& from, const std::wstring& tagName,
                      Metadata::MetadataSet& to) {
        static_cast<Metadata::ReferenceElement&>(element(from, tagName)).set(&to);
    }

    static void append(Metadata::MetadataSet& from, const std::wstring& tagName,
                       Metadata::MetadataSet& to) {
        static_cast<Metadata::CollectionReferenceElement&>(element(from, tagName)).append(&to);
    }

    static void component(Metadata::MetadataSet& set) {
        value<Types::UniversalLabel>(set, L"DataDefinition",
                                     L"06.0e.2b.34.04.01.01.01.01.03.02.02.01.00.00.00");
        value<Types::Length>(set, L"Duration", 250);
    }

    // A track of `kind` in `package`; returns its (empty) sequence.
    Metadata::MetadataSet& addTrack(Metadata::MetadataSet& package, const std::wstring& kind,
                                    std::size_t id) {
        Metadata::MetadataSet& track = create(kind);
        value<Types::UInt32>(track, L"TrackID", static_cast<std::uint32_t>(id));
        if (kind == L"Track")
            value<Types::Rational>(track, L"EditRate", 25, 1);
        else
            value<Types::Rational>(track, L"EventEditRate", 25, 1);
        append(package, L"Tracks", track);
        Metadata::MetadataSet& sequence = create(L"Sequence");
        component(sequence);
        refer(track, L"Sequence", sequence);
        return sequence;
    }

    std::unique_ptr<Metadata::PartitionMetadata> partition_;
};

// About `sets` sets: a tenth of them DM segments with their frameworks, the rest
// source clips on 100 tracks.
std::unique_ptr<Metadata::PartitionMetadata> builtPartition(std::size_t sets) {
    constexpr std::size_t tracks = 100;
    const std::size_t segments = sets / 10;
    const std::size_t clips = (sets - 2 * segments) / tracks - 2;
    return PartitionBuilder().build(tracks, clips, segments);
}

struct Input {
    std::string name;
    std::function<std::unique_ptr<Metadata::PartitionMetadata>()> load;
    std::string path; // empty for partitions built in memory
};

std::vector<Input> inputs() {
    std::vector<Input> all;
    for (const char* size : {"10k", "40k", "400k", "1m"}) {
        const std::string path = Bench::grownFile(size);
        all.push_back({std::string("grown-") + size, [path] { return readFile(path); }, path});
    }
    for (const std::size_t sets : {10000u, 40000u, 400000u, 1000000u})
        all.push_back({"built-" + std::to_string(sets / 1000) + "k",
                       [sets] { return builtPartition(sets); }, ""});
    const std::string sample = Bench::bigSample();
    all.push_back({"sample-seg4000", [sample] { return readFile(sample); }, sample});
    return all;
}

// ---- The lower bound: the same document through bare Xerces-C ----

// The written document as a flat list of DOM calls, with every text already in UTF-16.
struct Recipe {
    enum class Step { Open, Attribute, Text, Close };
    struct Call {
        Step step;
        std::u16string namespaceURI;
        std::u16string name;
        std::u16string value;
    };
    std::vector<Call> calls;
};

std::u16string copy(const XMLCh* text) {
    return text ? std::u16string(text) : std::u16string();
}

void record(const xercesc::DOMNode& node, Recipe& recipe) {
    if (node.getNodeType() == xercesc::DOMNode::TEXT_NODE) {
        recipe.calls.push_back({Recipe::Step::Text, {}, {}, copy(node.getNodeValue())});
        return;
    }
    const auto& element = static_cast<const xercesc::DOMElement&>(node);
    recipe.calls.push_back(
        {Recipe::Step::Open, copy(element.getNamespaceURI()), copy(element.getNodeName()), {}});
    const xercesc::DOMNamedNodeMap* attributes = element.getAttributes();
    for (XMLSize_t index = 0; index < attributes->getLength(); ++index) {
        const xercesc::DOMNode* attribute = attributes->item(index);
        recipe.calls.push_back({Recipe::Step::Attribute, copy(attribute->getNamespaceURI()),
                                copy(attribute->getNodeName()), copy(attribute->getNodeValue())});
    }
    for (const xercesc::DOMNode* child = element.getFirstChild(); child;
         child = child->getNextSibling())
        record(*child, recipe);
    recipe.calls.push_back({Recipe::Step::Close, {}, {}, {}});
}

// Builds the recipe's document; the first call opens the document element.
std::unique_ptr<xercesc::DOMDocument> replay(const Recipe& recipe) {
    static const XMLUtils::UnicodeString core(L"Core");
    const Recipe::Call& first = recipe.calls.front();
    std::unique_ptr<xercesc::DOMDocument> document(
        xercesc::DOMImplementationRegistry::getDOMImplementation(core.utf16())
            ->createDocument(first.namespaceURI.c_str(), first.name.c_str(), nullptr));
    std::vector<xercesc::DOMElement*> open = {document->getDocumentElement()};
    for (auto call = recipe.calls.begin() + 1; call != recipe.calls.end(); ++call) {
        switch (call->step) {
        case Recipe::Step::Open: {
            xercesc::DOMElement* element =
                document->createElementNS(call->namespaceURI.c_str(), call->name.c_str());
            open.back()->appendChild(element);
            open.push_back(element);
            break;
        }
        case Recipe::Step::Attribute:
            open.back()->setAttributeNS(call->namespaceURI.empty() ? nullptr
                                                                   : call->namespaceURI.c_str(),
                                        call->name.c_str(), call->value.c_str());
            break;
        case Recipe::Step::Text:
            open.back()->appendChild(document->createTextNode(call->value.c_str()));
            break;
        case Recipe::Step::Close:
            open.pop_back();
            break;
        }
    }
    return document;
}

// ---- Benchmarks ----

// The input under measurement, loaded once for all its benchmarks.
struct Loaded {
    std::string name;
    std::unique_ptr<Metadata::PartitionMetadata> partition;
    Recipe recipe;
};

Loaded& load(const Input& input) {
    static Loaded loaded;
    if (loaded.name != input.name) {
        loaded = Loaded{};
        loaded.partition = input.load();
        loaded.name = input.name;
        const auto document = XMLBuilder::partition2XML(loaded.partition.get(), true, false);
        record(*static_cast<xercesc::DOMDocument&>(*document).getDocumentElement(), loaded.recipe);
    }
    return loaded;
}

struct Figures {
    std::size_t sets = 0;
    double writerText = 0; // seconds per conversion to text, nested
    double lowerBound = 0; // seconds per bare build and serialisation
    double stream = 0;     // seconds per streamed text, nested, into a file
    double fwrite = 0;     // seconds per fwrite of the same bytes into a file
};

std::map<std::string, Figures>& figures() {
    static std::map<std::string, Figures> all;
    return all;
}

std::vector<std::string>& inputOrder() {
    static std::vector<std::string> names;
    return names;
}

// The seconds `work` takes.
template <typename Work>
double timed(Work work) {
    const auto start = Bench::Clock::now();
    work();
    return Bench::secondsSince(start);
}

// The document, whose deletion is left out of the time.
void writerDocument(benchmark::State& state, const Input& input, bool nested) {
    if (!Bench::inputReady(state, input.path))
        return;
    Loaded& loaded = load(input);
    Bench::measure(state, loaded.partition->size(), [&] {
        std::unique_ptr<xercesc::DOMNode> document;
        return timed(
            [&] { document = XMLBuilder::partition2XML(loaded.partition.get(), nested, false); });
    });
}

// The serialised text; the writer deletes its document on the way.
void writerText(benchmark::State& state, const Input& input, bool nested) {
    if (!Bench::inputReady(state, input.path))
        return;
    Loaded& loaded = load(input);
    const double mean = Bench::measure(state, loaded.partition->size(), [&] {
        std::u16string text;
        return timed([&] {
            XMLBuilder::partition2XML(loaded.partition.get(), nested, false,
                                      XMLUtils::EncodingType::UTF16, text);
        });
    });
    if (nested) {
        figures()[input.name].sets = loaded.partition->size();
        figures()[input.name].writerText = mean;
    }
}

// The same document built, serialised and deleted through bare Xerces-C calls.
void lowerBound(benchmark::State& state, const Input& input) {
    if (!Bench::inputReady(state, input.path))
        return;
    Loaded& loaded = load(input);
    figures()[input.name].lowerBound = Bench::measure(state, loaded.partition->size(), [&] {
        std::u16string text;
        return timed([&] {
            const auto document = replay(loaded.recipe);
            XMLUtils::domToBuffer(*document, text, XMLUtils::EncodingType::UTF16);
        });
    });
}

// A scratch file for the file-writing benchmarks, removed at exit.
const std::string& scratchPath() {
    static const struct Scratch {
        std::string path = "/tmp/xmlbuilder-bench-" + std::to_string(::getpid()) + ".xml";
        ~Scratch() { std::remove(path.c_str()); }
    } scratch;
    return scratch.path;
}

// The streamed text, written into a file as to-xml writes it.
void writerStream(benchmark::State& state, const Input& input, bool nested) {
    if (!Bench::inputReady(state, input.path))
        return;
    Loaded& loaded = load(input);
    const double mean = Bench::measure(state, loaded.partition->size(), [&] {
        std::ofstream file(scratchPath(), std::ios::binary | std::ios::trunc);
        return timed([&] {
            XMLBuilder::partition2XMLStream(loaded.partition.get(), nullptr, nested, false,
                                            XMLUtils::EncodingType::UTF8, false, file);
        });
    });
    if (nested)
        figures()[input.name].stream = mean;
}

// The same bytes, made beforehand, written into a file with fwrite: the lower bound.
void fwriteBound(benchmark::State& state, const Input& input) {
    if (!Bench::inputReady(state, input.path))
        return;
    Loaded& loaded = load(input);
    std::ostringstream text;
    XMLBuilder::partition2XMLStream(loaded.partition.get(), nullptr, true, false,
                                    XMLUtils::EncodingType::UTF8, false, text);
    const std::string bytes = text.str();
    figures()[input.name].fwrite = Bench::measure(state, loaded.partition->size(), [&] {
        std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
        const double seconds = timed([&] {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fflush(file);
        });
        std::fclose(file);
        return seconds;
    });
}

void registerBenchmarks() {
    for (const Input& input : inputs()) {
        inputOrder().push_back(input.name);
        const bool large = input.name.find("400k") != std::string::npos ||
                           input.name.find("1m") != std::string::npos ||
                           input.name.find("1000k") != std::string::npos;
        const int iterations = large ? 2 : 10;
        const auto configure = [iterations](benchmark::internal::Benchmark* benchmark) {
            benchmark->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(iterations);
        };
        configure(benchmark::RegisterBenchmark(("WriterDocument/nested/" + input.name).c_str(),
                                               writerDocument, input, true));
        configure(benchmark::RegisterBenchmark(("WriterDocument/flat/" + input.name).c_str(),
                                               writerDocument, input, false));
        configure(benchmark::RegisterBenchmark(("WriterText/nested/" + input.name).c_str(),
                                               writerText, input, true));
        configure(benchmark::RegisterBenchmark(("WriterText/flat/" + input.name).c_str(),
                                               writerText, input, false));
        configure(benchmark::RegisterBenchmark(("XercesLowerBound/" + input.name).c_str(),
                                               lowerBound, input));
        configure(benchmark::RegisterBenchmark(("WriterStream/nested/" + input.name).c_str(),
                                               writerStream, input, true));
        configure(benchmark::RegisterBenchmark(("WriterStream/flat/" + input.name).c_str(),
                                               writerStream, input, false));
        configure(benchmark::RegisterBenchmark(("FwriteLowerBound/" + input.name).c_str(),
                                               fwriteBound, input));
    }
}

} // namespace

// The main() of xmlbuilder_bench (it overrides benchmark_main's) so that the
// RATIO lines come last; other benchmarks of the folder register themselves as usual.
int main(int argc, char** argv) {
    XMLUtils::Initializer::instance();
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string& name : inputOrder()) {
        const Figures& input = figures()[name];
        if (input.writerText > 0 && input.lowerBound > 0)
            std::printf("RATIO writer %zu %.3f\n", input.sets, input.writerText / input.lowerBound);
        if (input.stream > 0 && input.fwrite > 0)
            std::printf("RATIO stream %zu %.3f\n", input.sets, input.stream / input.fwrite);
    }
    return 0;
}
