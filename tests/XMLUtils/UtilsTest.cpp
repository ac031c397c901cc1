/*
 * Builds Xerces-C exceptions by hand and checks the text that getMessageForException and
 * rethrowException make of them. The expected text is put together from the message carried by the
 * exception itself, so the tests do not repeat the wording of the library. Each test obtains the
 * Initializer before it creates an exception, because Xerces-C has to be initialised before its
 * memory manager and message texts can be used.
 */
#include "XMLUtils/Utils.h"

#include "Tessel/Exceptions.h"
#include "XMLUtils/Initializer.h"
#include "XMLUtils/UnicodeString.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TranscodingException.hpp>
#include <xercesc/util/UTFDataFormatException.hpp>

#include <gtest/gtest.h>

#include <string>

namespace Tessel::XMLUtils {
namespace {

// The message of the ParseError that rethrowException raises for `exception` caught
// as E; checks that it names this header as its source.
template <typename E>
std::wstring rethrownMessage(const E& exception) {
    try {
        rethrowException(exception);
    } catch (const Exceptions::ParseError& e) {
        EXPECT_EQ(e.file(), "XMLUtils/Utils");
        EXPECT_EQ(e.errorCode(), 33);
        return e.message();
    }
    // Reached only if rethrowException returns. The text matches no expected message, so the
    // caller's comparison fails.
    return L"not rethrown";
}

TEST(UtilsTest, DOMExceptionMessageHasClassMessageAndCode) {
    Initializer::instance();
    const xercesc::DOMException exception(xercesc::DOMException::NOT_FOUND_ERR, 0,
                                          xercesc::XMLPlatformUtils::fgMemoryManager);
    const std::wstring text = xmlStringToString(exception.msg);
    // An empty message would make the comparison below pass without showing that the text was
    // carried over.
    ASSERT_FALSE(text.empty());
    // NOT_FOUND_ERR has the value 8 in the DOM standard, hence the number in parentheses.
    EXPECT_EQ(rethrownMessage(exception), L"DOMException:: " + text + L"(8)");
}

TEST(UtilsTest, XercesExceptionsAreNamedByTheClassTheyWereCaughtAs) {
    Initializer::instance();
    const xercesc::TranscodingException transcoding(__FILE__, __LINE__,
                                                    xercesc::XMLExcepts::Trans_BadSrcSeq);
    const xercesc::UTFDataFormatException utf(__FILE__, __LINE__,
                                              xercesc::XMLExcepts::UTF8_FormatError);
    const xercesc::SAXParseException sax(u"bad thing", u"public", u"system", 3, 4);
    const std::wstring transcodingText = xmlStringToString(transcoding.getMessage());
    const std::wstring utfText = xmlStringToString(utf.getMessage());

    // The reference hides the derived type, and the message then names XMLException although the
    // object is a TranscodingException. The utf exception is passed as its own type and keeps its
    // own name. The expected names include the versioned namespace of Xerces-C, so they depend on
    // the library series in use.
    const xercesc::XMLException& asXMLException = transcoding;
    EXPECT_EQ(getMessageForException(asXMLException),
              L"xercesc_3_2::XMLException: " + transcodingText);
    EXPECT_EQ(rethrownMessage(asXMLException), L"xercesc_3_2::XMLException: " + transcodingText);
    EXPECT_EQ(rethrownMessage(utf), L"xercesc_3_2::UTFDataFormatException: " + utfText);
    const xercesc::SAXException& asSAXException = sax;
    EXPECT_EQ(rethrownMessage(asSAXException), L"xercesc_3_2::SAXException: bad thing");
}

TEST(UtilsTest, UnpairedSurrogatesInAMessageDoNotHideTheError) {
    Initializer::instance();
    // A lone low surrogate must come out as U+FFFD. If the conversion threw here, its error would
    // replace the one being reported.
    const std::u16string message = {u'b', char16_t(0xdc00), u'd'};
    const xercesc::SAXException exception(message.c_str());
    // The escape takes exactly four hex digits, so the final d is the letter from the message.
    EXPECT_EQ(getMessageForException(exception), L"xercesc_3_2::SAXException: b\ufffdd");
}

} // namespace
} // namespace Tessel::XMLUtils
