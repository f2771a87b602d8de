#include "enumerators/share_enumerator.h"

CompositeEnumerator::CompositeEnumerator(Owned<ShareEnumerator> first,
                                         Owned<ShareEnumerator> second,
                                         Owned<ShareEnumerator> third)
    : first(static_cast<Owned<ShareEnumerator>&&>(first)),
      second(static_cast<Owned<ShareEnumerator>&&>(second)),
      third(static_cast<Owned<ShareEnumerator>&&>(third)) {}

// The members go in the order second, third, first.
CompositeEnumerator::~CompositeEnumerator() {
    second.reset();
    third.reset();
    first.reset();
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
