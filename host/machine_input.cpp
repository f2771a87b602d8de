// Reading the person's lines, the same on both builds.
#include "machine.h"

#include <stdio.h>

namespace machine {

bool readLine(std::string* utf8) {
    utf8->clear();
    char buffer[1024];
    bool any = false;
    while (fgets(buffer, sizeof(buffer), stdin)) {
        any = true;
        *utf8 += buffer;
        if (!utf8->empty() && utf8->back() == '\n') break;
    }
    while (!utf8->empty() && (utf8->back() == '\n' || utf8->back() == '\r')) utf8->pop_back();
    // The Windows console hands Ctrl+D and Ctrl+Z on as characters: alone on a line they end
    // the input, on both builds alike.
    if (*utf8 == "\x04" || *utf8 == "\x1a") return false;
    return any;
}

}  // namespace machine
