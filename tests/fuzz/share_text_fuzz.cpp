// The NT share value's folder and the profile's replacement rule, against plain models.
#include "enumerators/registry_enumerator.h"
#include "functions/functions.h"
#include "fuzz_support.h"
#include "nt_share_model.h"

#include <string.h>

namespace {

std::string modelReplace(const std::string& text, const std::string& what, const std::string& to) {
    if (what.empty()) return text;
    std::string out;
    size_t at = 0;
    for (;;) {
        size_t hit = text.find(what, at);
        if (hit == std::string::npos) break;
        out += text.substr(at, hit - at) + to;
        at = hit + what.size();
    }
    return out + text.substr(at);
}

bool same(const SharedString& value, const std::string& model) {
    return value.length() == static_cast<int>(model.size()) &&
           memcmp(value.data(), model.data(), model.size()) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader in(data, size);
    std::string value = in.text(200);
    FUZZ_CHECK(same(ntSharePath(SharedString(value.data(), static_cast<int>(value.size()))),
                    modelSharePath(value)));

    std::string text = in.text(60), what = in.text(4), to = in.text(8);
    SharedString result = replaceAll(SharedString(text.data(), static_cast<int>(text.size())),
                                     SharedString(what.data(), static_cast<int>(what.size())),
                                     SharedString(to.data(), static_cast<int>(to.size())));
    FUZZ_CHECK(same(result, modelReplace(text, what, to)));
    return 0;
}
