#pragma once
// Texts and file names between the core and Qt: the UTF-16 conversions of
// report/QtText.h, and file names as the files layer takes them (there too).

#include "report/QtText.h"

namespace ui {

using report::FromNativePath;
using report::ToNativePath;
using report::ToQString;
using report::ToU16;

}  // namespace ui
