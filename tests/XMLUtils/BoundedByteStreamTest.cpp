// XML bytes read forward through a size limit: refused as soon as the limit is passed
// (also in the middle of a parse, which then ends cleanly), and at once when they
// start with four zero bytes.

#include "XMLUtils/BoundedByteStream.h"

#include "Tessel/Exceptions.h"
#include "XMLUtils/Initializer.h"

#include <xercesc/sax/InputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace Tessel::XMLUtils {
namespace {

using ::testing::HasSubstr;

// A temporary C stream holding `content`, read from its start.
std::unique_ptr<std::FILE, int (*)(std::FILE*)> streamOf(const std::string& content) {
    // The deleter closes the stream, and a std::tmpfile file disappears once it is closed, so
    // nothing is left to clean up.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
    std::fwrite(content.data(), 1, content.size(), file.get());
    // Writing leaves the position at the end. Without going back, a reader would find no bytes.
    std::rewind(file.get());
    return file;
}

// Turns a refusal into text for the matchers. Only ParseError is caught: another exception type
// escapes and fails the test, and a missing one shows up as "no error".
std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exceptions::ParseError& error) {
        return error.what();
    }
    return "no error";
}

TEST(BoundedByteStream, ReadsUpToTheLimitAndRefusesPastIt) {
    const std::string content(1000, 'x');
    // The limit is inclusive: 1000 bytes pass a limit of 1000. The temporary stream stays open
    // until the whole expression has been evaluated.
    EXPECT_EQ(readBounded(streamOf(content).get(), L"in", 1000), content);
}

TEST(BoundedByteStream, RefusalsNameTheDocument) {
    const std::string content(1000, 'x');
    EXPECT_THAT(messageOf([&] { readBounded(streamOf(content).get(), L"big.xml", 999); }),
                HasSubstr("the XML document 'big.xml' is larger than the limit of 999 bytes"));
    // The newline in the name has to appear escaped in the message, as a backslash and an n.
    EXPECT_THAT(messageOf([&] { readBounded(streamOf(std::string(8, '\0')).get(), L"z\n"); }),
                HasSubstr("'z\\n' is not an XML document: it starts with four zero bytes"));
    // Three zero bytes are one short of the refused start, so they come back unchanged.
    EXPECT_EQ(readBounded(streamOf(std::string(3, '\0')).get(), L"short"), std::string(3, '\0'));
    EXPECT_THAT(messageOf([] {
                    const unsigned char zeros[4] = {};
                    refuseZeroStart(zeros, 4, L"head");
                }),
                HasSubstr("'head' is not an XML document"));
}

class LimitedSource : public xercesc::InputSource {
public:
    LimitedSource(std::FILE* file, std::uint64_t limit) : file_(file), limit_(limit) {}
    xercesc::BinInputStream* makeStream() const override {
        // Xerces-C deletes the stream it gets here, so each call has to hand over a new one.
        return new BoundedByteStream(file_, L"flat.xml", {}, limit_);
    }

private:
    std::FILE* file_;
    std::uint64_t limit_;
};

TEST(BoundedByteStream, APastLimitEndsASAXParseCleanly) {
    Initializer::instance();
    std::string document = "<r>";
    // Each element adds 10 bytes to the first 3, so the loop ends at 200003. With the end tag that
    // is 200007 bytes, about twice the limit used below, which therefore falls between elements
    // well inside the parse.
    while (document.size() < 200000)
        document += "<e a=\"1\"/>";
    document += "</r>";
    const auto file = streamOf(document);
    const std::unique_ptr<xercesc::SAX2XMLReader> parser(
        xercesc::XMLReaderFactory::createXMLReader());
    xercesc::DefaultHandler handler;
    parser->setContentHandler(&handler);
    parser->setErrorHandler(&handler);
    const LimitedSource source(file.get(), 100000);
    EXPECT_THAT(messageOf([&] { parser->parse(source); }),
                HasSubstr("larger than the limit of 100000 bytes"));
}

} // namespace
} // namespace Tessel::XMLUtils
