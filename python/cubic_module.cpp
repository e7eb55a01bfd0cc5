// The Python module cubic: cubic_solve over numpy arrays of coefficients.
//
// numpy converts and broadcasts the coefficients, so that its rules and its
// messages are the module's; the loop over the equations runs here without
// the GIL.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <complex>
#include <cstdint>
#include <cstring>
#include <vector>

#include "cubic/cubic.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace {

constexpr int coefficient_count = 4;
constexpr int roots_per_equation = 3;

// A coefficient as numpy's float64, refusing complex values: their imaginary
// parts would be dropped, with at most a warning, and the equation solved
// would not be the one given.
py::array As_Float64(const py::module_& numpy, const py::object& x, const char* name)
{
    const py::object array = numpy.attr("asarray")(x);
    if (numpy.attr("iscomplexobj")(array).cast<bool>()) {
        throw py::type_error(std::string("cubic.solve: the coefficient ") + name +
                             " is complex; only real coefficients are solved (pass x.real if that is meant)");
    }
    return numpy.attr("asarray")(array, "dtype"_a = numpy.attr("float64"));
}

// A walk over the broadcast shape in C order, with each coefficient's byte
// offset; broadcast dimensions have stride 0, so nothing is copied.
class Broadcast_Walk {
public:
    Broadcast_Walk(std::vector<py::ssize_t> shape, std::array<std::vector<py::ssize_t>, coefficient_count> strides)
        : shape_(std::move(shape)), strides_(std::move(strides)), index_(shape_.size(), 0)
    {
    }

    const std::array<py::ssize_t, coefficient_count>& Offsets() const { return offsets_; }

    // Moves to the next element, as an odometer turns: the last dimension
    // fastest.
    void Advance()
    {
        for (std::size_t k = shape_.size(); k-- > 0;) {
            if (++index_[k] < shape_[k]) {
                for (int j = 0; j < coefficient_count; ++j) offsets_[j] += strides_[j][k];
                return;
            }
            index_[k] = 0;
            for (int j = 0; j < coefficient_count; ++j) offsets_[j] -= strides_[j][k] * (shape_[k] - 1);
        }
    }

private:
    std::vector<py::ssize_t> shape_;
    std::array<std::vector<py::ssize_t>, coefficient_count> strides_;
    std::vector<py::ssize_t> index_;
    std::array<py::ssize_t, coefficient_count> offsets_{};
};

// numpy may hand over unaligned data (a view into a byte buffer): read by
// copying the bytes.
double Load(const char* base, py::ssize_t offset)
{
    double x;
    std::memcpy(&x, base + offset, sizeof x);
    return x;
}

py::object Solve(const py::object& solution, const py::object& a, const py::object& b, const py::object& c, const py::object& d)
{
    const py::module_ numpy = py::module_::import("numpy");
    const py::list coefficients = numpy.attr("broadcast_arrays")(
        As_Float64(numpy, a, "a"), As_Float64(numpy, b, "b"), As_Float64(numpy, c, "c"), As_Float64(numpy, d, "d"));

    std::array<py::array, coefficient_count> arrays;
    std::array<const char*, coefficient_count> data;
    std::array<std::vector<py::ssize_t>, coefficient_count> strides;
    for (int j = 0; j < coefficient_count; ++j) {
        arrays[j] = coefficients[j].cast<py::array>();
        data[j] = static_cast<const char*>(arrays[j].data());
        strides[j].assign(arrays[j].strides(), arrays[j].strides() + arrays[j].ndim());
    }
    std::vector<py::ssize_t> shape(arrays[0].shape(), arrays[0].shape() + arrays[0].ndim());
    const py::ssize_t count = arrays[0].size();

    std::vector<py::ssize_t> roots_shape = shape;
    roots_shape.push_back(roots_per_equation);
    py::array_t<std::complex<double>> roots(roots_shape);
    py::array_t<std::int32_t> real_count(shape);
    py::array_t<std::int32_t> status(shape);
    std::complex<double>* roots_out = roots.mutable_data();
    std::int32_t* real_count_out = real_count.mutable_data();
    std::int32_t* status_out = status.mutable_data();

    {
        py::gil_scoped_release unlocked;
        Broadcast_Walk walk(shape, strides);
        for (py::ssize_t n = 0; n < count; ++n, walk.Advance()) {
            const auto& at = walk.Offsets();
            cubic_roots r;
            cubic_solve(Load(data[0], at[0]), Load(data[1], at[1]), Load(data[2], at[2]), Load(data[3], at[3]), &r);
            for (int k = 0; k < roots_per_equation; ++k) roots_out[roots_per_equation * n + k] = {r.re[k], r.im[k]};
            real_count_out[n] = r.real_count;
            status_out[n] = r.status;
        }
    }
    return solution(roots, real_count, status);
}

constexpr const char* solve_doc = R"(solve(a, b, c, d) -> Solution(roots, real_count, status)

Solves a*x**3 + b*x**2 + c*x + d = 0 for every element of the coefficients.

a, b, c, d: scalars or array-likes that broadcast against each other (numpy's
rules; a shape that does not broadcast raises numpy's ValueError). They are
converted to float64 as numpy.asarray(x, dtype=numpy.float64) would (ints,
bools, float32, ... are accepted); complex coefficients raise TypeError.

Returns a named tuple of numpy arrays, of the broadcast shape S:
  roots       complex128, shape S + (3,): the roots of each equation, each the
              exact root of the equation with the float64 coefficients given,
              rounded once to the nearest double. Order: the real roots in
              ascending order (a multiple root repeated), then a complex pair
              as u+iv, u-iv with v > 0. Entries past the equation's degree,
              and all three where it has no roots, are nan+nanj.
  real_count  int32, shape S: how many of the roots are real.
  status      int32, shape S: the degree 0 to 3 (DEGREE_0 ... DEGREE_3), or
              NOT_FINITE (a coefficient is nan or infinite) or EVERY_X
              (all four are zero). The values are the C library's.

The answers are the same bits as the library's cubic_solve. The equations are
solved in C++ with the GIL released, so threads (and dask.array.map_blocks)
may solve in parallel.)";

}  // namespace

PYBIND11_MODULE(cubic, module)
{
    // The docstring's first line is the signature, with the result's fields.
    py::options options;
    options.disable_function_signatures();

    module.doc() =
        "Cubic equations a*x**3 + b*x**2 + c*x + d = 0 solved exactly over numpy arrays: every root is the "
        "exact root rounded once to float64. See help(cubic.solve).";

    module.attr("NOT_FINITE") = static_cast<int>(CUBIC_NOT_FINITE);
    module.attr("EVERY_X") = static_cast<int>(CUBIC_EVERY_X);
    module.attr("DEGREE_0") = static_cast<int>(CUBIC_DEGREE_0);
    module.attr("DEGREE_1") = static_cast<int>(CUBIC_DEGREE_1);
    module.attr("DEGREE_2") = static_cast<int>(CUBIC_DEGREE_2);
    module.attr("DEGREE_3") = static_cast<int>(CUBIC_DEGREE_3);

    py::object solution = py::module_::import("collections")
                              .attr("namedtuple")("Solution", py::make_tuple("roots", "real_count", "status"),
                                                  "module"_a = "cubic");
    solution.attr("__doc__") = "The roots of each equation (complex128, shape (..., 3)), how many are real, "
                               "and its status (the degree, NOT_FINITE or EVERY_X). See help(cubic.solve).";
    module.attr("Solution") = solution;

    module.def(
        "solve",
        [solution](const py::object& a, const py::object& b, const py::object& c, const py::object& d) {
            return Solve(solution, a, b, c, d);
        },
        py::arg("a"), py::arg("b"), py::arg("c"), py::arg("d"), solve_doc);
}
