#pragma once

#include "imaging/Region.h"

#include <QRegion>

namespace tomelet {

QRegion toQRegion(const Region& region);

} // namespace tomelet
