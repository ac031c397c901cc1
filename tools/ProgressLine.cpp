/*
 * Draws a status line on a terminal and redraws it from a background thread while other work runs.
 * The ticker asks its describe function for text and passes it to ProgressLine::show(), which
 * decides whether to draw. The line has its own mutex, so erase() can be called from another
 * thread, and it must outlive its ticker.
 */
#include "tools/ProgressLine.h"

#include "tools/Diagnostics.h"

#include <cstdio>
#include <unistd.h>

namespace mxfxml {

namespace {

constexpr std::chrono::seconds quietStart{1};
constexpr std::chrono::milliseconds redrawInterval{250};

// Carriage return and "erase to the end of the line".
const char* const eraseLine = "\r\033[K";

} // namespace

ProgressLine::ProgressLine(std::ostream& err)
    : err_(err), enabled_(isatty(STDERR_FILENO) == 1 && verbosity() != Verbosity::Quiet),
      start_(std::chrono::steady_clock::now()) {
}

ProgressLine::~ProgressLine() {
    erase();
}

double ProgressLine::elapsedSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ProgressLine::show(const std::string& text) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Text already on screen is not written again, but after erase() the same text is drawn anew.
    if (!enabled_ || std::chrono::steady_clock::now() - start_ < quietStart ||
        (drawn_ && text == shown_))
        return;
    err_ << eraseLine << text << std::flush;
    drawn_ = true;
    shown_ = text;
}

void ProgressLine::erase() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (drawn_)
        err_ << eraseLine << std::flush;
    drawn_ = false;
}

ProgressTicker::ProgressTicker(ProgressLine& line, std::function<std::string()> describe)
    : line_(line), describe_(std::move(describe)), thread_([this] {
          // The wait gives up the lock and yields false after each 250 ms, which redraws, or true
          // once stopping_ is set. describe_ runs on this thread, so the data it reads must
          // tolerate concurrent access.
          std::unique_lock<std::mutex> lock(mutex_);
          while (!wake_.wait_for(lock, redrawInterval, [this] { return stopping_; }))
              line_.show(describe_());
      }) {
}

ProgressTicker::~ProgressTicker() {
    {
        // Setting the flag under the lock keeps the wake-up from falling between the thread's
        // check and its wait.
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::string elapsedText(double seconds) {
    // Fractions are dropped: 59.9 gives "59 s" and 65.9 gives "1 min 05 s".
    const auto whole = static_cast<long long>(seconds);
    if (whole < 60)
        return std::to_string(whole) + " s";
    char text[32];
    std::snprintf(text, sizeof text, "%lld min %02lld s", whole / 60, whole % 60);
    return text;
}

} // namespace mxfxml
