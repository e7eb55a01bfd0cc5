// A peer with the same dialogue and number format, for throughput
// comparisons only: GSL's cubic solver, iostreams, a flush before each read.

#include <gsl/gsl_poly.h>

#include <iostream>

int main()
{
    double a, b, c, d;
    for (;;) {
        std::cout << "a= " << std::flush;
        std::cin >> a;
        std::cout << "\nb= " << std::flush;
        std::cin >> b;
        std::cout << "\nc= " << std::flush;
        std::cin >> c;
        std::cout << "\nd= " << std::flush;
        std::cin >> d;
        if (a == 0 || !std::cin) {
            std::cout << "ERROR!!" << std::endl;
            return 0;
        }
        gsl_complex z[3];
        gsl_poly_complex_solve_cubic(b / a, c / a, d / a, &z[0], &z[1], &z[2]);
        std::cout.precision(150);
        std::cout << "\n\nX1= " << GSL_REAL(z[0]) << std::endl;
        for (int k = 1; k < 3; ++k) {
            std::cout.precision(150);
            std::cout << "\n\nX" << k + 1 << "= " << GSL_REAL(z[k]) << " + ";
            std::cout.precision(15);
            std::cout << GSL_IMAG(z[k]) << "i" << std::endl;
        }
    }
}
