#pragma once

// Marks what the XMLBuilder library exports: its public API. Everything else stays
// inside the shared library when it is built with hidden visibility.
#if defined(_WIN32)
#define TESSEL_API __declspec(dllexport)
#else
#define TESSEL_API __attribute__((visibility("default")))
#endif
