#pragma once
// A property-file target over the real cell store and five plain texts: the
// window's data without the window, starting as a fresh window does.

#include "files/TableTarget.h"

namespace fuzz {

class StoreTarget : public files::TableTarget {
public:
    StoreTarget() { texts = {u"1.5", u"2.6", u"1", u"3", u"2"}; }
};

}  // namespace fuzz
