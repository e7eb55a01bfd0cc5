// Whether a cubic's discriminant is certainly not zero, from its residue
// modulo a prime: a few integer operations that spare the exact sign where
// only a multiple root matters.
#ifndef DISCRIMINANT_RESIDUE_H
#define DISCRIMINANT_RESIDUE_H

// True only where the discriminant of the cubic with these exact (finite)
// coefficients is not zero; false where it is zero, and, rarely, where its
// residue vanishes though it does not.
bool Discriminant_Not_Zero(double a, double b, double c, double d);

// Likewise for b^2 - 3ac, which vanishes where a triple root may lie.
bool Triple_Root_Excluded(double a, double b, double c);

#endif
