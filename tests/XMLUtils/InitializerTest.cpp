/*
 * Eight threads each request the initializer, create a parser of their own and parse a one-element
 * document at about the same time. The main thread joins them before it compares addresses and
 * parse results.
 */
#include "XMLUtils/Initializer.h"

#include "XMLUtils/DocumentLoader.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace Tessel::XMLUtils {
namespace {

TEST(InitializerTest, FirstCallsFromManyThreadsShareOneInitializer) {
    constexpr int threadCount = 8;
    std::vector<const Initializer*> seen(threadCount, nullptr);
    // Plain ints, because vector<bool> may pack neighbouring flags together and concurrent writes
    // to different elements would then race.
    std::vector<int> parsed(threadCount, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([i, &seen, &parsed] {
            seen[i] = &Initializer::instance();
            const ParserPtr parser = createParser();
            const char document[] = "<r/>";
            parsed[i] =
                loadDocumentFromBuffer(document, sizeof document - 1, *parser) != nullptr ? 1 : 0;
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int i = 0; i < threadCount; ++i) {
        EXPECT_EQ(seen[i], &Initializer::instance());
        EXPECT_EQ(parsed[i], 1);
    }
}

} // namespace
} // namespace Tessel::XMLUtils
