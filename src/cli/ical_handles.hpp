// Owners of libical's objects: each frees its object the one way libical wants it freed, so
// that no path of the iCalendar code frees by hand.
#pragma once
#include <libical/ical.h>

#include <memory>

namespace korvelda::cli {

struct IcalComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
struct IcalPropertyFree {
    void operator()(icalproperty* p) const { icalproperty_free(p); }
};
struct IcalParserFree {
    void operator()(icalparser* p) const { icalparser_free(p); }
};
struct IcalIteratorFree {
    void operator()(icalrecur_iterator* it) const { icalrecur_iterator_free(it); }
};
struct IcalBufferFree {
    void operator()(char* buffer) const { icalmemory_free_buffer(buffer); }
};

// A component and everything below it (a parse's root, or one removed from its parent).
using IcalComponent = std::unique_ptr<icalcomponent, IcalComponentFree>;
// A property of no component.
using IcalProperty = std::unique_ptr<icalproperty, IcalPropertyFree>;
using IcalParser = std::unique_ptr<icalparser, IcalParserFree>;
using IcalIterator = std::unique_ptr<icalrecur_iterator, IcalIteratorFree>;
// A string that libical made for its caller (icalcomponent_as_ical_string_r, a parser line).
using IcalBuffer = std::unique_ptr<char, IcalBufferFree>;

}  // namespace korvelda::cli
