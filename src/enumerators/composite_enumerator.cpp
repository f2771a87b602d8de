#include "enumerators/share_enumerator.h"

CompositeEnumerator::CompositeEnumerator(ShareEnumerator* first, ShareEnumerator* second,
                                         ShareEnumerator* third)
    : first(first), second(second), third(third) {}

CompositeEnumerator::~CompositeEnumerator() {
    delete second;
    delete third;
    delete first;
}

bool CompositeEnumerator::next(uint32_t& type, SharedString& name, SharedString& path) {
    // position moves only after a member reports its end, so an error leaves it where it was.
    if (position == 0) {
        if (first && first->next(type, name, path)) return true;
        position = 1;
    }
    if (position == 1) {
        if (second && second->next(type, name, path)) return true;
        position = 2;
    }
    if (third && third->next(type, name, path)) return true;
    position = 0;
    return false;
}
