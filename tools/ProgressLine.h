#pragma once

// A line on a terminal that tells how long work has been running: drawn on standard
// error only when it is a terminal, not under -q, and once the work has run longer
// than a second; redrawn in place and erased at the end.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace mxfxml {

class ProgressLine {
public:
    // Draws on `err` when standard error is a terminal and the verbosity is not quiet.
    explicit ProgressLine(std::ostream& err);
    // Erases the line if it was drawn.
    ~ProgressLine();

    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Whether the line is drawn at all.
    bool enabled() const { return enabled_; }

    // Seconds since construction.
    double elapsedSeconds() const;

    // Draws `text` in place of the line, once a second has passed.
    void show(const std::string& text);

    // Erases the line, so that other text can be printed; the next show() draws again.
    void erase();

private:
    std::ostream& err_;
    bool enabled_;
    bool drawn_ = false;
    std::string shown_;
    std::chrono::steady_clock::time_point start_;
    std::mutex mutex_;
};

// Redraws a progress line with the text `describe` gives, four times a second, from
// a thread of its own, while the work of the calling thread runs; stops on destruction.
class ProgressTicker {
public:
    ProgressTicker(ProgressLine& line, std::function<std::string()> describe);
    ~ProgressTicker();

    ProgressTicker(const ProgressTicker&) = delete;
    ProgressTicker& operator=(const ProgressTicker&) = delete;

private:
    ProgressLine& line_;
    std::function<std::string()> describe_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

// "12 s", "1 min 05 s": an elapsed time as a progress line shows it.
std::string elapsedText(double seconds);

} // namespace mxfxml
