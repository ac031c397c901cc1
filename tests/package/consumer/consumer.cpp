// Uses the installed headers and libraries: converts a text to the library's wide
// string and back.

#include "Tessel/Utils.h"

#include <iostream>

int main() {
    const std::string text = "Preface \xc3\xa9";
    if (Tessel::Utils::wstringToString(Tessel::Utils::stringToWstring(text)) != text) {
        std::cerr << "consumer: the round trip changed the text\n";
        return 1;
    }
    std::cout << "consumer: the installed library works\n";
    return 0;
}
