/*
 * Holds each side's exception until both have finished, so that neither is lost and the thread is
 * joined on every path once it has started.
 */
#include "tools/check/SideBySide.h"

#include <exception>
#include <new>
#include <system_error>
#include <thread>

namespace mxfxml::check {

void runSideBySide(const std::function<void()>& there, const std::function<void()>& here) {
    std::exception_ptr thereError;
    std::thread thread;
    try {
        thread = std::thread([&there, &thereError] {
            try {
                there();
            } catch (...) {
                thereError = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        // The thread's stack could not be had.
        throw std::bad_alloc();
    }
    // Kept rather than let through: leaving with the thread unjoined would end the program in
    // std::terminate. The join also makes `thereError` safe to read.
    std::exception_ptr hereError;
    try {
        here();
    } catch (...) {
        hereError = std::current_exception();
    }
    thread.join();
    if (thereError)
        std::rethrow_exception(thereError);
    if (hereError)
        std::rethrow_exception(hereError);
}

} // namespace mxfxml::check
