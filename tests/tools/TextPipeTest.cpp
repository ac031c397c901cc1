// The pipe between the writer and the reader of check's round trip: bytes arrive whole
// and in order past the ring's end, and a failure on either side ends both with the
// failure that explains it.

#include "tools/check/TextPipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace mxfxml::check {
namespace {

// Three times the pipe's capacity, in pieces of sizes that do not divide it.
std::string longText() {
    std::string text;
    for (std::size_t index = 0; text.size() < std::size_t{3} << 20; ++index)
        text += std::to_string(index * 7919) + (index % 5 == 0 ? "\n" : " ");
    return text;
}

TEST(TextPipe, CarriesEveryByteInOrderToAReaderOfTheCStream) {
    const std::string text = longText();
    std::string received;
    const std::size_t written = runThroughPipe(
        [&text](std::ostream& output) {
            for (std::size_t at = 0; at < text.size(); at += 1000)
                output.write(text.data() + at, static_cast<std::streamsize>(
                                                   std::min<std::size_t>(1000, text.size() - at)));
        },
        [&received](TextPipe& pipe) {
            const std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(openPipeForReading(pipe),
                                                                         std::fclose);
            ASSERT_NE(stream, nullptr);
            char piece[4093];
            std::size_t count = 0;
            while ((count = std::fread(piece, 1, sizeof piece, stream.get())) > 0)
                received.append(piece, count);
        });
    EXPECT_EQ(written, text.size());
    EXPECT_TRUE(received == text);
}

TEST(TextPipe, AFailureEndsBothSidesWithTheFailureThatExplainsIt) {
    const std::string text = longText();
    const auto writeAll = [&text](std::ostream& output) {
        output.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!output)
            throw std::runtime_error("writer: output refused");
    };
    const auto readSome = [](TextPipe& pipe) {
        char piece[100];
        pipe.readFully(piece, sizeof piece);
        throw std::runtime_error("reader: stopped");
    };
    const auto readAll = [](TextPipe& pipe) {
        char piece[4096];
        while (pipe.read(piece, sizeof piece) > 0) {
        }
        throw std::runtime_error("reader: text ends early");
    };
    const auto failEarly = [&text](std::ostream& output) {
        output.write(text.data(), 50);
        output.flush();
        throw std::runtime_error("writer: cannot go on");
    };
    struct Case {
        const char* what;
        std::function<void(std::ostream&)> produce;
        std::function<void(TextPipe&)> consume;
        const char* expected;
    };
    // A writer turned away by a reader that stopped is no failure of its own; a reader
    // given a text cut short by its writer's failure fails because of that one.
    const Case cases[] = {
        {"reader stops", writeAll, readSome, "reader: stopped"},
        {"writer fails", failEarly, readAll, "writer: cannot go on"},
        {"both fail", failEarly, readSome, "writer: cannot go on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            runThroughPipe(c.produce, c.consume);
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.expected);
        }
    }
}

} // namespace
} // namespace mxfxml::check
