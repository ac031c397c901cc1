/*
 * Runs a table of child queries through selectAll and selectFirst, and again through Xerces-C's
 * XPath evaluator, on one parsed document. Both paths are reduced to an Outcome, so a selection or
 * a DOMException can be compared with the table and with the other path. Cases name their nodes by
 * the "n" attribute, which the fixture resolves to nodes of its own document. Two further tests
 * cover an unbound prefix on a node without children and the expressions that the helpers refuse
 * with a ParseError.
 */
#include "XMLUtils/NodeQuery.h"

#include "Tessel/Exceptions.h"
#include "Tessel/Utils.h"
#include "XMLUtils/UnicodeString.h"
#include "tests/XMLUtils/ParsedDocument.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMXPathExpression.hpp>
#include <xercesc/dom/DOMXPathNSResolver.hpp>
#include <xercesc/dom/DOMXPathResult.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tessel::XMLUtils {
namespace {

using ::testing::HasSubstr;

// Every element carries its name in "n"; the children of the root differ in how their
// namespace is written, and some have descendants that a child query must not reach.
const char queryDocument[] = R"(<r:Root xmlns:r="urn:root" xmlns:a="urn:a" n="root">
  <a:Item n="1"><a:Item n="1.1"/></a:Item>
  <b:Item xmlns:b="urn:a" n="2"/>
  text between elements
  <Item xmlns="urn:a" n="3"><!-- a comment --></Item>
  <a:Other n="4"/>
  <x:Item xmlns:x="urn:x" n="5"><x:Item n="5.1"/></x:Item>
  <r:Inner xmlns:i="urn:inner" n="6"><i:Leaf n="6.1"/><a:Item n="6.2"/></r:Inner>
  <Item n="7"/>
</r:Root>)";

// The outcome of a query: the "n" of each selected element, or the DOMException code.
struct Outcome {
    // In the order in which the query delivered them, so the comparison checks order as well as
    // content.
    std::vector<std::wstring> names;
    // Empty when the query returned normally, which keeps a failed query distinct from one that
    // selected nothing.
    std::optional<int> domExceptionCode;

    bool operator==(const Outcome& other) const {
        return names == other.names && domExceptionCode == other.domExceptionCode;
    }
};

// GoogleTest finds this by argument-dependent lookup when an expectation fails, so it has to stay
// in the namespace of Outcome.
void PrintTo(const Outcome& outcome, std::ostream* stream) {
    if (outcome.domExceptionCode) {
        *stream << "DOMException " << *outcome.domExceptionCode;
        return;
    }
    *stream << "[";
    // Narrows character by character, which is enough for the digits and dots used as names here.
    for (const auto& name : outcome.names)
        *stream << " " << std::string(name.begin(), name.end());
    *stream << " ]";
}

// The cast is unchecked, so the node must be an element. The queries compared here select elements
// only.
std::wstring nameOf(const xercesc::DOMNode* node) {
    return xmlStringToString(static_cast<const xercesc::DOMElement*>(node)->getAttribute(u"n"));
}

// Calls the query with the list it is to fill and turns a DOMException into a code. Other
// exception types pass through, so a ParseError from a helper fails the test instead of counting
// as an outcome.
template <typename Query>
Outcome outcomeOf(Query query) {
    Outcome outcome;
    try {
        query(outcome.names);
    } catch (const xercesc::DOMException& exception) {
        // Drops names collected before the exception, so that a failure equals the one built by
        // failsWithNamespaceError, whose list is empty.
        outcome.names.clear();
        outcome.domExceptionCode = exception.code;
    }
    return outcome;
}

// Deleter for the XPath objects of Xerces-C, which are given back through release() and not
// through delete.
struct ReleaseXPathObject {
    template <typename T>
    void operator()(T* object) const noexcept {
        object->release();
    }
};

template <typename T>
using XPathPtr = std::unique_ptr<T, ReleaseXPathObject>;

// The same query through Xerces-C's own DOM Level 3 XPath evaluator.
Outcome evaluatorOutcome(xercesc::DOMDocument& document, const xercesc::DOMNode& context,
                         const std::u16string& expression, const xercesc::DOMNode& resolverNode,
                         const ExtraBinding* extra, bool firstOnly) {
    return outcomeOf([&](std::vector<std::wstring>& names) {
        // The resolver, the expression and the result are declared in order of dependency. They
        // are released in reverse, so the result goes before the expression and the expression
        // before the resolver it was created with. The const_casts are needed because the Xerces-C
        // interface takes non-const nodes.
        const XPathPtr<xercesc::DOMXPathNSResolver> resolver(
            document.createNSResolver(const_cast<xercesc::DOMNode*>(&resolverNode)));
        // The temporary strings supply null-terminated text and live until the call has returned.
        if (extra != nullptr)
            resolver->addNamespaceBinding(std::u16string(extra->prefix).c_str(),
                                          std::u16string(extra->namespaceURI).c_str());
        const XPathPtr<xercesc::DOMXPathExpression> compiled(
            document.createExpression(expression.c_str(), resolver.get()));
        const auto type = firstOnly ? xercesc::DOMXPathResult::FIRST_ORDERED_NODE_TYPE
                                    : xercesc::DOMXPathResult::ORDERED_NODE_SNAPSHOT_TYPE;
        const XPathPtr<xercesc::DOMXPathResult> result(
            compiled->evaluate(const_cast<xercesc::DOMNode*>(&context), type, nullptr));
        if (firstOnly) {
            // A null node means that nothing matched. The list then stays empty, just as
            // helperOutcome leaves it when selectFirst returns null.
            if (result->getNodeValue() != nullptr)
                names.push_back(nameOf(result->getNodeValue()));
            return;
        }
        for (XMLSize_t i = 0; i < result->getSnapshotLength(); ++i) {
            // Moves the result to item i; getNodeValue then returns that item.
            result->snapshotItem(i);
            names.push_back(nameOf(result->getNodeValue()));
        }
    });
}

// Counterpart of evaluatorOutcome with the same flag: firstOnly chooses selectFirst, otherwise
// selectAll is used. Keeping the two parallel lets one table entry drive both.
Outcome helperOutcome(const xercesc::DOMNode& context, const std::u16string& expression,
                      const xercesc::DOMNode& resolverNode, const ExtraBinding* extra,
                      bool firstOnly) {
    return outcomeOf([&](std::vector<std::wstring>& names) {
        if (firstOnly) {
            if (const xercesc::DOMElement* first =
                    selectFirst(context, expression, resolverNode, extra))
                names.push_back(nameOf(first));
            return;
        }
        for (const xercesc::DOMElement* element :
             selectAll(context, expression, resolverNode, extra))
            names.push_back(nameOf(element));
    });
}

// One query with its expected full selection. Context and resolver are given by name because the
// nodes exist only once a fixture has parsed the document, and they are separate because prefixes
// may be looked up from another element than the one queried.
struct QueryCase {
    const char* what;
    const char* context; // "n" of the context element
    std::u16string expression;
    const char* resolver; // "n" of the resolver's node
    std::optional<ExtraBinding> extra;
    Outcome expected;
};

Outcome selects(std::vector<std::wstring> names) {
    return {std::move(names), std::nullopt};
}

Outcome failsWithNamespaceError() {
    return {{}, xercesc::DOMException::NAMESPACE_ERR};
}

// The test passes this on as a null ExtraBinding pointer.
const std::optional<ExtraBinding> noExtra;

// Expected names follow from namespace and local name, not from the written prefix. For ./a:Item
// on the root, 1, 2 and 3 are all Item in urn:a although written with a:, b: and a default
// namespace. Element 4 has another local name, 5 is in urn:x, 7 is in no namespace, and 1.1 and
// 6.2 are not children of the root.
const QueryCase queryCases[] = {
    {"every element child, in document order", "root", u"./*", "root", noExtra,
     selects({L"1", L"2", L"3", L"4", L"5", L"6", L"7"})},
    {"children only, whatever prefix they are written with", "root", u"./a:Item", "root", noExtra,
     selects({L"1", L"2", L"3"})},
    {"the form without ./", "root", u"a:Item", "root", noExtra, selects({L"1", L"2", L"3"})},
    {"an element with a comment and no element child", "3", u"./*", "root", noExtra, selects({})},
    {"no match", "root", u"./r:Missing", "root", noExtra, selects({})},
    {"unbound prefix", "root", u"./z:Item", "root", noExtra, failsWithNamespaceError()},
    {"prefix bound only on an inner element, resolver above it", "root", u"./x:Item", "root",
     noExtra, failsWithNamespaceError()},
    {"prefix bound only on an inner element, resolver on it", "root", u"./x:Item", "5", noExtra,
     selects({L"5"})},
    {"prefix bound on the context, resolver below it", "6", u"i:Leaf", "6.1", noExtra,
     selects({L"6.1"})},
    {"prefix bound on the context, resolver above it", "6", u"i:Leaf", "root", noExtra,
     failsWithNamespaceError()},
    {"the extra binding for an unbound prefix", "root", u"./q:Item", "root",
     ExtraBinding{u"q", u"urn:x"}, selects({L"5"})},
    {"the extra binding overrides an in-scope one", "root", u"./a:Item", "root",
     ExtraBinding{u"a", u"urn:x"}, selects({L"5"})},
    {"an extra binding for another prefix leaves the in-scope one", "root", u"./a:Item", "root",
     ExtraBinding{u"q", u"urn:x"}, selects({L"1", L"2", L"3"})},
    {"an extra binding to no namespace unbinds the prefix", "root", u"./a:Item", "root",
     ExtraBinding{u"a", u""}, failsWithNamespaceError()},
};

class NodeQueryTest : public ::testing::Test {
protected:
    // Looks an element up by its "n". A name that is not in the document throws, so a mistyped
    // table entry ends the test with a message instead of dereferencing null.
    const xercesc::DOMNode& node(const char* name) const {
        const xercesc::DOMNode* found =
            findByName(parsed_.document->getDocumentElement(), Utils::stringToWstring(name));
        if (found == nullptr)
            throw std::logic_error(std::string("no element named ") + name);
        return *found;
    }

    // GoogleTest builds a new fixture for each test, so each one queries its own freshly parsed
    // document.
    ParsedDocument parsed_ = parseBytes(queryDocument);

private:
    // Depth-first search that tests an element before its children. It steps over element children
    // only, so nameOf never receives a text or comment node.
    static const xercesc::DOMElement* findByName(const xercesc::DOMElement* element,
                                                 const std::wstring& name) {
        if (nameOf(element) == name)
            return element;
        for (const xercesc::DOMElement* child = element->getFirstElementChild(); child != nullptr;
             child = child->getNextElementSibling()) {
            if (const xercesc::DOMElement* found = findByName(child, name))
                return found;
        }
        return nullptr;
    }
};

TEST_F(NodeQueryTest, AnswersAsXercesXPathEvaluatorDoes) {
    for (const auto& c : queryCases) {
        SCOPED_TRACE(c.what);
        // Points into the table entry, or is null when the case has no extra binding.
        const ExtraBinding* extra = c.extra ? &*c.extra : nullptr;
        const xercesc::DOMNode& context = node(c.context);
        const xercesc::DOMNode& resolver = node(c.resolver);

        const Outcome all = helperOutcome(context, c.expression, resolver, extra, false);
        EXPECT_EQ(all, c.expected);
        EXPECT_EQ(all, evaluatorOutcome(*parsed_.document, context, c.expression, resolver, extra,
                                        false));

        // The first-only expectation is derived from the full one: {1, 2, 3} becomes {1}, while an
        // empty selection and an expected error stay as they are.
        Outcome first = c.expected;
        if (first.names.size() > 1)
            first.names.resize(1);
        const Outcome firstOnly = helperOutcome(context, c.expression, resolver, extra, true);
        EXPECT_EQ(firstOnly, first);
        EXPECT_EQ(firstOnly, evaluatorOutcome(*parsed_.document, context, c.expression, resolver,
                                              extra, true));
    }
}

// Element 6.1 has no children, so no candidate is ever compared with the prefix. The error can
// therefore only come from resolving the prefix independently of any match.
TEST_F(NodeQueryTest, AnUnboundPrefixFailsEvenWhereNothingWouldMatch) {
    const xercesc::DOMNode& leaf = node("6.1");
    try {
        selectAll(leaf, u"./z:Nothing", leaf);
        FAIL() << "resolved an unbound prefix";
    } catch (const xercesc::DOMException& exception) {
        EXPECT_EQ(exception.code, xercesc::DOMException::NAMESPACE_ERR);
    }
}

TEST_F(NodeQueryTest, RefusesEveryOtherExpressionByName) {
    const std::u16string refused[] = {
        u"",         u"*",           u"./",
        u"//a:Item", u"../a:Item",   u"a:Item/a:Item",
        u"./Item",   u"./a:Item[1]", u"./a:*",
        u"a:",       u":Item",       u"./a:It em",
        u"text()",   u".//a:Item",   u"child::a:Item",
    };
    const xercesc::DOMNode& root = node("root");
    for (const auto& expression : refused) {
        SCOPED_TRACE(xmlStringToString(expression.c_str()).size());
        try {
            selectAll(root, expression, root);
            ADD_FAILURE() << "accepted an expression outside the three forms";
        } catch (const Exceptions::ParseError& e) {
            // The message has to quote the whole expression, so even the empty one must appear, as
            // a pair of quotes with nothing between them.
            EXPECT_THAT(e.what(),
                        HasSubstr("unsupported node query \"" +
                                  Utils::wstringToString(xmlStringToString(expression.c_str())) +
                                  "\""));
        }
    }
}

} // namespace
} // namespace Tessel::XMLUtils
