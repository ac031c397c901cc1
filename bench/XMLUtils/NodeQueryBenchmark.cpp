// One query on a context element with 10 children whose subtrees hold 100,000
// descendants: the node-query helper against Xerces-C's own XPath evaluator.

#include "XMLUtils/DocumentLoader.h"
#include "XMLUtils/NodeQuery.h"
#include "bench/XMLUtils/BenchmarkSupport.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMXPathExpression.hpp>
#include <xercesc/dom/DOMXPathNSResolver.hpp>
#include <xercesc/dom/DOMXPathResult.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace Tessel::XMLUtils::Bench {
namespace {

constexpr int childCount = 10;
constexpr int descendantsPerChild = 10'000;

// <a:Context> with ten <a:Child> elements, each holding 1,000 <a:Group> elements of
// nine <a:Leaf> elements: 10,000 descendants per child.
std::string queryDocument() {
    std::string text = "<a:Context xmlns:a='urn:a'>";
    for (int child = 0; child < childCount; ++child) {
        text += "<a:Child>";
        for (int group = 0; group < descendantsPerChild / 10; ++group)
            text += "<a:Group><a:Leaf/><a:Leaf/><a:Leaf/><a:Leaf/><a:Leaf/><a:Leaf/><a:Leaf/>"
                    "<a:Leaf/><a:Leaf/></a:Group>";
        text += "</a:Child>";
    }
    return text + "</a:Context>";
}

struct QueryFixture {
    ParserPtr parser = createParser();
    xercesc::DOMDocument* document = nullptr;
    xercesc::DOMElement* context = nullptr;

    QueryFixture() {
        const std::string text = queryDocument();
        document = loadDocumentFromBuffer(text.data(), text.size(), *parser);
        context = document->getDocumentElement();
    }
};

QueryFixture& fixture() {
    static QueryFixture instance;
    return instance;
}

// The query either selects all ten children or none, which makes the evaluator look
// through every descendant.
const char16_t* expressionFor(bool matching) {
    return matching ? u"./a:Child" : u"./a:Missing";
}

std::size_t queryWithHelper(bool matching, bool firstOnly) {
    QueryFixture& f = fixture();
    if (firstOnly)
        return selectFirst(*f.context, expressionFor(matching), *f.context) != nullptr ? 1 : 0;
    return selectAll(*f.context, expressionFor(matching), *f.context).size();
}

// What the reader would do per query with the evaluator: a resolver on the context,
// the compiled expression, its result.
std::size_t queryWithEvaluator(bool matching, bool firstOnly) {
    QueryFixture& f = fixture();
    xercesc::DOMXPathNSResolver* resolver = f.document->createNSResolver(f.context);
    xercesc::DOMXPathExpression* compiled =
        f.document->createExpression(expressionFor(matching), resolver);
    xercesc::DOMXPathResult* result =
        compiled->evaluate(f.context,
                           firstOnly ? xercesc::DOMXPathResult::FIRST_ORDERED_NODE_TYPE
                                     : xercesc::DOMXPathResult::ORDERED_NODE_SNAPSHOT_TYPE,
                           nullptr);
    const std::size_t count =
        firstOnly ? (result->getNodeValue() != nullptr ? 1 : 0) : result->getSnapshotLength();
    result->release();
    compiled->release();
    resolver->release();
    return count;
}

template <typename Query>
void runQuery(benchmark::State& state, Query query) {
    const bool matching = state.range(0) != 0;
    const bool firstOnly = state.range(1) != 0;
    const double helperSeconds =
        fastestSeconds([&] { queryWithHelper(matching, firstOnly); }, 1000);
    std::size_t found = 0;
    runAgainstLowerBound(state, "xHelper", helperSeconds,
                         [&] { benchmark::DoNotOptimize(found = query(matching, firstOnly)); });
    state.counters["found"] = static_cast<double>(found);
}

void BM_QueryHelper(benchmark::State& state) {
    runQuery(state, queryWithHelper);
}

void BM_QueryXercesEvaluator(benchmark::State& state) {
    runQuery(state, queryWithEvaluator);
}

BENCHMARK(BM_QueryHelper)
    ->ArgNames({"matching", "first"})
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->UseRealTime();
BENCHMARK(BM_QueryXercesEvaluator)
    ->ArgNames({"matching", "first"})
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
} // namespace Tessel::XMLUtils::Bench
