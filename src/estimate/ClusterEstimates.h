// Estimates of three real roots that lie close together, such as a triple
// root that the rounding of the coefficients pulled apart: in double
// arithmetic the closed forms place them no better than the cube root of
// the coefficients' rounding allows, a million doubles off and more.
#ifndef CLUSTER_ESTIMATES_H
#define CLUSTER_ESTIMATES_H

#include "arith/Cubic.h"

// The three roots in ascending order, from the cubic's Taylor coefficients
// about its inflection point x0 = -b/3a, each evaluated in double-double
// arithmetic, so that the cancellation between the terms there leaves
// twice the digits; the depressed cubic's roots t by the closed form, and
// x0 + t. Within a few units in the last place for a cluster about x0;
// false where the cubic does not show three real roots there, or its
// coefficients lie outside 2^+-500.
bool Cluster_Estimates(const Cubic& p, double roots[3]);

#endif
