"""cubic.solve over a chunked dask array: the same bits as one call."""
import dask
import dask.array as da
import numpy as np

import cubic
import library

COUNT = 1_000_000
CHUNK = 125_000


def solve_blocks(a, b, c, d, field):
    """One field of the solution, block by block; roots gain an axis of 3."""
    if field == "roots":
        return da.map_blocks(lambda *k: cubic.solve(*k).roots, a, b, c, d, new_axis=1,
                             chunks=(a.chunks[0], (3,)), dtype=np.complex128)
    return da.map_blocks(lambda *k: getattr(cubic.solve(*k), field), a, b, c, d, dtype=np.int32)


def test_a_million_cubics_in_chunks_on_threads_have_one_calls_bits():
    rng = np.random.default_rng(7)
    coefficients = rng.standard_normal((4, COUNT)) * 10.0 ** rng.integers(-20, 21, (4, COUNT))
    coefficients[:, ::10] = rng.integers(-9, 10, (4, COUNT // 10))  # whole numbers: multiple roots, a = 0
    whole = cubic.solve(*coefficients)
    chunked = [da.from_array(x, chunks=CHUNK) for x in coefficients]
    with dask.config.set(scheduler="threads"):
        roots, real_count, status = dask.compute(*(solve_blocks(*chunked, field)
                                                   for field in ("roots", "real_count", "status")))
    assert roots.shape == (COUNT, 3)
    np.testing.assert_array_equal(library.bits(roots.real), library.bits(whole.roots.real))
    np.testing.assert_array_equal(library.bits(roots.imag), library.bits(whole.roots.imag))
    np.testing.assert_array_equal(real_count, whole.real_count)
    np.testing.assert_array_equal(status, whole.status)
