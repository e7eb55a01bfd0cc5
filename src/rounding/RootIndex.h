// Which of a cubic's three real roots an enclosure holds: the sign of a*p'
// over it and the side of the inflection point.
#ifndef ROOT_INDEX_H
#define ROOT_INDEX_H

#include "rounding/ScaledCubic.h"

// 0, 1 or 2 from the left for the root enclosed about y (scaled), where p'
// has the sign of slope over the enclosure; -1 where the side of the
// inflection point cannot be told.
int Index_Of_Root(const Scaled_Cubic& s, double y, double slope);

#endif
