// Solves a batch of equations in the dialogue's input format (whitespace-
// separated numbers, four to an equation, ending at a = 0) and writes the
// five doubles of each equation's roots, in binary, for the I/O floor:
//   bench_floor_roots < batch > roots

#include <cstdio>
#include <cstdlib>

#include "CubicEquation.h"

int main()
{
    CubicEquation equation;
    double coefficients[4];
    for (;;) {
        for (double& v : coefficients) {
            if (std::scanf("%lf", &v) != 1) return 1;
        }
        if (coefficients[0] == 0) return 0;
        double roots[5];
        equation.Set_Cubic_Coef(coefficients[0], coefficients[1], coefficients[2], coefficients[3]);
        equation.Get_Cubic_Root1(&roots[0]);
        equation.Get_Cubic_Root2(&roots[1], &roots[2]);
        equation.Get_Cubic_Root3(&roots[3], &roots[4]);
        std::fwrite(roots, sizeof roots, 1, stdout);
    }
}
