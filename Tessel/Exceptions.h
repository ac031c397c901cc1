#pragma once

// The exception family of the core library and of everything built on it. Each
// exception carries a wide message, the source file it was raised in (relative to
// the repository, without extension, e.g. "XMLBuilder/ToXMLElementVisitor") and the
// line.

#include <exception>
#include <sstream>
#include <string>

namespace Tessel::Exceptions {

class BaseException : public std::exception {
public:
    // `file` is the raising source's __FILE__; its extension is dropped.
    BaseException(std::wstring message, const char* file, int line);

    // The message as UTF-8.
    const char* what() const noexcept override;

    const std::wstring& message() const noexcept { return message_; }
    const std::string& file() const noexcept { return file_; }
    int line() const noexcept { return line_; }
    virtual int errorCode() const noexcept = 0;

private:
    std::wstring message_;
    std::string narrowMessage_;
    std::string file_;
    int line_;
};

// A broken internal condition or contract; the message is the condition's text.
class Assertion : public BaseException {
public:
    using BaseException::BaseException;
    int errorCode() const noexcept override { return 1; }
};

// A text or byte sequence that does not have the expected form.
class InvalidFormat : public BaseException {
public:
    using BaseException::BaseException;
    int errorCode() const noexcept override { return 8; }
};

// A length or size that does not fit what holds or follows it.
class InvalidLength : public BaseException {
public:
    using BaseException::BaseException;
    int errorCode() const noexcept override { return 9; }
};

// An error raised by an XML parser or by a query on a parsed document.
class ParseError : public BaseException {
public:
    using BaseException::BaseException;
    int errorCode() const noexcept override { return 33; }
};

} // namespace Tessel::Exceptions

// Raises Assertion with the failed condition's text as message.
#define TESSEL_ASSERT(condition)                                                                   \
    do {                                                                                           \
        if (!(condition))                                                                          \
            throw ::Tessel::Exceptions::Assertion(L"" #condition, __FILE__, __LINE__);             \
    } while (false)

// Raises `ExceptionType` with a message composed by streaming `parts` into a wide
// stream, e.g. TESSEL_THROW(InvalidLength, L"item at offset " << offset << L" too long").
#define TESSEL_THROW(ExceptionType, parts)                                                         \
    do {                                                                                           \
        std::wostringstream tesselMessageStream_;                                                  \
        tesselMessageStream_ << parts;                                                             \
        throw ExceptionType(tesselMessageStream_.str(), __FILE__, __LINE__);                       \
    } while (false)
